// Tiny pictures written by the graphics tests: 24-bit BMPs like the game's
// art and an uncompressed PNG for the console background.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Pixels are packed A8R8G8B8, row after row from the top.
std::string MakeBmp(int width, int height, const std::vector<uint32_t>& pixels);
std::string MakePng(int width, int height, const std::vector<uint32_t>& pixels);

// A headless display over a fresh folder that holds a console.png.
std::string OpenHeadlessDisplay(const std::string& folderName);
void CloseHeadlessDisplay();

// The back buffer as drawn so far (before the gamma ramp).
uint32_t BackBufferPixel(int x, int y);
