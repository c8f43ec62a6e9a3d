// The help-and-settings screen: F1 (the controller's Guide button, or Back
// held) opens it over whatever is shown, pausing a running game as P does
// and leaving it paused. Four pages: the controls, the display, the sound
// and the player's own keys; every change is saved at once.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

inline bool HelpOpen = false;

enum HelpPageId : int16_t { HelpControls, HelpDisplay, HelpSound, HelpRemap, HelpPageCount };

// F1: opens the screen, or closes it.
void HelpKey();
// The keys while the screen is open; the game's own bindings are passed
// over then, so nothing underneath moves.
void HelpKeys();
void DrawHelpScreen();

// Row 0 is the page's tab; the rest are the page's own, Close the last.
int16_t HelpCursor();
int16_t HelpRowCount();
// The row under a point of the picture, -1 for none.
int16_t HelpRowAt(int32_t x, int32_t y);

// A row of a page: its text and what Enter or Right (+1), Left (-1) and
// Delete (0) do to it.
struct HelpRow {
  std::string Text;
  std::function<void(int)> Change;
};
std::vector<HelpRow> DisplayRows();
std::vector<HelpRow> SoundRows();
std::vector<HelpRow> RemapRows();
// The remapping page waits for a key or button for this action, -1 when not.
inline int16_t HelpCapturing = -1;
// The key or controller button pressed while waiting becomes a binding.
void CaptureBinding();
// The controls page's table and the player's own keys.
void DrawControlsPage();
// A change made on the screen goes into the settings file at once.
void SaveHelpChange();
