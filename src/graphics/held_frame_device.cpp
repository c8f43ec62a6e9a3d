// A frame's drawing calls held until its present. A frame that begins with
// a clear and then asks for exactly what the last presented frame asked
// for (the same textures, areas, colours, in the same order) makes the
// same picture, and the back buffer already holds it: nothing is drawn,
// and the window is told nothing changed. Only an offscreen back buffer
// holds its calls (it keeps its pixels between frames, and only its own
// drawing changes them); every other target draws each call at once.
#include <cstdint>
#include <cstring>
#include <vector>

#include "graphics/device_state.h"

namespace {

struct HeldFrame {
  std::vector<HeldCall> Calls;
  std::vector<DeviceCopy> Copies;
};

HeldFrame held, last;
bool lastShown = false;  // the back buffer holds last's picture, drawn from a clear
bool broken = false;     // some of this frame was drawn before its present

// Bit for bit (the web build's library has no std::bit_cast yet).
bool Same(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }
bool Same(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }
bool Same(const Rect& a, const Rect& b) {
  return a.Left == b.Left && a.Top == b.Top && a.Right == b.Right && a.Bottom == b.Bottom;
}
bool Same(const DeviceQuad& a, const DeviceQuad& b) {
  return Same(a.Src, b.Src) && Same(a.DestX, b.DestX) && Same(a.DestY, b.DestY) && Same(a.DestW, b.DestW) &&
         Same(a.DestH, b.DestH) && Same(a.CentreX, b.CentreX) && Same(a.CentreY, b.CentreY) &&
         Same(a.AngleDegrees, b.AngleDegrees) && a.Red == b.Red && a.Green == b.Green && a.Blue == b.Blue &&
         a.Alpha == b.Alpha && a.LinearFilter == b.LinearFilter;
}
bool Same(const DeviceCopy& a, const DeviceCopy& b) { return Same(a.Src, b.Src) && a.X == b.X && a.Y == b.Y; }

bool SameCall(const HeldCall& a, const HeldFrame& aFrame, const HeldCall& b, const HeldFrame& bFrame) {
  if (a.What != b.What || a.Texture != b.Texture || !Same(a.Quad, b.Quad) || !Same(a.Area, b.Area) ||
      a.Color != b.Color || a.CopyCount != b.CopyCount)
    return false;
  for (int i = 0; i < 4; ++i)
    if (a.Corners[i] != b.Corners[i]) return false;
  for (uint32_t i = 0; i < a.CopyCount; ++i)
    if (!Same(aFrame.Copies[a.FirstCopy + i], bFrame.Copies[b.FirstCopy + i])) return false;
  return true;
}

bool RepeatsLast() {
  if (!lastShown || held.Calls.size() != last.Calls.size()) return false;
  for (size_t i = 0; i < held.Calls.size(); ++i)
    if (!SameCall(held.Calls[i], held, last.Calls[i], last)) return false;
  return true;
}

void DrawHeld() {
  for (const HeldCall& call : held.Calls) DrawCall(call, held.Copies.data() + call.FirstCopy);
}

void ClearHeld() {
  held.Calls.clear();
  held.Copies.clear();
}

}  // namespace

void SubmitCall(const HeldCall& call, const DeviceCopy* copies) {
  if (!OffscreenSurface()) {
    DrawCall(call, copies);
    return;
  }
  held.Calls.push_back(call);
  HeldCall& kept = held.Calls.back();
  kept.FirstCopy = uint32_t(held.Copies.size());
  if (call.CopyCount > 0) held.Copies.insert(held.Copies.end(), copies, copies + call.CopyCount);
}

bool SettleHeldFrame() {
  bool wasBroken = broken;
  broken = false;
  if (held.Calls.empty()) {
    if (wasBroken) lastShown = false;
    return !wasBroken;
  }
  if (!wasBroken && !device.RedrawRepeats && RepeatsLast()) {
    ClearHeld();
    return true;
  }
  DrawHeld();
  lastShown = !wasBroken && held.Calls.front().What == DeviceCall::Clear;
  std::swap(held, last);
  ClearHeld();
  return false;
}

void DrawHeldCalls() {
  if (held.Calls.empty()) return;
  DrawHeld();
  ClearHeld();
  broken = true;
}

void DropHeldCalls() {
  ClearHeld();
  last.Calls.clear();
  last.Copies.clear();
  lastShown = false;
  broken = true;
}

void SetDeviceRedrawsRepeats(bool on) { device.RedrawRepeats = on; }
