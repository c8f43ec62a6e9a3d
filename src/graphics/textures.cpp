// Textures by name, sprites and shaded rectangles: every picture and panel
// the game shows goes through DrawSprite or BlitColorRect here.
#include "graphics/textures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>

#include "core/conventions.h"
#include "graphics/quadmath.h"
#include "graphics/render_device.h"
#include "log/log.h"
#include "platform/events.h"
#include "platform/file_limits.h"
#include "platform/system.h"

namespace {

// Turns picture files into named textures and drawing requests into calls on the render device.
// LoadGraphics fills Textures by way of CreateTextureSurface and TextureFromBytes; DrawSprite
// looks a name up there, clips its quad and hands it over, while BlitColorRect clamps a rectangle
// and DrawColorRect picks the way to fill it. Requests are recorded before the display is checked.
// The recorder is a borrowed pointer, so its list must outlive its use here.
std::vector<DrawRecord>* recorder = nullptr;

constexpr uint32_t kMagenta = 0xFFFF00FF;
constexpr int32_t kErrInvalidData = static_cast<int32_t>(0x88760B59);
constexpr int32_t kErrKeyInUse = 457;

// Changes only the letters A to Z, whatever the locale; other bytes pass unchanged.
std::string LowerCase(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

uint8_t Level(float fraction) {
  // Written as a negated test so that NaN also gives 0 and never reaches the cast.
  if (!(fraction > 0.0f)) return 0;
  if (fraction >= 1.0f) return 255;
  return static_cast<uint8_t>(NearLong(fraction * 255.0));
}

std::string ReadWholeFile(const std::string& path) {
  std::string bytes;
  if (!FileExists(path)) throw GameError(kErrFileNotFound, "File not found: " + path);
  std::string why;
  if (!ReadFileContents(path, bytes, kMostPictureBytes, &why))
    throw GameError(kErrPathFileAccess, "Path/File access error: " + path + " " + why);
  return bytes;
}

// Point-sampled resize, for a texture asked for at another size than its image.
ImagePixels Resized(const ImagePixels& image, int32_t width, int32_t height) {
  ImagePixels out;
  out.Width = width;
  out.Height = height;
  out.Pixels.resize(size_t(width) * height);
  // The integer division rounds down: 4 columns resized to 2 take columns 0 and 2, and 2 resized
  // to 4 take 0 0 1 1.
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x)
      out.Pixels[size_t(y) * width + x] =
          image.Pixels[size_t(y * image.Height / height) * image.Width + size_t(x * image.Width / width)];
  return out;
}

// With the framework shut down start-up cannot go on; ending here keeps the
// log and gives a failing exit status instead of a quiet normal shut-down.
[[noreturn]] void LoaderFailed(int32_t number) {
  ShowMessage("Err: " + NumberText(number) + "\r\n\r\n" + D3DErrorText(number), "Skyrattler DX", MessageIcon::Information);
  ReleaseFrameworkForError();
  // _Exit runs no destructors or exit handlers and may leave buffered output unwritten, so the
  // streams are flushed first.
  std::fflush(nullptr);
  std::_Exit(1);
}

// Keeps the arguments as asked for, before any lookup or clipping, so a sprite with an unknown
// name is recorded too.
void RecordSprite(const std::string& name, int32_t x, int32_t y, int32_t width, int32_t height, int32_t srcX,
                  int32_t srcY, bool sheetMode, float alpha, float rotation, float red, float green, float blue) {
  if (!recorder) return;
  DrawRecord record;
  record.What = DrawRecord::Sprite;
  record.Name = name;
  record.X = x;
  record.Y = y;
  record.Width = width;
  record.Height = height;
  record.SrcX = srcX;
  record.SrcY = srcY;
  record.SheetMode = sheetMode;
  record.Alpha = alpha;
  record.Rotation = rotation;
  record.Red = red;
  record.Green = green;
  record.Blue = blue;
  recorder->push_back(record);
}

// Panels shaded only from top to bottom are drawn as one fill per run of
// equal rows: exact, and far cheaper than triangles on the software renderer.
void DrawColorRect(const Rect& rect, const PackedColor colors[4]) {
  // The corners arrive as bottom-left, top-left, top-right, bottom-right, but DeviceFillShaded is
  // given the top pair first, then the bottom pair.
  PackedColor topLeft = colors[1], topRight = colors[2], bottomLeft = colors[0], bottomRight = colors[3];
  if (topLeft != topRight || bottomLeft != bottomRight) {
    const PackedColor corners[4] = {topLeft, topRight, bottomLeft, bottomRight};
    DeviceFillShaded(rect, corners);
    return;
  }
  if (rect.Right <= rect.Left || rect.Bottom <= rect.Top || rect.Left >= ScreenWidth) return;
  if (topLeft == bottomLeft) {
    DeviceFillRect(rect, topLeft);
    return;
  }
  // The bands below are drawn only when the device declines to draw the gradient itself.
  if (DeviceDrawGradient(rect, topLeft, bottomLeft)) return;
  int32_t last = std::min<int32_t>(rect.Bottom, ScreenHeight);
  int32_t runStart = rect.Top;
  // Row colours are worked out from the whole rectangle, so cutting the loop off at the screen's
  // bottom does not change the slope.
  PackedColor runColor = GradientRowColor(rect, topLeft, bottomLeft, runStart);
  for (int32_t y = rect.Top + 1; y <= last; ++y) {
    // The loop goes one step past the last row, where the inverted colour can't match and so
    // forces the final run out. Rows 10 to 13 coloured A A B B are filled as 10 to 12 with A, then
    // 12 to 14 with B.
    PackedColor color = y < last ? GradientRowColor(rect, topLeft, bottomLeft, y) : ~runColor;
    if (color == runColor) continue;
    DeviceFillRect({rect.Left, runStart, rect.Right, y}, runColor);
    runStart = y;
    runColor = color;
  }
}

}  // namespace

// Opaque red, PackColor(1, 0, 0, 1), becomes 0xFFFF0000. Level holds each channel within 8 bits,
// so none spills into its neighbour.
PackedColor PackColor(float red, float green, float blue, float alpha) {
  return (PackedColor(Level(alpha)) << 24) | (PackedColor(Level(red)) << 16) | (PackedColor(Level(green)) << 8) |
         PackedColor(Level(blue));
}

// Until this has run the colours are all 0, which is fully transparent black.
void FillColorConstants() {
  ColorDarkRed = PackColor(0.5f, 0, 0, 1);
  ColorWhite = PackColor(1, 1, 1, 1);
  ColorBlack = PackColor(0, 0, 0, 1);
  ColorRed = PackColor(1, 0, 0, 1);
  ColorBlue = PackColor(0, 0, 1, 1);
  ColorGreen = PackColor(0, 1, 0, 1);
  ColorYellow = PackColor(1, 1, 0, 1);
  ColorTitle = PackColor(1, 0, 0, 1);
}

Texture TextureFromBytes(const std::string& bytes, const std::string& fileName, int16_t width, int16_t height,
                         int32_t colorKeyMode) {
  ImagePixels image;
  std::string error;
  if (!DecodeImage(bytes, image, error)) throw GameError(kErrInvalidData, "Not a picture: " + fileName + " (" + error + ")");
  // A width or height of zero or less keeps the picture's own: 64 by 0 asked of a 32 by 32 picture
  // gives 64 by 32.
  if ((width > 0 && width != image.Width) || (height > 0 && height != image.Height))
    image = Resized(image, width > 0 ? width : image.Width, height > 0 ? height : image.Height);
  // Only mode 2 applies the colour key, and only to fully opaque magenta. Resizing first does no
  // harm, because point sampling never blends the key with its neighbours.
  if (colorKeyMode == 2)
    for (uint32_t& pixel : image.Pixels)
      if (pixel == kMagenta) pixel = 0;
  Texture texture;
  texture.Width = image.Width;
  texture.Height = image.Height;
  // With the device closed the handle is null but the sizes stay valid; the drawing calls skip
  // such a texture.
  texture.Handle = CreateDeviceTexture(image);
  return texture;
}

Texture CreateTextureSurface(const std::string& fileName, int16_t width, int16_t height, int32_t colorKeyMode) {
  try {
    return TextureFromBytes(ReadWholeFile(fileName), fileName, width, height, colorKeyMode);
  } catch (...) {
    // ReportError must not return here, as there is no Texture to give back after it.
    ReportError("CreateTextureSurface");
  }
}

void LoadGraphics() {
  try {
    // Emptying the table first lets a second load reuse the same names, but it invalidates every
    // pointer FindTexture gave out.
    Textures.clear();
    std::string folder = AppFolder;
    if (folder.empty() || folder.back() != '/') folder += '/';
    std::vector<std::string> names = ListFiles(folder, "*.bmp");
    size_t next = 0;
    std::string name = next < names.size() ? names[next++] : "";
    // The body runs before the first test: an empty folder fails on the
    // folder name itself inside CreateTextureSurface.
    do {
      Texture texture = CreateTextureSurface(folder + name, 0, 0, 2);
      // Cuts the four characters of the extension, so "Sky.bmp" is stored as "sky".
      std::string key = LowerCase(name.substr(0, name.size() - 4));
      // Names that differ only in case meet in one key. The test comes before the assignment,
      // which would silently replace the first picture.
      if (Textures.count(key)) throw GameError(kErrKeyInUse, "This key is already associated with an element of this collection");
      Textures[key] = texture;
      name = next < names.size() ? names[next++] : "";
      // Handled after each picture so that the window keeps responding during a long load.
      ProcessWindowEvents();
    } while (!name.empty());
    WriteConsole("Graphics Loaded", 1);
  } catch (const GameError& error) {
    LoaderFailed(error.Number);
  } catch (const std::exception&) {
    LoaderFailed(kErrInvalidProcedureCall);
  }
}

// The result points into the table and stays valid until its entry is removed; null means no such
// picture.
const Texture* FindTexture(const std::string& name) {
  // The game names its pictures in lower case already; only others need the copy.
  auto found = Textures.find(name);
  if (found != Textures.end()) return &found->second;
  found = Textures.find(LowerCase(name));
  return found == Textures.end() ? nullptr : &found->second;
}

// Frees nothing. The drawing calls test for a null handle, so clearing them keeps pointers to
// destroyed textures away from the device.
void ForgetTextureHandles() {
  for (auto& [name, texture] : Textures) texture.Handle = nullptr;
  ConsoleTexture.Handle = nullptr;
}

void DrawSprite(int32_t x, int32_t y, int32_t width, int32_t height, const std::string& textureName, int32_t srcX,
                int32_t srcY, bool sheetMode, float alpha, float rotation, float red, float green, float blue) {
  // A sprite never reports: whatever fails is skipped and the frame goes on.
  try {
    RecordSprite(textureName, x, y, width, height, srcX, srcY, sheetMode, alpha, rotation, red, green, blue);
    // The name "0" stands for no picture, just as an empty one does.
    if (!DisplayReady() || textureName.empty() || textureName == "0") return;
    const Texture* texture = FindTexture(textureName);
    if (!texture || !texture->Handle) return;
    SpriteQuad quad = SpriteQuadFor(x, y, width, height, srcX, srcY, sheetMode, texture->Width, texture->Height);
    if (!quad.Visible) return;
    ClippedQuad clipped = ClipQuadToTexture(quad, texture->Width, texture->Height);
    if (clipped.Empty) return;
    PackedColor color = PackColor(red, green, blue, alpha);
    // Rotation comes in radians and the device quad takes degrees: pi / 2 becomes 90. The casts
    // each keep the low 8 bits, picking red, green, blue and alpha out of the packed colour.
    DeviceQuad drawn = {clipped.Src, clipped.DestX, clipped.DestY, clipped.DestW, clipped.DestH, clipped.CentreX,
                        clipped.CentreY, double(rotation) * 180.0 / std::numbers::pi, uint8_t(color >> 16),
                        uint8_t(color >> 8), uint8_t(color), uint8_t(color >> 24), false};
    DeviceDrawQuad(texture->Handle, drawn);
  } catch (...) {
  }
}

void BlitColorRect(Rect rect, const PackedColor colors[4]) {
  try {
    Rect asked = rect;
    bool shown = ClampColorRect(rect, ScreenWidth, ScreenHeight);
    // A rectangle that is not shown is recorded as it was asked for, not as the clamping left it.
    if (!shown) rect = asked;
    if (recorder) {
      DrawRecord record;
      record.What = DrawRecord::ColorRect;
      record.X = rect.Left;
      record.Y = rect.Top;
      record.Width = rect.Right - rect.Left;
      record.Height = rect.Bottom - rect.Top;
      for (int i = 0; i < 4; ++i) record.Colors[i] = colors[i];
      recorder->push_back(record);
    }
    if (!shown || !DisplayReady()) return;
    DrawColorRect(rect, colors);
  } catch (...) {
    ReportError("BlitColorRect");
  }
}

void DrawGradientRect(int32_t x, int32_t y, int32_t width, int32_t height, float red1, float green1, float blue1,
                      float alpha) {
  // With equal colours at top and bottom, DrawColorRect ends in a single plain fill.
  DrawGradientRect(x, y, width, height, red1, green1, blue1, alpha, red1, green1, blue1);
}

void DrawGradientRect(int32_t x, int32_t y, int32_t width, int32_t height, float red1, float green1, float blue1,
                      float alpha, float red2, float green2, float blue2) {
  PackedColor top = PackColor(red1, green1, blue1, alpha);
  PackedColor bottom = PackColor(red2, green2, blue2, alpha);
  const PackedColor colors[4] = {bottom, top, top, bottom};
  // Right and bottom are exclusive: x 10 and width 100 cover columns 10 to 109.
  BlitColorRect({x, y, x + width, y + height}, colors);
}

void DrawTextureRect(const Texture& texture, Rect src, Rect dest, float alpha, bool linearFilter) {
  // The console background is recognised by its address, so a copy of that texture is recorded
  // with an empty name.
  RecordSprite(&texture == &ConsoleTexture ? "ConsoleTexture" : "", dest.Left, dest.Top, dest.Right - dest.Left,
               dest.Bottom - dest.Top, src.Left, src.Top, false, alpha, 0, 1, 1, 1);
  if (!DisplayReady() || !texture.Handle) return;
  SpriteQuad quad;
  quad.Src = src;
  quad.Dest = dest;
  ClippedQuad clipped = ClipQuadToTexture(quad, texture.Width, texture.Height);
  if (clipped.Empty || dest.Right < 0 || dest.Bottom < 0) return;
  DeviceQuad drawn = {clipped.Src, clipped.DestX, clipped.DestY, clipped.DestW, clipped.DestH, 0, 0, 0.0,
                      255, 255, 255, Level(alpha), linearFilter};
  DeviceDrawQuad(texture.Handle, drawn);
}

// Null stops the recording. The list is not emptied here, so new records follow those already in
// it.
void SetDrawRecorder(std::vector<DrawRecord>* target) { recorder = target; }
std::vector<DrawRecord>* DrawRecorder() { return recorder; }
