// The render device's drawing calls as the display makes them: each one
// written to the trace when a trace is kept, then handed to the held frame.
#include <algorithm>

#include "graphics/device_state.h"
#include "graphics/render_device.h"

namespace {

// Each call first drops what cannot be drawn (a closed device, a texture without a handle), then
// traces the request as the caller gave it, and last fills a HeldCall with just the fields its
// kind uses. SubmitCall then either draws that at once or holds it until the present.
void Record(const DeviceCall& call) {
  if (device.Trace) device.Trace->push_back(call);
}

}  // namespace

void DeviceClear() {
  if (!device.Open) return;
  Record({});
  // An empty HeldCall is a clear, since What starts as Clear.
  SubmitCall({});
}

void DeviceDrawQuad(void* handle, const DeviceQuad& quad) {
  auto* texture = static_cast<DeviceTexture*>(handle);
  if (!device.Open || !texture || !texture->Handle) return;
  // Traced ahead of the edge test, so a quad at DestX 640 on a 640 wide back buffer is in the
  // trace though it is never submitted.
  if (device.Trace) {
    DeviceCall call;
    call.What = DeviceCall::Quad;
    call.Pixels = &texture->Image;
    call.QuadArgs = quad;
    Record(call);
  }
  // Wholly past an edge: the renderer would clip it all away anyway.
  if (quad.AngleDegrees == 0.0 && (quad.DestX >= device.Width || quad.DestY >= device.Height ||
                                   quad.DestX + quad.DestW <= 0 || quad.DestY + quad.DestH <= 0))
    return;
  // A turned quad always gets this far, as its rotation may swing it into the picture.
  HeldCall call;
  call.What = DeviceCall::Quad;
  call.Texture = texture;
  call.Quad = quad;
  SubmitCall(call);
}

void DeviceDrawCopies(void* handle, const DeviceCopy* copies, int32_t count, PackedColor color, const Rect& clip) {
  auto* texture = static_cast<DeviceTexture*>(handle);
  // A negative count must stop here: the cast to uint32_t below would make it huge.
  if (!device.Open || !texture || !texture->Handle || count <= 0) return;
  if (device.Trace) {
    DeviceCall call;
    call.What = DeviceCall::Copies;
    call.Pixels = &texture->Image;
    call.CopyArgs.assign(copies, copies + count);
    call.Area = clip;
    call.Color = color;
    Record(call);
  }
  HeldCall call;
  call.What = DeviceCall::Copies;
  call.Texture = texture;
  call.Area = clip;
  call.Color = color;
  call.CopyCount = uint32_t(count);
  SubmitCall(call, copies);
}

void DeviceFillRect(const Rect& rect, PackedColor color) {
  if (!device.Open) return;
  if (device.Trace) {
    DeviceCall call;
    call.What = DeviceCall::Fill;
    call.Area = rect;
    call.Color = color;
    Record(call);
  }
  HeldCall call;
  call.What = DeviceCall::Fill;
  call.Area = rect;
  call.Color = color;
  SubmitCall(call);
}

bool DeviceDrawGradient(const Rect& rect, PackedColor top, PackedColor bottom) {
  // False means nothing was drawn or traced, leaving the gradient to the caller.
  if (!device.Open || (top >> 24) != 255 || (bottom >> 24) != 255 || rect.Left < 0 || rect.Top < 0) return false;
  // Cut at the right and bottom edges only: Left 600 and Right 700 on a width of 640 give 40.
  int32_t width = std::min<int32_t>(rect.Right, device.Width) - rect.Left;
  int32_t height = std::min<int32_t>(rect.Bottom, device.Height) - rect.Top;
  if (width <= 0 || height <= 0) return true;
  DeviceTexture* picture = GradientPicture(rect, top, bottom, width, height);
  if (!picture) return false;
  if (device.Trace) {
    DeviceCall call;
    call.What = DeviceCall::Gradient;
    call.Area = rect;
    call.Corners[0] = top;
    call.Corners[1] = bottom;
    Record(call);
  }
  HeldCall call;
  call.What = DeviceCall::Gradient;
  call.Texture = picture;
  // The uncut rect is kept; DrawGradient cuts it again by the same sums, so its size matches the
  // picture's.
  call.Area = rect;
  call.Corners[0] = top;
  call.Corners[1] = bottom;
  SubmitCall(call);
  return true;
}

void DeviceFillShaded(const Rect& rect, const PackedColor corners[4]) {
  if (!device.Open) return;
  if (device.Trace) {
    DeviceCall call;
    call.What = DeviceCall::Shaded;
    call.Area = rect;
    std::copy(corners, corners + 4, call.Corners);
    Record(call);
  }
  HeldCall call;
  call.What = DeviceCall::Shaded;
  call.Area = rect;
  // The order is top left, top right, bottom left, bottom right, as DrawShaded reads them.
  std::copy(corners, corners + 4, call.Corners);
  SubmitCall(call);
}
