// The frame cycle as the game knows it: every pass ends in RenderFrame
// (key handling, the console, the present), and the framework is shut down
// in its fixed order at the end of the run.
#pragma once

void RenderFrame();
void ShutdownFramework();

// Called by RenderFrame right after the frame is presented (so the picture
// is still there to be saved); the shell uses it to know that a pass was
// presented (screenshots, the virtual clock).
void SetFramePresentedHook(void (*hook)());
