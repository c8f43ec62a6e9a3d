// The render device's picture caches: pictures made once so that a frame
// copies them instead of working them out again, a tint applied to a keyed
// picture beforehand and a top-to-bottom gradient as one picture.
#include <algorithm>

#include "graphics/device_state.h"
#include "graphics/quadmath.h"

namespace {

constexpr size_t kTintsKept = 4;

// An opaque top-to-bottom gradient, made once as a picture of its rows: one
// copy a frame instead of a fill per row.
struct MadeGradient {
  Rect Area;
  PackedColor Top, Bottom;
  DeviceTexture* Texture;
};
constexpr size_t kGradientsKept = 8;

std::vector<MadeGradient> gradients;

MadeGradient* FindGradient(const Rect& rect, PackedColor top, PackedColor bottom) {
  MadeGradient* found = nullptr;
  for (MadeGradient& gradient : gradients)
    if (gradient.Top == top && gradient.Bottom == bottom && gradient.Area.Left == rect.Left &&
        gradient.Area.Top == rect.Top && gradient.Area.Right == rect.Right && gradient.Area.Bottom == rect.Bottom)
      found = &gradient;
  return found;
}

MadeGradient& MakeGradient(const Rect& rect, PackedColor top, PackedColor bottom, int32_t width, int32_t height) {
  auto* made = new DeviceTexture;
  made->Image.Width = width;
  made->Image.Height = height;
  made->Image.Pixels.resize(size_t(width) * height);
  for (int32_t y = 0; y < height; ++y)
    std::fill_n(&made->Image.Pixels[size_t(y) * width], width, GradientRowColor(rect, top, bottom, rect.Top + y));
  made->Opaque = made->Keyed = true;
  UploadTexture(*made);
  made->Image.Pixels = {};  // made again from the colours after a reset
  gradients.push_back({rect, top, bottom, made});
  return gradients.back();
}

}  // namespace

DeviceTexture* TintedVersion(DeviceTexture& texture, uint8_t r, uint8_t g, uint8_t b) {
  uint32_t tint = uint32_t(r) << 16 | uint32_t(g) << 8 | b;
  for (TintedCopy& tinted : texture.Tinted)
    if (tinted.Tint == tint) return tinted.Texture;
  if (texture.Tinted.size() >= kTintsKept) return nullptr;  // a tint that keeps changing
  auto* made = new DeviceTexture;
  made->Image = texture.Image;
  // The renderer's own modulation: each level times the tint's, over 255.
  for (uint32_t& pixel : made->Image.Pixels)
    pixel = (pixel & 0xFF000000) | (((pixel >> 16) & 0xFF) * r / 255) << 16 | (((pixel >> 8) & 0xFF) * g / 255) << 8 |
            ((pixel & 0xFF) * b / 255);
  made->Opaque = texture.Opaque;
  made->Keyed = true;
  UploadTexture(*made);
  // A reset forgets it and it is made again from the picture it tints.
  made->Image.Pixels = {};
  texture.Tinted.push_back({tint, made});
  return made;
}

void ForgetMadePictures() {
  for (DeviceTexture* texture : device.Textures) {
    for (TintedCopy& tinted : texture->Tinted) FreeDeviceTexture(tinted.Texture);
    texture->Tinted.clear();
  }
  for (MadeGradient& gradient : gradients) FreeDeviceTexture(gradient.Texture);
  gradients.clear();
}

DeviceTexture* GradientPicture(const Rect& rect, PackedColor top, PackedColor bottom, int32_t width, int32_t height) {
  if (MadeGradient* found = FindGradient(rect, top, bottom)) return found->Texture;
  if (gradients.size() >= kGradientsKept) return nullptr;
  return MakeGradient(rect, top, bottom, width, height).Texture;
}
