// The display: brings the back buffer up and presents each frame.
#include "graphics/display.h"

void SetDisplayOptions(const DisplayOptions&) {}
void Initalize_D3D(int32_t, int16_t, int16_t, int32_t) {}
void PrepareFrame() {}
void RenderFrame() {}
void RestoreDevice() {}
void ClearBackBuffer() {}
void ShutdownFramework() {}
void ReleaseD3D() {}
bool DisplayReady() { return false; }
bool SavePresentedFrame(const std::string&) { return false; }
void SetFramePresentedHook(void (*)()) {}
