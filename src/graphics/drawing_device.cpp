// The render device's calls drawn on the renderer: quads of textures, glyph
// copies, filled, shaded and gradient rectangles, and the clear, each told to
// the renderer only as far as it changes something.
#include <SDL.h>

#include <algorithm>

#include "graphics/blending.h"
#include "graphics/device_state.h"
#include "graphics/render_device.h"

namespace {

// The clear waits for the frame's first drawing, which often covers the
// whole picture (the sky) and makes it needless.
bool clearPending = false;
// Fills of one colour in a row go to the renderer together.
std::vector<SDL_Rect> pendingFills;
// Means something only while pendingFills has entries; DrawFill flushes before a different colour
// goes in, so one batch has one colour.
PackedColor pendingColor = 0;

// Blending and modulation are set only when they change: a white, opaque
// copy of a picture without transparent pixels is then a plain copy.
void Prepare(DeviceTexture& texture, uint8_t r, uint8_t g, uint8_t b, uint8_t a, bool linear) {
  // Packed as alpha, red, green, blue. The remembered value starts at 0xFFFFFFFF, the modulation
  // SDL gives a new texture, so a first white, opaque draw makes no call here.
  uint32_t modulation = (uint32_t(a) << 24) | (uint32_t(r) << 16) | (uint32_t(g) << 8) | b;
  if (modulation != texture.Modulation) {
    SDL_SetTextureColorMod(texture.Handle, r, g, b);
    SDL_SetTextureAlphaMod(texture.Handle, a);
    texture.Modulation = modulation;
  }
  // An opaque picture still needs blending while it fades: with a = 128 the pixels behind it must
  // show through.
  SDL_BlendMode blend = (texture.Opaque && a == 255) ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
  if (int(blend) != texture.Blend) {
    SDL_SetTextureBlendMode(texture.Handle, blend);
    texture.Blend = int(blend);
  }
  if (linear != texture.Linear) {
    SDL_SetTextureScaleMode(texture.Handle, linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    texture.Linear = linear;
  }
}

PixelPlane PlaneOf(SDL_Surface* surface) {
  return {static_cast<uint32_t*>(surface->pixels), surface->pitch / 4, surface->w, surface->h};
}

// The part of a blit that lands: the source cut to its picture and the
// destination to the back buffer, by the same amounts, as SDL's blit cuts them.
bool ClipBlit(SDL_Rect& src, SDL_Rect& dest, int32_t fromW, int32_t fromH, int32_t toW, int32_t toH) {
  int32_t w = std::min(src.w, fromW - src.x), h = std::min(src.h, fromH - src.y);
  int32_t left = std::max({0, -src.x, -dest.x}), top = std::max({0, -src.y, -dest.y});
  w = std::min(w - left, toW - dest.x - left);
  h = std::min(h - top, toH - dest.y - top);
  if (w <= 0 || h <= 0) return false;
  src = {src.x + left, src.y + top, w, h};
  dest = {dest.x + left, dest.y + top, w, h};
  return true;
}

// A see-through or tinted copy is blended here, bit for bit as SDL's
// modulated blit would, at a fraction of its cost; an opaque one is copied
// here, and a keyed one as its opaque runs (in the page SDL's copies call
// out of the program for every long row or run). SDL blits the rest.
bool BlitOurselves(DeviceTexture& texture, SDL_Surface* target, SDL_Rect src, SDL_Rect dest, uint8_t r, uint8_t g,
                   uint8_t b, uint8_t a, bool blend, bool modulated) {
  SDL_Surface* from = texture.Surface;
  bool runs = blend && !modulated && !texture.Runs.RowStart.empty();
  if (!runs && blend != modulated) return false;
  if (!ClipBlit(src, dest, from->w, from->h, target->w, target->h)) return true;
  Rect area = {dest.x, dest.y, dest.x + dest.w, dest.y + dest.h};
  if (runs)
    CopyOpaqueRuns(PlaneOf(from), texture.Runs, src.x, src.y, PlaneOf(target), area);
  else if (blend)
    BlendModulated(PlaneOf(from), src.x, src.y, PlaneOf(target), area, r, g, b, a);
  else
    CopyArea(PlaneOf(from), src.x, src.y, PlaneOf(target), area);
  return true;
}

// On an offscreen back buffer, a copy at the picture's own size is a plain
// surface blit, the very blit the software renderer makes of it, without
// its queue. Whatever the renderer still holds is drawn first, so the order
// stays the calls'.
bool BlitStraight(DeviceTexture& texture, const SDL_Rect& src, const SDL_Rect& dest, uint8_t r, uint8_t g, uint8_t b,
                  uint8_t a) {
  SDL_Surface* target = OffscreenSurface();
  if (!target || !texture.Surface) return false;
  SDL_RenderFlush(device.Renderer);
  SDL_BlendMode blend = (texture.Opaque && a == 255) ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
  uint32_t modulation = (uint32_t(a) << 24) | (uint32_t(r) << 16) | (uint32_t(g) << 8) | b;
  if (BlitOurselves(texture, target, src, dest, r, g, b, a, blend == SDL_BLENDMODE_BLEND, modulation != 0xFFFFFFFF))
    return true;
  if (modulation != texture.SurfaceModulation || int(blend) != texture.SurfaceBlend) {
    SDL_SetSurfaceColorMod(texture.Surface, r, g, b);
    SDL_SetSurfaceAlphaMod(texture.Surface, a);
    SDL_SetSurfaceBlendMode(texture.Surface, blend);
    texture.SurfaceModulation = modulation;
    texture.SurfaceBlend = int(blend);
  }
  SDL_Rect from = src, to = dest;
  SDL_BlitSurface(texture.Surface, &from, target, &to);
  return true;
}

// The top byte is alpha: 0x80FF0000 gives a = 128 and pure red, drawn blended, while 0xFFFF0000
// simply overwrites.
void SetDrawColor(PackedColor color) {
  uint8_t a = color >> 24;
  SDL_SetRenderDrawBlendMode(device.Renderer, a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(device.Renderer, (color >> 16) & 0xFF, (color >> 8) & 0xFF, color & 0xFF, a);
}

// Each cast keeps the low byte after the shift, and SDL_Color wants alpha last: 0x80402010 becomes
// {0x40, 0x20, 0x10, 0x80}.
SDL_Color VertexColor(PackedColor color) {
  return {uint8_t(color >> 16), uint8_t(color >> 8), uint8_t(color), uint8_t(color >> 24)};
}

// Fills on an offscreen back buffer are filled in straight: opaque ones
// stored plainly (SDL's own fill streams past the cache, and the blits and
// the present that read the pixels next then wait for memory), see-through
// ones blended as the software renderer blends them.
void FlushFills() {
  if (pendingFills.empty()) return;
  if (SDL_Surface* target = OffscreenSurface()) {
    SDL_RenderFlush(device.Renderer);
    bool opaque = (pendingColor >> 24) == 255;
    for (const SDL_Rect& fill : pendingFills) {
      Rect area = {std::max(fill.x, 0), std::max(fill.y, 0), std::min(fill.x + fill.w, target->w),
                   std::min(fill.y + fill.h, target->h)};
      if (area.Right <= area.Left || area.Bottom <= area.Top) continue;
      if (opaque)
        FillArea(PlaneOf(target), area, pendingColor);
      else
        BlendFill(PlaneOf(target), area, pendingColor);
    }
    pendingFills.clear();
    return;
  }
  SetDrawColor(pendingColor);
  SDL_RenderFillRects(device.Renderer, pendingFills.data(), int(pendingFills.size()));
  pendingFills.clear();
}

// Right and Bottom are exclusive: on a 640 x 480 back buffer {0, 0, 640, 480} covers it and {0, 0,
// 639, 480} does not. A larger rectangle covers it as well.
bool Covers(const Rect& rect) {
  return rect.Left <= 0 && rect.Top <= 0 && rect.Right >= device.Width && rect.Bottom >= device.Height;
}

}  // namespace

void SettleDrawing(bool coversPicture) {
  FlushFills();
  if (!clearPending) return;
  clearPending = false;
  if (coversPicture) return;
  if (SDL_Surface* target = OffscreenSurface()) {
    SDL_RenderFlush(device.Renderer);
    FillArea(PlaneOf(target), {0, 0, target->w, target->h}, 0);
    return;
  }
  SDL_SetRenderDrawColor(device.Renderer, 0, 0, 0, 0);
  SDL_RenderClear(device.Renderer);
}

void DropPendingDrawing() {
  pendingFills.clear();
  clearPending = false;
}

// The colour comes from r, g and b alone, and the quad's own Red, Green and Blue are not read;
// that lets DrawQuad pass white for a version already tinted. The quad's Alpha still applies.
void DrawTextureQuad(DeviceTexture& texture, const DeviceQuad& quad, uint8_t r, uint8_t g, uint8_t b) {
  Prepare(texture, r, g, b, quad.Alpha, quad.LinearFilter);
  SDL_Rect src = {quad.Src.Left, quad.Src.Top, quad.Src.Right - quad.Src.Left, quad.Src.Bottom - quad.Src.Top};
  if (quad.AngleDegrees == 0.0) {
    // Truncation finds the whole-pixel quads: a DestX of 10.5 becomes 10, no longer equals the
    // original, and the quad goes to the floating-point copy at the end.
    SDL_Rect whole = {int(quad.DestX), int(quad.DestY), int(quad.DestW), int(quad.DestH)};
    if (whole.x == quad.DestX && whole.y == quad.DestY && whole.w == quad.DestW && whole.h == quad.DestH) {
      SettleDrawing(texture.Opaque && quad.Alpha == 255 && Covers({whole.x, whole.y, whole.x + whole.w, whole.y + whole.h}));
      // A surface blit cannot scale, so a 64 x 64 source shown at 128 x 128 stays with the
      // renderer.
      if (whole.w == src.w && whole.h == src.h && !quad.LinearFilter &&
          BlitStraight(texture, src, whole, r, g, b, quad.Alpha))
        return;
      SDL_RenderCopy(device.Renderer, texture.Handle, &src, &whole);
      return;
    }
  }
  // A rotated or fractionally placed quad may leave edge pixels partly covered, so it never claims
  // to cover the picture and a pending clear is carried out.
  SettleDrawing();
  SDL_FRect dest = {quad.DestX, quad.DestY, quad.DestW, quad.DestH};
  // SDL measures the pivot from the destination's top left corner, not from the back buffer's.
  SDL_FPoint centre = {quad.CentreX, quad.CentreY};
  SDL_RenderCopyExF(device.Renderer, texture.Handle, &src, &dest, quad.AngleDegrees, &centre, SDL_FLIP_NONE);
}

namespace {

void DrawQuad(DeviceTexture& texture, const DeviceQuad& quad) {
  // The bitwise AND is 255 only when all three channels are: 255, 255 and 254 give 254, which
  // counts as tinted.
  bool tinted = (quad.Red & quad.Green & quad.Blue) != 255;
  // When TintedVersion returns null, the quad falls through and is tinted while drawing instead.
  if (tinted && texture.Keyed && !quad.LinearFilter)
    if (DeviceTexture* version = TintedVersion(texture, quad.Red, quad.Green, quad.Blue)) {
      DrawTextureQuad(*version, quad, 255, 255, 255);
      return;
    }
  DrawTextureQuad(texture, quad, quad.Red, quad.Green, quad.Blue);
}

void DrawCopies(DeviceTexture& texture, const DeviceCopy* copies, uint32_t count, PackedColor color, const Rect& clip) {
  SettleDrawing();
  uint8_t r = uint8_t(color >> 16), g = uint8_t(color >> 8), b = uint8_t(color), a = uint8_t(color >> 24);
  // Settled once for the run. BlitStraight fails only when one of these two is missing, so with
  // straight true the renderer copy below is not reached, and the texture needs no Prepare.
  bool straight = OffscreenSurface() && texture.Surface;
  if (!straight) Prepare(texture, r, g, b, a, false);
  for (uint32_t i = 0; i < count; ++i) {
    const DeviceCopy& copy = copies[i];
    int32_t w = copy.Src.Right - copy.Src.Left, h = copy.Src.Bottom - copy.Src.Top;
    // Clips by hand and moves the source by the same amount. A copy 10 wide at X = 5 with
    // clip.Left = 8 is drawn from 8 to 15: its source starts 3 pixels further in and is 7 wide.
    int32_t left = std::max(copy.X, clip.Left), top = std::max(copy.Y, clip.Top);
    int32_t right = std::min(copy.X + w, clip.Right), bottom = std::min(copy.Y + h, clip.Bottom);
    if (right <= left || bottom <= top) continue;
    SDL_Rect src = {copy.Src.Left + left - copy.X, copy.Src.Top + top - copy.Y, right - left, bottom - top};
    SDL_Rect dest = {left, top, right - left, bottom - top};
    if (!straight || !BlitStraight(texture, src, dest, r, g, b, a))
      SDL_RenderCopy(device.Renderer, texture.Handle, &src, &dest);
  }
}

void DrawFill(const Rect& rect, PackedColor color) {
  if (clearPending) SettleDrawing((color >> 24) == 255 && Covers(rect));
  if (!pendingFills.empty() && color != pendingColor) FlushFills();
  pendingColor = color;
  pendingFills.push_back({rect.Left, rect.Top, rect.Right - rect.Left, rect.Bottom - rect.Top});
}

// Repeats the clipping of DeviceDrawGradient, so the source has the size the picture was asked for
// with. Drawn unscaled at whole pixels, it can take the straight blit.
void DrawGradient(DeviceTexture& picture, const Rect& rect) {
  int32_t width = std::min<int32_t>(rect.Right, device.Width) - rect.Left;
  int32_t height = std::min<int32_t>(rect.Bottom, device.Height) - rect.Top;
  DeviceQuad quad = {{0, 0, width, height}, float(rect.Left), float(rect.Top), float(width), float(height), 0, 0, 0.0,
                     255, 255, 255, 255, false};
  DrawTextureQuad(picture, quad, 255, 255, 255);
}

void DrawShaded(const Rect& rect, const PackedColor corners[4]) {
  SettleDrawing();
  float l = float(rect.Left), t = float(rect.Top), r = float(rect.Right), b = float(rect.Bottom);
  SDL_Vertex vertices[4] = {{{l, t}, VertexColor(corners[0]), {0, 0}},
                            {{r, t}, VertexColor(corners[1]), {0, 0}},
                            {{l, b}, VertexColor(corners[2]), {0, 0}},
                            {{r, b}, VertexColor(corners[3]), {0, 0}}};
  // Corners run top left, top right, bottom left, bottom right; the two triangles share the
  // diagonal from top right to bottom left.
  const int indices[6] = {0, 1, 2, 1, 2, 3};
  // Geometry without a texture uses the renderer's draw blend mode, which an earlier opaque fill
  // may have left at none.
  SDL_SetRenderDrawBlendMode(device.Renderer, SDL_BLENDMODE_BLEND);
  SDL_RenderGeometry(device.Renderer, nullptr, vertices, 4, indices, 6);
}

}  // namespace

void DrawCall(const HeldCall& call, const DeviceCopy* copies) {
  switch (call.What) {
    case DeviceCall::Clear:
      FlushFills();
      clearPending = true;
      return;
    case DeviceCall::Quad:
      DrawQuad(*call.Texture, call.Quad);
      return;
    case DeviceCall::Copies:
      DrawCopies(*call.Texture, copies, call.CopyCount, call.Color, call.Area);
      return;
    case DeviceCall::Fill:
      DrawFill(call.Area, call.Color);
      return;
    case DeviceCall::Gradient:
      DrawGradient(*call.Texture, call.Area);
      return;
    case DeviceCall::Shaded:
      DrawShaded(call.Area, call.Corners);
      return;
  }
}
