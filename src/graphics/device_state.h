// What the render device's files share: the renderer drawing the back
// buffer, the kept textures, and the target the picture is shown on. Only
// the *_device.cpp files include this; SDL's types are named, never defined.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "graphics/blending.h"
#include "graphics/render_device.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;
struct SDL_Rect;

constexpr int32_t kErrNotAvailable = static_cast<int32_t>(0x8876086A);
constexpr int32_t kErrNotCreated = static_cast<int32_t>(0x8876017C);

struct DeviceTexture;

// A picture as one tint shows it, made the first time it is drawn so: a
// plain copy of it then costs what an untinted picture costs, instead of a
// multiplication per pixel every frame.
struct TintedCopy {
  uint32_t Tint = 0;  // red, green, blue
  DeviceTexture* Texture = nullptr;
};

struct DeviceTexture {
  SDL_Texture* Handle = nullptr;
  ImagePixels Image;  // kept so a reset can upload it again
  bool Opaque = false;
  // Every pixel fully opaque or fully clear (a keyed picture): tinting it
  // beforehand gives exactly what tinting it while drawing gives.
  bool Keyed = false;
  // What the renderer was last told, so that it is told only changes.
  int Blend = -1;  // the SDL blend mode; -1 before the first draw
  uint32_t Modulation = 0xFFFFFFFF;
  bool Linear = false;
  std::vector<TintedCopy> Tinted;
  // Where the back buffer is an offscreen picture: the pixels as a surface
  // of their own, blitted straight onto it, its opaque runs when it is
  // keyed, and what that surface was last told.
  SDL_Surface* Surface = nullptr;
  OpaqueRuns Runs;
  int SurfaceBlend = -1;
  uint32_t SurfaceModulation = 0xFFFFFFFF;
};

// Where the back buffer is drawn and how it is shown: one of these is
// chosen when the device opens, and only it knows its own pictures.
struct RenderTarget {
  // Makes the renderer (and the window, where there is one) and the back
  // buffer it draws into; throws GameError when it cannot.
  void (*Open)(const DisplayOptions& options);
  // Frees what Open made except the renderer and the window.
  void (*Close)();
  // After the renderer lost its targets: the back buffer anew.
  void (*Restore)();
  // Shows the back buffer as drawn, through the device's levels.
  void (*Present)();
  // The picture last presented, before the levels; false when there is none.
  bool (*ReadPresented)(ImagePixels& picture);
};
// The harness's offscreen picture.
const RenderTarget& HarnessTarget();
// What a player sees: the game window on the desktop, the page's canvas in
// a browser (each build links its own).
const RenderTarget& ScreenTarget();

struct Device {
  bool Open = false;
  const RenderTarget* Target = nullptr;
  int32_t Width = 640, Height = 480;
  SDL_Window* Window = nullptr;  // the game window or the page's canvas; none under the harness
  SDL_Renderer* Renderer = nullptr;
  bool HasPresented = false;
  bool StartedVideo = false;  // the video system is ours to stop at the end
  uint8_t Levels[3][256] = {};
  std::vector<DeviceTexture*> Textures;
  std::vector<DeviceCall>* Trace = nullptr;
  // The last present found the back buffer as the present before it left
  // it: nothing was drawn, or the frame repeated the one before exactly.
  bool PictureUnchanged = false;
  bool RedrawRepeats = false;  // a benchmark's wish: repeated frames drawn all the same
};
inline Device device;

// The log block names the display error; the renderer's own reason goes to
// standard error for whoever looks into it.
[[noreturn]] void FailDevice(int32_t number, const std::string& what);
// Starts the video system unless something else already has.
void StartVideoSystem();

// Gives the texture's kept pixels to the renderer (a new handle if it has none).
void UploadTexture(DeviceTexture& texture);
// A texture and the tinted versions made of it.
void FreeDeviceTexture(DeviceTexture* texture);

// One drawing call as the device keeps it until the present (copies: a
// run of the frame's copies). Gradient: Texture is the made picture.
struct HeldCall {
  DeviceCall::Kind What = DeviceCall::Clear;
  DeviceTexture* Texture = nullptr;
  DeviceQuad Quad = {};
  Rect Area = {0, 0, 0, 0};
  PackedColor Color = 0;
  PackedColor Corners[4] = {0, 0, 0, 0};
  uint32_t FirstCopy = 0, CopyCount = 0;
};
// Draws one call on the renderer (copies: the call's own).
void DrawCall(const HeldCall& call, const DeviceCopy* copies);
// Everything drawn so far has reached the renderer; the pending clear is
// skipped when the next drawing covers the whole back buffer opaquely.
void SettleDrawing(bool coversPicture = false);
// Forgets the fills and clear still waiting (the device closes or resets).
void DropPendingDrawing();
// One quad of a texture, its colour multiplied by r, g, b.
void DrawTextureQuad(DeviceTexture& texture, const DeviceQuad& quad, uint8_t r, uint8_t g, uint8_t b);

// Draws the call at once, or, on an offscreen back buffer, holds it until
// the present.
void SubmitCall(const HeldCall& call, const DeviceCopy* copies = nullptr);
// At the present: the held calls drawn, unless they repeat the last
// presented frame's exactly; true when the back buffer was left as the
// last present found it.
bool SettleHeldFrame();
// Something needs the pixels (a read) before the present: the held calls
// are drawn now, and this frame is never taken for a repeat.
void DrawHeldCalls();
// The back buffer goes or is made anew: the held calls are forgotten, and
// so is the last frame's.
void DropHeldCalls();

// The picture caches: a ready-tinted copy of a keyed texture, and the
// opaque gradient from top to bottom over rect as a picture of width x
// height (each null when too many different ones are asked for); and every
// such picture forgotten (made again when next asked for), once no held
// call is left to copy one.
DeviceTexture* TintedVersion(DeviceTexture& texture, uint8_t r, uint8_t g, uint8_t b);
DeviceTexture* GradientPicture(const Rect& rect, PackedColor top, PackedColor bottom, int32_t width, int32_t height);
void ForgetMadePictures();

// The offscreen picture that both the harness and the page's canvas draw
// into with SDL's software renderer, and the copy of it last presented.
void OpenOffscreenPicture();
void CloseOffscreenPicture();
// The back buffer as drawn becomes the presented picture.
void KeepPresentedPicture();
// Row y of the back buffer as drawn, packed A8R8G8B8, once the renderer is
// flushed: the canvas compares it with what it showed and keeps its own copy.
const uint32_t* DrawnPictureRow(int32_t y);
bool ReadKeptPicture(ImagePixels& picture);
// Row y of the presented picture, packed A8R8G8B8.
const uint32_t* KeptPictureRow(int32_t y);
// The offscreen back buffer and the picture last presented themselves.
SDL_Surface* OffscreenSurface();
SDL_Surface* PresentedSurface();

// The window shown from the offscreen picture, for the software renderer:
// only what changed since the last present reaches the window's surface.
void OpenWindowSurfacePicture();
// Where the picture lies in the window, for the pointer: dest in the
// window's pixels, which measure outW x outH.
void TellPointerWherePictureIs(const SDL_Rect& dest, int outW, int outH);
void CloseWindowSurfacePicture();
void PresentOnWindowSurface(bool integerScale);
