// Review sheet for the game's pictures: every picture of the generated set on
// a neutral checkerboard (so see-through magenta shows as such), labelled with
// its name and size; pictures up to 64 pixels are also shown doubled.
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
std::string SansFont() {
  std::string path;
  FcConfig* config = FcInitLoadConfigAndFonts();
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif:bold"));
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result;
  FcPattern* match = FcFontMatch(config, pattern, &result);
  FcChar8* file = nullptr;
  if (match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) path = reinterpret_cast<char*>(file);
  if (match) FcPatternDestroy(match);
  FcPatternDestroy(pattern);
  FcConfigDestroy(config);
  return path;
}

SDL_Surface* LoadPicture(const fs::path& file) {
  SDL_Surface* raw = IMG_Load(file.string().c_str());
  if (!raw) return nullptr;
  SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(raw);
  if (s && file.extension() == ".bmp") {
    auto* px = static_cast<uint32_t*>(s->pixels);
    for (int i = 0; i < s->h * s->pitch / 4; ++i)
      if ((px[i] & 0xFFFFFFu) == 0xFF00FFu) px[i] = 0;
  }
  if (s) SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_BLEND);
  return s;
}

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
  std::sort(files.begin(), files.end());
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
  SDL_Surface* sheet = SDL_CreateRGBSurfaceWithFormat(0, sheetW, 2400, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_FillRect(sheet, nullptr, 0xFF2B2D33u);
  int x = pad, y = pad, rowH = 0, bottom = 0;
  for (const fs::path& file : files) {
    SDL_Surface* pic = LoadPicture(file);
    if (!pic) continue;
    int scale = std::max(pic->w, pic->h) <= 64 ? 2 : 1;
    int cellW = std::max(pic->w * (scale == 2 ? 3 : 1) + (scale == 2 ? pad : 0), 150), cellH = pic->h * scale + labelH;
    if (x + cellW > sheetW - pad) x = pad, y += rowH + pad, rowH = 0;
    SDL_Rect one{x, y + labelH, pic->w, pic->h};
    Checker(sheet, one);
    SDL_BlitSurface(pic, nullptr, sheet, &one);
    if (scale == 2) {
      SDL_Rect two{x + pic->w + pad, y + labelH, pic->w * 2, pic->h * 2};
      Checker(sheet, two);
      SDL_BlitScaled(pic, nullptr, sheet, &two);
    }
    std::string label = file.stem().string() + "  " + std::to_string(pic->w) + " x " + std::to_string(pic->h);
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
  SDL_Rect used{0, 0, sheetW, bottom};
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, sheetW, bottom, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_BlitSurface(sheet, &used, out, nullptr);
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
