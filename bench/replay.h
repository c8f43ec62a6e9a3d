// The cheapest plain-SDL replay of frames the render device drew, planned
// once from their trace: tinted keyed pictures baked into pictures of their
// own, opaque gradients baked, same-coloured fills batched, no clear under
// an opaque cover, and the cheapest SDL call for each: a surface blit for
// every copy at its own size (run-length coded for a keyed picture shown as
// it is), SDL_FillRects for opaque fills, the renderer only for what is
// turned, stretched or blended, each surface told only what changes. The screens benchmark races it against the
// game's own drawing; the window benchmark's floor program shows it.
#pragma once

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <vector>

#include "graphics/quadmath.h"
#include "graphics/render_device.h"

namespace replay {

// Plan asks this before it bakes a tint into a copy of the picture: pixels with an alpha between 0
// and 255 keep the tint as modulation instead. A picture with no pixels passes.
inline bool KeyedOrOpaque(const ImagePixels& image) {
  return std::all_of(image.Pixels.begin(), image.Pixels.end(), [](uint32_t p) {
    uint32_t a = p >> 24;
    return a == 0 || a == 255;
  });
}
// Scans the whole picture on each call, which is why it runs while planning and not in Frame. An
// opaque picture at full alpha can overwrite what lies under it, with no blending.
inline bool Opaque(const ImagePixels& image) {
  return std::all_of(image.Pixels.begin(), image.Pixels.end(), [](uint32_t p) { return (p >> 24) == 255; });
}

// One SDL call of the replay, planned once.
// What a picture's surface was last told, so that a step tells it only
// changes (as the game's own device does).
struct SurfaceState {
  // The defaults from Rle down must match how Upload leaves a new surface, since Frame skips any
  // setting that equals the record.
  SDL_Surface* Surface = nullptr;
  // A fact about the pixels, set once by Upload, not a setting: alphas are 0 or 255 and at least
  // one pixel is not opaque.
  bool Keyed = false;
  bool Rle = false;
  SDL_Color Mod = {255, 255, 255, 255};
  SDL_BlendMode Blend = SDL_BLENDMODE_BLEND;
};

// What decides which fields count: Src and Dest for Copy, FDest, Centre and Angle for CopyEx,
// Rects and FillColor for Fills, Vertices for Geometry. The pointers are borrowed from
// PlainReplay's maps, so a step must not outlive it.
struct Step {
  enum Kind { Clear, Copy, CopyEx, Fills, Geometry } What = Clear;
  SDL_Texture* Texture = nullptr;
  SurfaceState* From = nullptr;  // Copy: the texture's pixels as a surface
  SDL_BlendMode Blend = SDL_BLENDMODE_BLEND;
  SDL_Color Mod = {255, 255, 255, 255};
  SDL_ScaleMode Scale = SDL_ScaleModeNearest;
  SDL_Rect Src = {0, 0, 0, 0}, Dest = {0, 0, 0, 0};
  SDL_FRect FDest = {0, 0, 0, 0};
  SDL_FPoint Centre = {0, 0};
  double Angle = 0;
  std::vector<SDL_Rect> Rects;
  SDL_Color FillColor = {0, 0, 0, 0};
  SDL_Vertex Vertices[4] = {};
};

// Unpacks alpha, red, green and blue from the top byte down: 0xFF204060 gives red 32, green 64,
// blue 96, alpha 255.
inline SDL_Color Colour(PackedColor c) { return {uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c), uint8_t(c >> 24)}; }

// Call Plan with a trace, then Frame as often as wanted. A later Plan replaces the steps but keeps
// the baked pictures, so planning several frames in turn uploads a shared picture once.
struct PlainReplay {
  SDL_Surface* Surface = nullptr;
  // Gets a copy of the finished picture at the end of Frame; nothing is drawn into it directly.
  SDL_Surface* Shown = nullptr;
  // Draws into Surface, which Frame also writes to directly, so the renderer's queue has to be
  // flushed before each direct write.
  SDL_Renderer* Renderer = nullptr;
  // Keyed by the picture's address, so a picture must keep its address and its pixels for as long
  // as plans refer to it. Tint 0xFFFFFF stands for the picture as it is.
  std::map<std::pair<const ImagePixels*, uint32_t>, SDL_Texture*> Made;  // picture and baked tint
  std::map<SDL_Texture*, SurfaceState> Surfaces;  // each texture's pixels as a surface of their own
  // Owns the textures that Baked merely looks up, so the destructor walks this list and not Baked.
  std::vector<SDL_Texture*> Gradients;
  // The width is part of the key because the same 12 pixels could be 3 wide and 4 high or 4 wide
  // and 3 high.
  std::map<std::pair<int, std::vector<uint32_t>>, SDL_Texture*> Baked;  // by width and pixels
  std::vector<Step> Steps;

  PlainReplay() {
    Surface = SDL_CreateRGBSurfaceWithFormat(0, 640, 480, 32, SDL_PIXELFORMAT_ARGB8888);
    Shown = SDL_CreateRGBSurfaceWithFormat(0, 640, 480, 32, SDL_PIXELFORMAT_ARGB8888);
    Renderer = SDL_CreateSoftwareRenderer(Surface);
  }
  // Textures go before the renderer, because destroying an SDL renderer frees its textures too,
  // and the renderer goes before the surface it draws into.
  ~PlainReplay() {
    for (auto& [key, texture] : Made) SDL_DestroyTexture(texture);
    for (SDL_Texture* texture : Gradients) SDL_DestroyTexture(texture);
    for (auto& [texture, state] : Surfaces) SDL_FreeSurface(state.Surface);
    SDL_DestroyRenderer(Renderer);
    SDL_FreeSurface(Surface);
    SDL_FreeSurface(Shown);
  }

  // Stores the pixels twice: as a texture for turned or stretched drawing and as a surface for
  // plain blits, filed in Surfaces under the texture. Needs w and h above zero and w * h pixels.
  // Rows are copied one at a time because the surface's pitch may be wider than w * 4.
  SDL_Texture* Upload(const std::vector<uint32_t>& pixels, int w, int h) {
    SDL_Texture* texture = SDL_CreateTexture(Renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
    SDL_UpdateTexture(texture, nullptr, pixels.data(), w * 4);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < h; ++y)
      std::memcpy(static_cast<uint8_t*>(surface->pixels) + size_t(y) * surface->pitch, &pixels[size_t(y) * w],
                  size_t(w) * 4);
    SurfaceState& state = Surfaces[texture];
    state.Surface = surface;
    // An alpha leaves no remainder by 255 only when it is 0 or 255. The second test rules out
    // fully opaque pictures, which have nothing for run-length coding to skip.
    state.Keyed = std::all_of(pixels.begin(), pixels.end(), [](uint32_t p) { return (p >> 24) % 255 == 0; }) &&
                  !std::all_of(pixels.begin(), pixels.end(), [](uint32_t p) { return (p >> 24) == 255; });
    // Brings the surface into line with its record, which Frame trusts from here on.
    SDL_SetSurfaceBlendMode(surface, state.Blend);
    return texture;
  }

  // The picture as drawn with a tint: each channel times the tint over 255,
  // as the renderer's own modulation does it.
  SDL_Texture* Picture(const ImagePixels* image, uint32_t tint) {
    auto key = std::make_pair(image, tint);
    auto found = Made.find(key);
    if (found != Made.end()) return found->second;
    // Works on a copy, so the caller's picture stays untinted for other tints.
    std::vector<uint32_t> pixels = image->Pixels;
    if (tint != 0xFFFFFF)
      for (uint32_t& p : pixels) {
        // Whole-number division rounds down: a channel of 200 under a tint of 128 becomes 25600 /
        // 255 = 100. Alpha is carried over unchanged below.
        uint32_t r = ((p >> 16) & 0xFF) * ((tint >> 16) & 0xFF) / 255;
        uint32_t g = ((p >> 8) & 0xFF) * ((tint >> 8) & 0xFF) / 255;
        uint32_t b = (p & 0xFF) * (tint & 0xFF) / 255;
        p = (p & 0xFF000000) | r << 16 | g << 8 | b;
      }
    return Made[key] = Upload(pixels, image->Width, image->Height);
  }

  // Right and Bottom are exclusive, so 0, 0, 640, 480 just covers.
  static bool CoversScreen(const Rect& r) { return r.Left <= 0 && r.Top <= 0 && r.Right >= 640 && r.Bottom >= 480; }

  // A baked opaque picture, copied as it is; frames planned one after
  // another share the ones they have in common.
  void CopyOpaque(const std::vector<uint32_t>& pixels, int w, int h, int left, int top) {
    Step step;
    step.What = Step::Copy;
    // A reference into the map: a new key starts as null, and the upload below fills the slot in
    // place.
    SDL_Texture*& baked = Baked[{w, pixels}];
    if (!baked) {
      baked = Upload(pixels, w, h);
      Gradients.push_back(baked);
    }
    step.Texture = baked;
    step.Blend = SDL_BLENDMODE_NONE;
    step.Src = {0, 0, w, h};
    step.Dest = {left, top, w, h};
    Steps.push_back(step);
  }

  // Opaque fills of one width stacked row on row: a gradient, baked.
  size_t PlanGradient(const std::vector<DeviceCall>& trace, size_t i) {
    // Returns the index after the run when it baked one, or i itself when it did not, which tells
    // Plan to treat the call as a flat fill. Each row must start where the last one ended; the
    // colours may differ freely.
    size_t end = i;
    while (end < trace.size() && trace[end].What == DeviceCall::Fill && (trace[end].Color >> 24) == 255 &&
           trace[end].Area.Left == trace[i].Area.Left && trace[end].Area.Right == trace[i].Area.Right &&
           (end == i || trace[end].Area.Top == trace[end - 1].Area.Bottom))
      ++end;
    // One or two fills are left to the flat path; three or more become a single blit.
    if (end - i < 3) return i;
    const Rect first = trace[i].Area;
    int w = first.Right - first.Left, h = trace[end - 1].Area.Bottom - first.Top;
    std::vector<uint32_t> pixels(size_t(w) * h);
    for (size_t k = i; k < end; ++k)
      for (int y = trace[k].Area.Top; y < trace[k].Area.Bottom; ++y)
        std::fill_n(&pixels[size_t(y - first.Top) * w], w, trace[k].Color);
    CopyOpaque(pixels, w, h, first.Left, first.Top);
    return end;
  }

  // An opaque gradient asked for as such: its rows baked into one texture.
  void PlanGradientPicture(const Rect& area, PackedColor top, PackedColor bottom) {
    // Cuts off what hangs over the right and bottom edges. The row colours below are still worked
    // out from the full area, so the cut does not squeeze the gradient.
    int w = std::min(area.Right, 640) - area.Left, h = std::min(area.Bottom, 480) - area.Top;
    if (w <= 0 || h <= 0) return;
    std::vector<uint32_t> pixels(size_t(w) * h);
    for (int y = 0; y < h; ++y)
      std::fill_n(&pixels[size_t(y) * w], w, GradientRowColor(area, top, bottom, area.Top + y));
    CopyOpaque(pixels, w, h, area.Left, area.Top);
  }

  void Plan(const std::vector<DeviceCall>& trace) {
    Steps.clear();
    for (size_t i = 0; i < trace.size();) {
      const DeviceCall& call = trace[i];
      if (call.What == DeviceCall::Clear) {
        // A clear can be dropped when the very next call paints over the whole screen; anything
        // later in the trace is not considered.
        const DeviceCall* next = i + 1 < trace.size() ? &trace[i + 1] : nullptr;
        bool covered = next && ((next->What == DeviceCall::Fill && (next->Color >> 24) == 255 &&
                                 (CoversScreen(next->Area) ||
                                  (next->Area.Left <= 0 && next->Area.Right >= 640 && next->Area.Top <= 0))));
        // A gradient over the whole screen covers it only if its rows reach the bottom.
        if (covered && !CoversScreen(next->Area)) {
          // Follows the stacked strips down: 0 to 160, 160 to 320 and 320 to 480 end at 480 and
          // cover the screen, while a gap or a translucent strip ends the walk early.
          size_t end = i + 1;
          while (end + 1 < trace.size() && trace[end + 1].What == DeviceCall::Fill &&
                 trace[end + 1].Area.Top == trace[end].Area.Bottom && (trace[end + 1].Color >> 24) == 255 &&
                 trace[end + 1].Area.Left == next->Area.Left && trace[end + 1].Area.Right == next->Area.Right)
            ++end;
          covered = trace[end].Area.Bottom >= 480;
        }
        if (next && next->What == DeviceCall::Gradient && CoversScreen(next->Area)) covered = true;
        // Each condition guards against the old frame showing through: clear or faded pixels, a
        // turned picture, or an edge short of the screen. The bitwise and of the three channels is
        // 255 only if all three are.
        if (next && next->What == DeviceCall::Quad && Opaque(*next->Pixels) && next->QuadArgs.Alpha == 255 &&
            next->QuadArgs.AngleDegrees == 0 && next->QuadArgs.DestX <= 0 && next->QuadArgs.DestY <= 0 &&
            next->QuadArgs.DestX + next->QuadArgs.DestW >= 640 && next->QuadArgs.DestY + next->QuadArgs.DestH >= 480 &&
            (next->QuadArgs.Red & next->QuadArgs.Green & next->QuadArgs.Blue) == 255)
          covered = true;
        // A default Step is a Clear.
        if (!covered) Steps.push_back(Step{});
        ++i;
      } else if (call.What == DeviceCall::Gradient) {
        PlanGradientPicture(call.Area, call.Corners[0], call.Corners[1]);
        ++i;
      } else if (call.What == DeviceCall::Fill) {
        size_t after = PlanGradient(trace, i);
        if (after != i) {
          i = after;
          continue;
        }
        Step step;
        step.What = Step::Fills;
        step.FillColor = Colour(call.Color);
        step.Blend = (call.Color >> 24) == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
        // Takes in only neighbouring fills of the same colour, so the drawing order is kept, and
        // moves i past them.
        for (; i < trace.size() && trace[i].What == DeviceCall::Fill && trace[i].Color == call.Color; ++i) {
          // Opaque fills cut at 64-byte column boundaries, where the
          // renderer's streaming stores do not stall.
          const Rect& r = trace[i].Area;
          // 16 pixels of 4 bytes make 64. Left 10 and right 100 give l = 16 and rt = 96, so the
          // fill becomes 10 to 16, 16 to 96 and 96 to 100. With no whole 16-pixel column inside,
          // it stays one rectangle.
          int l = (r.Left + 15) & ~15, rt = r.Right & ~15, h = r.Bottom - r.Top;
          if (step.Blend == SDL_BLENDMODE_NONE && r.Left >= 0 && rt - l >= 16) {
            if (l > r.Left) step.Rects.push_back({r.Left, r.Top, l - r.Left, h});
            step.Rects.push_back({l, r.Top, rt - l, h});
            if (r.Right > rt) step.Rects.push_back({rt, r.Top, r.Right - rt, h});
          } else {
            step.Rects.push_back({r.Left, r.Top, r.Right - r.Left, h});
          }
        }
        Steps.push_back(step);
      } else if (call.What == DeviceCall::Quad) {
        const DeviceQuad& q = call.QuadArgs;
        uint32_t tint = uint32_t(q.Red) << 16 | uint32_t(q.Green) << 8 | q.Blue;
        bool bake = tint != 0xFFFFFF && KeyedOrOpaque(*call.Pixels) && !q.LinearFilter;
        Step step;
        step.Texture = Picture(call.Pixels, bake ? tint : 0xFFFFFF);
        // A baked tint is already in the pixels, so the modulation goes back to white or the
        // picture would be tinted twice. Alpha is never baked.
        step.Mod = bake ? SDL_Color{255, 255, 255, q.Alpha} : SDL_Color{q.Red, q.Green, q.Blue, q.Alpha};
        step.Blend = Opaque(*call.Pixels) && q.Alpha == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
        step.Scale = q.LinearFilter ? SDL_ScaleModeLinear : SDL_ScaleModeNearest;
        step.Src = {q.Src.Left, q.Src.Top, q.Src.Right - q.Src.Left, q.Src.Bottom - q.Src.Top};
        // Cutting to whole numbers and comparing below finds quads that sit exactly on pixels. A
        // DestX of 12.5 becomes 12, differs, and goes to CopyEx.
        SDL_Rect whole = {int(q.DestX), int(q.DestY), int(q.DestW), int(q.DestH)};
        // Only unturned quads are dropped, since turning could swing a corner back onto the
        // screen.
        bool offScreen = q.AngleDegrees == 0 && (q.DestX >= 640 || q.DestY >= 480 || q.DestX + q.DestW <= 0 ||
                                                 q.DestY + q.DestH <= 0);
        if (q.AngleDegrees == 0 && whole.x == q.DestX && whole.y == q.DestY && whole.w == q.DestW &&
            whole.h == q.DestH) {
          step.What = Step::Copy;
          step.Dest = whole;
        } else {
          step.What = Step::CopyEx;
          step.FDest = {q.DestX, q.DestY, q.DestW, q.DestH};
          step.Centre = {q.CentreX, q.CentreY};
          step.Angle = q.AngleDegrees;
        }
        if (!offScreen) Steps.push_back(step);
        ++i;
      } else if (call.What == DeviceCall::Copies) {
        SDL_Texture* texture = Picture(call.Pixels, 0xFFFFFF);
        const Rect& clip = call.Area;
        for (const DeviceCopy& copy : call.CopyArgs) {
          int32_t w = copy.Src.Right - copy.Src.Left, h = copy.Src.Bottom - copy.Src.Top;
          // Clips by hand and shifts the source to match: a 10-wide copy at X 95 with the clip
          // starting at 100 is drawn from 100 to 105, reading from 5 pixels into its source.
          int32_t left = std::max(copy.X, clip.Left), top = std::max(copy.Y, clip.Top);
          int32_t right = std::min(copy.X + w, clip.Right), bottom = std::min(copy.Y + h, clip.Bottom);
          if (right <= left || bottom <= top) continue;
          Step step;
          step.What = Step::Copy;
          step.Texture = texture;
          step.Mod = Colour(call.Color);
          step.Blend = SDL_BLENDMODE_BLEND;
          step.Src = {copy.Src.Left + left - copy.X, copy.Src.Top + top - copy.Y, right - left, bottom - top};
          step.Dest = {left, top, right - left, bottom - top};
          Steps.push_back(step);
        }
        ++i;
      } else {
        Step step;
        step.What = Step::Geometry;
        float l = float(call.Area.Left), t = float(call.Area.Top), r = float(call.Area.Right),
              b = float(call.Area.Bottom);
        // Vertices run top-left, top-right, bottom-left, bottom-right, the order that Frame's
        // index list relies on.
        step.Vertices[0] = {{l, t}, Colour(call.Corners[0]), {0, 0}};
        step.Vertices[1] = {{r, t}, Colour(call.Corners[1]), {0, 0}};
        step.Vertices[2] = {{l, b}, Colour(call.Corners[2]), {0, 0}};
        step.Vertices[3] = {{r, b}, Colour(call.Corners[3]), {0, 0}};
        Steps.push_back(step);
        ++i;
      }
    }
    // Surfaces is a std::map, whose entries do not move when others are added, so these pointers
    // stay good through later plans.
    for (Step& step : Steps)
      if (step.What == Step::Copy) step.From = &Surfaces[step.Texture];
  }

  // Replays the steps in order. The steps stay unchanged, but the surface records they point to
  // are updated and carry over to the next frame.
  void Frame() {
    static const int kIndices[6] = {0, 1, 2, 1, 2, 3};
    for (const Step& s : Steps) {
      switch (s.What) {
        case Step::Clear:
          SDL_SetRenderDrawColor(Renderer, 0, 0, 0, 0);
          SDL_RenderClear(Renderer);
          break;
        case Step::Copy:
          // Only a copy at its own size can be blitted; a stretched one falls through to the
          // renderer.
          if (s.Src.w == s.Dest.w && s.Src.h == s.Dest.h) {
            // SDL may still be holding queued renderer commands; without the flush they would land
            // on top of this blit instead of under it.
            SDL_RenderFlush(Renderer);
            SurfaceState& from = *s.From;
            bool plain = (s.Mod.r & s.Mod.g & s.Mod.b & s.Mod.a) == 255;
            // Run-length coding is kept for blended, untinted, full-alpha copies of keyed
            // pictures, and switched off again when the same surface is next drawn another way.
            bool rle = from.Keyed && plain && s.Blend == SDL_BLENDMODE_BLEND;
            if (rle != from.Rle) SDL_SetSurfaceRLE(from.Surface, rle);
            if (s.Mod.r != from.Mod.r || s.Mod.g != from.Mod.g || s.Mod.b != from.Mod.b)
              SDL_SetSurfaceColorMod(from.Surface, s.Mod.r, s.Mod.g, s.Mod.b);
            if (s.Mod.a != from.Mod.a) SDL_SetSurfaceAlphaMod(from.Surface, s.Mod.a);
            if (s.Blend != from.Blend) SDL_SetSurfaceBlendMode(from.Surface, s.Blend);
            from.Rle = rle;
            from.Mod = s.Mod;
            from.Blend = s.Blend;
            // SDL_BlitSurface writes the clipped area back into dest, so it gets copies and the
            // step keeps its own values.
            SDL_Rect src = s.Src, dest = s.Dest;
            SDL_BlitSurface(from.Surface, &src, Surface, &dest);
            break;
          }
          [[fallthrough]];
        case Step::CopyEx:
          SDL_SetTextureColorMod(s.Texture, s.Mod.r, s.Mod.g, s.Mod.b);
          SDL_SetTextureAlphaMod(s.Texture, s.Mod.a);
          SDL_SetTextureBlendMode(s.Texture, s.Blend);
          SDL_SetTextureScaleMode(s.Texture, s.Scale);
          if (s.What == Step::Copy)
            SDL_RenderCopy(Renderer, s.Texture, &s.Src, &s.Dest);
          else
            SDL_RenderCopyExF(Renderer, s.Texture, &s.Src, &s.FDest, s.Angle, &s.Centre, SDL_FLIP_NONE);
          break;
        case Step::Fills:
          // SDL_FillRects overwrites without blending, so it serves opaque fills alone;
          // translucent ones go through the renderer below. It also writes straight to the
          // surface, hence the flush first.
          if (s.Blend == SDL_BLENDMODE_NONE) {
            SDL_RenderFlush(Renderer);
            SDL_FillRects(Surface, s.Rects.data(), int(s.Rects.size()),
                          SDL_MapRGBA(Surface->format, s.FillColor.r, s.FillColor.g, s.FillColor.b, 255));
            break;
          }
          SDL_SetRenderDrawBlendMode(Renderer, s.Blend);
          SDL_SetRenderDrawColor(Renderer, s.FillColor.r, s.FillColor.g, s.FillColor.b, s.FillColor.a);
          SDL_RenderFillRects(Renderer, s.Rects.data(), int(s.Rects.size()));
          break;
        case Step::Geometry:
          SDL_SetRenderDrawBlendMode(Renderer, SDL_BLENDMODE_BLEND);
          SDL_RenderGeometry(Renderer, nullptr, s.Vertices, 4, kIndices, 6);
          break;
      }
    }
    // Work still queued has to reach Surface before it is copied. Both surfaces have the same size
    // and format, so one block copy does.
    SDL_RenderFlush(Renderer);
    std::memcpy(Shown->pixels, Surface->pixels, size_t(Surface->pitch) * 480);
  }

  // Reads Surface as the last Frame left it and packs the rows 640 pixels apart, dropping any
  // padding in the pitch.
  std::vector<uint32_t> Pixels() const {
    std::vector<uint32_t> out(640 * 480);
    for (int y = 0; y < 480; ++y)
      std::memcpy(&out[size_t(y) * 640], static_cast<uint8_t*>(Surface->pixels) + size_t(y) * Surface->pitch, 640 * 4);
    return out;
  }
};

}  // namespace replay

using replay::PlainReplay;
