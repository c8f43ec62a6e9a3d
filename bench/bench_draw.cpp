// The drawing layer's cost: one frame of 400 sprites, 60 shaded panels and
// 40 text lines on the offscreen (software) display, beside the same
// primitives issued straight to SDL in their cheapest form, and the ratio.
// Run from anywhere: bench/bench_draw (makes its own pictures).
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "graphics/display.h"
#include "graphics/fonts.h"
#include "graphics/gamma.h"
#include "graphics/quadmath.h"
#include "graphics/render_device.h"
#include "graphics/textures.h"
#include "log/log.h"
#include "platform/system.h"

namespace fs = std::filesystem;

namespace {

// A 32 x 32 sprite with transparent corners and a fully opaque tile.
ImagePixels Picture(bool keyed) {
  ImagePixels image;
  image.Width = image.Height = 32;
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      // Cells more than 15 from the centre at (16, 16) become transparent: (0, 0) gives 256 + 256
      // = 512, above 225, while (1, 16) gives exactly 225 and stays opaque. With keyed false no
      // pixel is cut.
      bool corner = keyed && (x - 16) * (x - 16) + (y - 16) * (y - 16) > 15 * 15;
      image.Pixels.push_back(corner ? 0u : 0xFF000000u | uint32_t(x * 8) << 16 | uint32_t(y * 8) << 8 | 0x40);
    }
  return image;
}

struct SpriteCall {
  int32_t X, Y;
  bool Keyed;
  float Alpha, Red, Green, Blue;
};
struct PanelCall {
  int32_t X, Y, W, H;
  float Alpha;
};
struct TextCall {
  bool Small;
  int16_t X, Y;
  PackedColor Color;
};

// BuildFrame fills these three lists once; OurFrame and Bare::Frame both walk them in the same
// order, so a change to the scene reaches both sides of the comparison.
std::vector<SpriteCall> sprites;
std::vector<PanelCall> panels;
std::vector<TextCall> texts;
const std::string kLine = "SCORE 0012345 AMMO 99";
Font smallFont = nullptr, menuFont = nullptr;

void BuildFrame() {
  for (int i = 0; i < 400; ++i) {
    // X runs from -8 to 611 and Y from -8 to 461, so some 32-pixel sprites hang over the edges of
    // the 640 x 480 screen and clipping is part of the cost. Multiples of 7, 58 of the 400, use
    // the opaque tile.
    SpriteCall s{(i * 53) % 620 - 8, (i * 29) % 470 - 8, i % 7 != 0, 1, 1, 1, 1};
    if (i % 20 == 1) s.Red = 0.5f, s.Blue = 0.25f;  // 20 tinted
    if (i % 20 == 2) s.Alpha = 0.5f;                // 20 see-through
    sprites.push_back(s);
  }
  // Every third panel is see-through, which makes 20 of 60. Y stays below 440, so a panel 40 high
  // fits the screen, but panel 55 starts at X 545 and runs past the right edge.
  for (int i = 0; i < 60; ++i) panels.push_back({(i * 71) % 560, (i * 37) % 440, 100, 40, i % 3 == 0 ? 0.6f : 1.0f});
  for (int i = 0; i < 40; ++i)
    texts.push_back({i % 2 == 0, int16_t((i * 97) % 480), int16_t(i * 12), i % 3 ? 0xFFFFFFFFu : 0xFFFFFF00u});
}

void OpenOurDisplay() {
  fs::path folder = fs::temp_directory_path() / ("skyrattler-bench-draw-" + std::to_string(::getpid()));
  fs::create_directories(folder);
  SDL_Surface* console = SDL_CreateRGBSurfaceWithFormat(0, 256, 128, 32, SDL_PIXELFORMAT_ARGB8888);
  IMG_SavePNG(console, (folder / "console.png").c_str());
  SDL_FreeSurface(console);
  ConfigureSystem(folder.string(), 16, true);
  AppFolder = folder.string() + "/";
  SetDisplayOptions({.Headless = true});
  Initalize_D3D(1, 640, 480, 1);
  // The names stored here must match the ones OurFrame passes to DrawSprite.
  for (bool keyed : {true, false}) {
    ImagePixels image = Picture(keyed);
    Textures[keyed ? "sprite" : "tile"] = Texture{CreateDeviceTexture(image), 32, 32};
  }
  // Both fonts must exist before a Bare is constructed, because its atlases are built from the
  // face files of these two handles.
  smallFont = CreateFont("Terminal", 9, false, false, false, false);
  menuFont = CreateFont("Arial Black", 12, false, false, false, false);
  fs::remove_all(folder);
}

void OurFrame() {
  PrepareFrame();
  for (const SpriteCall& s : sprites)
    DrawSprite(s.X, s.Y, 0, 0, s.Keyed ? "sprite" : "tile", 0, 0, false, s.Alpha, 0, s.Red, s.Green, s.Blue);
  for (const PanelCall& p : panels) DrawGradientRect(p.X, p.Y, p.W, p.H, 0.1f, 0.2f, 0.6f, p.Alpha, 0.0f, 0.0f, 0.2f);
  for (const TextCall& t : texts) DrawText(t.Small ? smallFont : menuFont, kLine, t.X, t.Y, t.Color);
  DevicePresent(GammaLevels[0], GammaLevels[1], GammaLevels[2]);
}

// The bare figure: its own software renderer on a 640 x 480 surface with
// the same pictures, one copy per sprite, one fill per panel row, one glyph
// copy per character from an atlas of the same faces.
struct BareAtlas {
  SDL_Texture* Texture = nullptr;
  // A character without a glyph keeps a zero-width cell, which Text takes as nothing to copy.
  SDL_Rect Cells[128] = {};
  int Advance[128] = {};
};

struct Bare {
  SDL_Surface* Surface = nullptr;
  // Receives a copy of each finished frame, so that the bare side also pays for a present.
  SDL_Surface* Shown = nullptr;
  SDL_Renderer* Renderer = nullptr;
  SDL_Texture* Sprite = nullptr;
  SDL_Texture* Tile = nullptr;
  BareAtlas Small, Menu;

  SDL_Texture* Upload(const ImagePixels& image, SDL_BlendMode blend) {
    SDL_Texture* texture = SDL_CreateTexture(Renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, image.Width,
                                             image.Height);
    SDL_UpdateTexture(texture, nullptr, image.Pixels.data(), image.Width * 4);
    SDL_SetTextureBlendMode(texture, blend);
    return texture;
  }

  // Packs the printable ASCII glyphs left to right on a 512 x 128 sheet in rows 32 pixels apart,
  // in white so that a colour mod can give them any colour later.
  BareAtlas MakeAtlas(Font font, int points) {
    BareAtlas atlas;
    TTF_Font* face = TTF_OpenFontDPI(FontFaceFile(font).c_str(), points, 96, 96);
    SDL_Surface* sheet = SDL_CreateRGBSurfaceWithFormat(0, 512, 128, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_SetSurfaceBlendMode(sheet, SDL_BLENDMODE_NONE);
    int x = 0, y = 0;
    for (int c = 32; c < 127; ++c) {
      SDL_Surface* glyph = TTF_RenderGlyph32_Blended(face, c, {255, 255, 255, 255});
      if (!glyph) continue;
      // Copies the glyph's alpha and colour unchanged. Blending onto the empty sheet would already
      // multiply the colour by alpha, and the soft edges would be darkened a second time when
      // drawn.
      SDL_SetSurfaceBlendMode(glyph, SDL_BLENDMODE_NONE);
      // A glyph 20 wide at x = 500 would end at 520, so it moves to the start of the next row.
      if (x + glyph->w > 512) x = 0, y += 32;
      SDL_Rect at = {x, y, glyph->w, glyph->h};
      SDL_BlitSurface(glyph, nullptr, sheet, &at);
      atlas.Cells[c] = at;
      // The pen step is kept apart from the cell width, since the two can differ.
      TTF_GlyphMetrics32(face, c, nullptr, nullptr, nullptr, nullptr, &atlas.Advance[c]);
      x += glyph->w;
      SDL_FreeSurface(glyph);
    }
    atlas.Texture = SDL_CreateTextureFromSurface(Renderer, sheet);
    SDL_SetTextureBlendMode(atlas.Texture, SDL_BLENDMODE_BLEND);
    SDL_FreeSurface(sheet);
    TTF_CloseFont(face);
    return atlas;
  }

  Bare() {
    Surface = SDL_CreateRGBSurfaceWithFormat(0, 640, 480, 32, SDL_PIXELFORMAT_ARGB8888);
    Shown = SDL_CreateRGBSurfaceWithFormat(0, 640, 480, 32, SDL_PIXELFORMAT_ARGB8888);
    // The renderer must come before Upload and MakeAtlas, which create their textures on it.
    Renderer = SDL_CreateSoftwareRenderer(Surface);
    Sprite = Upload(Picture(true), SDL_BLENDMODE_BLEND);
    Tile = Upload(Picture(false), SDL_BLENDMODE_NONE);
    Small = MakeAtlas(smallFont, 10);
    Menu = MakeAtlas(menuFont, 12);
  }

  void Text(const BareAtlas& atlas, const TextCall& t) {
    // Color is packed as alpha, red, green, blue from the top byte down: 0xFFFFFF00 gives 255,
    // 255, 0 with alpha 255, an opaque yellow.
    SDL_SetTextureColorMod(atlas.Texture, uint8_t(t.Color >> 16), uint8_t(t.Color >> 8), uint8_t(t.Color));
    SDL_SetTextureAlphaMod(atlas.Texture, uint8_t(t.Color >> 24));
    int x = t.X;
    for (char c : kLine) {
      const SDL_Rect& cell = atlas.Cells[int(c)];
      // Spaces and missing glyphs cost no copy but still move the pen below.
      if (cell.w > 0 && c != ' ') {
        SDL_Rect dest = {x, t.Y, cell.w, cell.h};
        SDL_RenderCopy(Renderer, atlas.Texture, &cell, &dest);
      }
      x += atlas.Advance[int(c)];
    }
  }

  void Frame() {
    SDL_SetRenderDrawColor(Renderer, 0, 0, 0, 0);
    SDL_RenderClear(Renderer);
    for (const SpriteCall& s : sprites) {
      SDL_Texture* texture = s.Keyed ? Sprite : Tile;
      // The mods stay on the texture, which many sprites share, so they are set again for each
      // one; otherwise a tint would carry over to the next. A Red of 0.5 becomes 127 and a Blue of
      // 0.25 becomes 63.
      SDL_SetTextureColorMod(texture, uint8_t(s.Red * 255), uint8_t(s.Green * 255), uint8_t(s.Blue * 255));
      SDL_SetTextureAlphaMod(texture, uint8_t(s.Alpha * 255));
      // The keyed picture keeps the blending set at upload, as its corners need it. The tile
      // blends only when faded, as sprite 42 is, and goes back to a plain copy afterwards.
      if (!s.Keyed) SDL_SetTextureBlendMode(texture, s.Alpha < 1 ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
      SDL_Rect dest = {s.X, s.Y, 32, 32};
      SDL_RenderCopy(Renderer, texture, nullptr, &dest);
    }
    for (const PanelCall& p : panels) {
      PackedColor top = PackColor(0.1f, 0.2f, 0.6f, p.Alpha), bottom = PackColor(0, 0, 0.2f, p.Alpha);
      Rect rect = {p.X, p.Y, p.X + p.W, p.Y + p.H};
      SDL_SetRenderDrawBlendMode(Renderer, p.Alpha < 1 ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
      // Bottom is exclusive, so a panel 40 high takes 40 fills, each in the colour
      // GradientRowColor gives for that row.
      for (int y = rect.Top; y < rect.Bottom; ++y) {
        PackedColor c = GradientRowColor(rect, top, bottom, y);
        SDL_SetRenderDrawColor(Renderer, uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c), uint8_t(c >> 24));
        SDL_Rect row = {rect.Left, y, p.W, 1};
        SDL_RenderFillRect(Renderer, &row);
      }
    }
    for (const TextCall& t : texts) Text(t.Small ? Small : Menu, t);
    // SDL may still hold queued draw commands; without the flush the copy below could read an
    // unfinished frame.
    SDL_RenderFlush(Renderer);
    // One block copy is enough because both surfaces have the same size and format, and so the
    // same pitch.
    std::memcpy(Shown->pixels, Surface->pixels, size_t(Surface->pitch) * 480);
  }
};

Bare* bare = nullptr;

void DrawFrameOurs(benchmark::State& state) {
  for (auto _ : state) OurFrame();
}
BENCHMARK(DrawFrameOurs)->Unit(benchmark::kMicrosecond);

void DrawFrameBareSdl(benchmark::State& state) {
  for (auto _ : state) bare->Frame();
}
BENCHMARK(DrawFrameBareSdl)->Unit(benchmark::kMicrosecond);

// Both in turn in one loop, so the two figures share the machine's moment.
void DrawFrameRatio(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  Clock::duration ours{}, plain{};
  for (auto _ : state) {
    Clock::time_point start = Clock::now();
    OurFrame();
    // This one reading ends our frame and starts the bare one, so no time falls between the two.
    Clock::time_point middle = Clock::now();
    bare->Frame();
    ours += middle - start;
    plain += Clock::now() - middle;
  }
  double n = double(state.iterations());
  state.counters["ours_us"] = std::chrono::duration<double, std::micro>(ours).count() / n;
  state.counters["bare_us"] = std::chrono::duration<double, std::micro>(plain).count() / n;
  // A ratio of the summed times, not a mean of per-pass ratios, so one odd pass weighs only by its
  // length.
  state.counters["ratio"] = std::chrono::duration<double>(ours).count() / std::chrono::duration<double>(plain).count();
}
BENCHMARK(DrawFrameRatio)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  BuildFrame();
  OpenOurDisplay();
  // Constructed only now, because the constructor reads the fonts that OpenOurDisplay creates.
  bare = new Bare;
  benchmark::RunSpecifiedBenchmarks();
  delete bare;
  ReleaseD3D();
  benchmark::Shutdown();
  return 0;
}
