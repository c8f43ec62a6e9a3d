// The "DRIVERINFO" console report: what the renderer can do, under the
// labels the game has always used for its display device.
#include "graphics/driverinfo.h"

#include <climits>

#include "core/conventions.h"
#include "graphics/render_device.h"
#include "log/log.h"
#include "platform/numbers.h"

namespace {

// Every value written is a whole number, so single and double precision
// give the same text.
std::string FloatText(float value) { return ShortestNumberText(value); }

void Line(const std::string& text) { WriteConsole(text, 1); }

}  // namespace

void WriteVideoDriverInfo() {
  try {
    DeviceCaps caps = DeviceCapabilities();
    bool open = RenderDeviceOpen();
    Line("");
    Line("Video Adapter Technical Information:");
    if (open) Line(caps.Hardware ? "Device Type: D3DDEVTYPE_HAL" : "Device Type: D3DDEVTYPE_SW");
    // The renderer draws lit, pre-transformed quads with one texture and
    // no shaders, lights, clip planes or volume textures.
    int32_t maxTexture = std::max(caps.MaxTextureWidth, caps.MaxTextureHeight);
    Line("MaxActiveLights = 0");
    Line("MaxAnsiotropy = 1");
    Line("MaxPixelShaderValue = " + FloatText(0.0f));
    Line("MaxPointSize = " + FloatText(1.0f));
    Line("MaxPrimitiveCount = " + NumberText(INT_MAX / 3));
    Line("MaxSimultaneousTextures = 1");
    Line("MaxStreams = 1");
    Line("MaxStreamsStrite = 20");
    Line("MaxTextureAspectRatio = " + NumberText(maxTexture));
    Line("MaxTextureBlendStages = 1");
    Line("MaxTextureHeight = " + NumberText(caps.MaxTextureHeight));
    Line("MaxTextureWidth = " + NumberText(caps.MaxTextureWidth));
    Line("MaxTextureRepeat = 1");
    Line("MaxUserClipPlanes = 0");
    Line("MaxVertexBlendMatrices = 0");
    Line("MaxVertexBlendMatrixIndex = 0");
    Line("MaxVertexIndex = " + NumberText(INT_MAX));
    Line("MaxVertexShaderConst = 0");
    Line("MaxVertexW = " + FloatText(1.0f));
    Line("MaxVolumeExtent = 0");
    Line("");
  } catch (...) {
    ReportError("modD3D.WriteVideoDriverInfo()");
  }
}
