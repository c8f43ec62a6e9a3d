// Review sheet for the game's pictures: every picture of the generated set on
// a neutral checkerboard (so see-through magenta shows as such), labelled with
// its name and size; pictures up to 64 pixels are also shown doubled. Below,
// two game screens put together from them, one per landscape.
//   assetsheet GENERATED_FOLDER OUTPUT.png
#define SDL_MAIN_HANDLED
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {
// Asks fontconfig for the closest installed match to bold sans-serif and returns its file path.
// With no match the path stays empty, main's TTF_OpenFont fails on it, and the run ends with an
// error.
std::string SansFont() {
  std::string path;
  FcConfig* config = FcInitLoadConfigAndFonts();
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif:bold"));
  // Both substitutions must come before FcFontMatch, which expects a pattern already filled in
  // with the configured aliases and defaults.
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result;
  FcPattern* match = FcFontMatch(config, pattern, &result);
  FcChar8* file = nullptr;
  // The file string belongs to the match pattern, so it is copied into path before that pattern is
  // destroyed.
  if (match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) path = reinterpret_cast<char*>(file);
  if (match) FcPatternDestroy(match);
  FcPatternDestroy(pattern);
  FcConfigDestroy(config);
  return path;
}

// Returns a 32-bit ARGB surface that the caller must free, or null when loading or converting
// fails.
SDL_Surface* LoadPicture(const fs::path& file) {
  SDL_Surface* raw = IMG_Load(file.string().c_str());
  if (!raw) return nullptr;
  SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(raw);
  // In bitmaps magenta marks the see-through parts. The mask drops the alpha byte from the
  // comparison, and writing 0 makes the pixel fully transparent. PNG files keep the alpha they
  // came with.
  if (s && file.extension() == ".bmp") {
    auto* px = static_cast<uint32_t*>(s->pixels);
    for (int i = 0; i < s->h * s->pitch / 4; ++i)
      if ((px[i] & 0xFFFFFFu) == 0xFF00FFu) px[i] = 0;
  }
  // Blending lets the checkerboard or scenery behind show through the transparent pixels.
  if (s) SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_BLEND);
  return s;
}

// Copies one w by h frame out of a sheet at its real size. A null source is skipped, so a picture
// that failed to load leaves a gap in the scene instead of stopping it. SDL clips at the surface
// edges, so x may be negative.
void Sprite(SDL_Surface* dst, SDL_Surface* src, int sx, int sy, int w, int h, int x, int y) {
  if (!src) return;
  SDL_Rect from{sx, sy, w, h}, to{x, y, w, h};
  SDL_BlitSurface(src, &from, dst, &to);
}

// A game screen laid out from the pictures at the heights the game uses
// (clouds 224, hills 288, ground 448, soldiers 416, tanks 384), to judge the
// set together and at its real size.
void Scene(SDL_Surface* sheet, const fs::path& dir, bool snow, int left, int top) {
  // The screen gets its own surface so that tiles hanging over its sides are cut at 640 pixels and
  // do not spill into the scene beside it.
  SDL_Surface* screen = SDL_CreateRGBSurfaceWithFormat(0, 640, 480, 32, SDL_PIXELFORMAT_ARGB8888);
  for (int y = 0; y < 480; ++y) {
    // Dividing by 479 makes the last row reach exactly 1. Red runs from 158 at the top to 53 at
    // the bottom and is about 105 halfway down.
    float t = y / 479.0f;
    SDL_Rect line{0, y, 640, 1};
    SDL_FillRect(screen, &line, SDL_MapRGB(screen->format, static_cast<Uint8>(158 + (53 - 158) * t),
                                           static_cast<Uint8>(227 + (198 - 227) * t), static_cast<Uint8>(254 + (253 - 254) * t)));
  }
  auto load = [&](const char* name) { return LoadPicture(dir / name); };
  SDL_Surface *cloud = load("bgcloud.bmp"), *hills = load(snow ? "bg2.bmp" : "bg.bmp"),
              *ground = load(snow ? "ground1.bmp" : "ground2.bmp"), *chopper = load("chopper.bmp"),
              *soldier = load("soldier.bmp"), *tank = load("tank.bmp"), *bomb = load("bomb.bmp"), *blast = load("blast.bmp"),
              *crate = load("crate.bmp"), *chute = load("chute.bmp"), *bullet = load("bullet.bmp"), *star = load("missstar.bmp");
  // Layers go from back to front, each covering the one before. The negative starts shift the
  // tiles off the left edge: clouds land at -150 and 250, which covers up to 650.
  for (int k = -150; k < 640; k += 400) Sprite(screen, cloud, 0, 0, 400, 192, k, 224);
  for (int k = -70; k < 640; k += 400) Sprite(screen, hills, 0, 0, 400, 192, k, 288);
  for (int k = -20; k < 640; k += 64) Sprite(screen, ground, 0, 0, 64, 32, k, 448);
  // The two scenes show different frames of the chopper sheet: second row, first column for snow,
  // and first row, second column otherwise.
  Sprite(screen, chopper, snow ? 0 : 98, snow ? 48 : 0, 98, 48, 250, 180);
  Sprite(screen, bomb, 0, 0, 32, 32, 283, 300);
  for (int i = 0; i < 4; ++i) Sprite(screen, soldier, 0, i * 32, 32, 32, 40 + i * 36, 416);
  Sprite(screen, tank, 88, 0, 88, 64, 360, 384);
  Sprite(screen, bullet, 0, 0, 16, 16, 440, 330);
  Sprite(screen, blast, snow ? 192 : 128, 0, 64, 64, 230, 384);
  // The chute is 32 rows high, so 268 + 32 puts the crate directly beneath it at 300.
  Sprite(screen, chute, 0, 0, 32, 32, 540, 268);
  Sprite(screen, crate, 0, 0, 32, 32, 540, 300);
  // The band is opaque and drawn after the scenery, and the ten stars go on top of it at x 48, 66
  // and so on to 210.
  SDL_Rect band{0, 0, 640, 82};
  SDL_FillRect(screen, &band, 0xFF0F0F0Fu);
  for (int i = 1; i <= 10; ++i) Sprite(screen, star, 0, 0, 16, 16, 30 + 18 * i, 3);
  SDL_Rect at{left, top, 640, 480};
  SDL_BlitSurface(screen, nullptr, sheet, &at);
  for (SDL_Surface* s : {cloud, hills, ground, chopper, soldier, tank, bomb, blast, crate, chute, bullet, star})
    if (s) SDL_FreeSurface(s);
  SDL_FreeSurface(screen);
}

// Cells count from the rectangle's own corner, so each picture gets the same pattern. The last
// column and row are cut to fit: a width of 20 gives cells of 8, 8 and 4.
void Checker(SDL_Surface* sheet, SDL_Rect r) {
  for (int y = 0; y < r.h; y += 8)
    for (int x = 0; x < r.w; x += 8) {
      SDL_Rect cell{r.x + x, r.y + y, std::min(8, r.w - x), std::min(8, r.h - y)};
      SDL_FillRect(sheet, &cell, ((x + y) / 8) % 2 ? 0xFF9A9A9Au : 0xFFB4B4B4u);
    }
}
}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: assetsheet GENERATED_FOLDER OUTPUT.png\n");
    return 2;
  }
  std::vector<fs::path> files;
  for (const auto& e : fs::directory_iterator(argv[1]))
    if (e.path().extension() == ".bmp" || e.path().extension() == ".png") files.push_back(e.path());
  // Directory order is unspecified, so sorting keeps the sheet's layout the same between runs. The
  // icons are appended afterwards and therefore come last.
  std::sort(files.begin(), files.end());
  for (const char* icon : {"icons/64x64/skyrattler.png", "icons/128x128/skyrattler.png"})
    if (fs::exists(fs::path(argv[1]) / icon)) files.push_back(fs::path(argv[1]) / icon);
  if (files.empty() || TTF_Init() != 0) {
    std::fprintf(stderr, "assetsheet: no pictures in %s\n", argv[1]);
    return 1;
  }
  TTF_Font* font = TTF_OpenFont(SansFont().c_str(), 12);
  if (!font) {
    std::fprintf(stderr, "assetsheet: no font: %s\n", TTF_GetError());
    return 1;
  }
  const int sheetW = 1280, pad = 12, labelH = 18;
  // This is a tall working surface; only the rows in use are copied out at the end.
  SDL_Surface* sheet = SDL_CreateRGBSurfaceWithFormat(0, sheetW, 2400, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_FillRect(sheet, nullptr, 0xFF2B2D33u);
  // x and y are the corner of the next cell, rowH is the tallest cell in the current row, and
  // bottom is where the scenes will start.
  int x = pad, y = pad, rowH = 0, bottom = 0;
  for (const fs::path& file : files) {
    SDL_Surface* pic = LoadPicture(file);
    if (!pic) continue;
    int scale = std::max(pic->w, pic->h) <= 64 ? 2 : 1;
    std::string name = file.parent_path().filename() == "icons" || file.parent_path().parent_path().filename() == "icons"
                           ? "desktop icon"
                           : file.stem().string();
    std::string label = name + "  " + std::to_string(pic->w) + " x " + std::to_string(pic->h);
    int textW = 0, textH = 0;
    TTF_SizeUTF8(font, label.c_str(), &textW, &textH);
    // A 32 x 32 picture needs 32 * 3 + 12 = 108 columns for both copies and 32 * 2 + 18 = 82 rows
    // with its label. A longer label widens the cell so that neighbours do not overlap.
    int cellW = std::max(pic->w * (scale == 2 ? 3 : 1) + (scale == 2 ? pad : 0), textW), cellH = pic->h * scale + labelH;
    // Wrapping moves down by the finished row's tallest cell, so rowH may be reset only after y
    // has used it.
    if (x + cellW > sheetW - pad) x = pad, y += rowH + pad, rowH = 0;
    SDL_Rect one{x, y + labelH, pic->w, pic->h};
    Checker(sheet, one);
    SDL_BlitSurface(pic, nullptr, sheet, &one);
    if (scale == 2) {
      SDL_Rect two{x + pic->w + pad, y + labelH, pic->w * 2, pic->h * 2};
      Checker(sheet, two);
      SDL_BlitScaled(pic, nullptr, sheet, &two);
    }
    if (SDL_Surface* text = TTF_RenderUTF8_Blended(font, label.c_str(), SDL_Color{235, 235, 240, 255})) {
      SDL_Rect at{x, y + 1, text->w, text->h};
      SDL_BlitSurface(text, nullptr, sheet, &at);
      SDL_FreeSurface(text);
    }
    x += cellW + pad;
    rowH = std::max(rowH, cellH);
    bottom = y + rowH + pad;
    SDL_FreeSurface(pic);
  }
  // Two 640-pixel scenes side by side fill the sheet's 1280 columns exactly.
  Scene(sheet, argv[1], false, 0, bottom);
  Scene(sheet, argv[1], true, 640, bottom);
  bottom += 480;
  SDL_Rect used{0, 0, sheetW, bottom};
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, sheetW, bottom, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_BlitSurface(sheet, &used, out, nullptr);
  // The result is kept so that everything is released before a failure is reported.
  int rc = IMG_SavePNG(out, argv[2]);
  SDL_FreeSurface(out);
  SDL_FreeSurface(sheet);
  TTF_CloseFont(font);
  TTF_Quit();
  if (rc != 0) {
    std::fprintf(stderr, "assetsheet: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
