// The menus between games and the about screen: the title panel, the four
// menu pages with their tilted-bomb cursor, and the keys that drive them.
#include "screens/frontend.h"

#include <string>

#include "core/conventions.h"
#include "core/loop.h"
#include "core/state.h"
#include "graphics/fonts.h"
#include "graphics/textures.h"
#include "log/log.h"
#include "platform/random.h"
#include "screens/console.h"
#include "screens/newgame.h"
#include "sound/sound.h"
#include "world/level.h"
#include "world/missions.h"

namespace {

// Draws the menu pages and the about screen, and turns Up, Down and Enter into changes of shared
// flags. The current page is not stored: CurrentPage works it out from three flags, and drawing,
// cursor movement and Enter all branch on its answer. MenuCursor is a row number, so the rows a
// page draws, its skip rules, its Enter cases and MenuRowShown must agree on the same numbers.
// Enter changes state and leaves the drawing of it to a later pass.
enum class Page { Main, Style, Packs, Options };

// The options page wins over everything; the pack chooser lives inside the
// style page's flag.
Page CurrentPage() {
  if (InOptionsMenu) return Page::Options;
  // InPackMenu counts only while InStyleMenu is set too, so OpenPackChooser sets both, and leaving
  // the chooser clears only InPackMenu.
  if (InStyleMenu) return InPackMenu ? Page::Packs : Page::Style;
  return Page::Main;
}

// Rows are 25 apart starting at y 200, so row 4 stands at 300. DrawMenuCursor uses the same
// spacing from 196; change both together or the bomb no longer lines up with the text.
void DrawRow(int16_t row, const std::string& text) {
  DrawText(FontArialBlack12, text, 250, static_cast<int16_t>(200 + 25 * row), ColorWhite);
}

void DrawWhite(Font font, const std::string& text, int16_t x, int16_t y) {
  DrawText(font, text, x, y, ColorWhite);
}

// Shared by the menus and the about screen: backdrop, blue panel, title.
void DrawTitlePanel() {
  DrawBackground();
  DrawGradientRect(64, 64, 512, 352, 0.0f, 0.0f, 0.5f, 0.85f);
  DrawWhite(FontArialBlack32, "SKYRATTLER", 155, 86);
  DrawText(FontArialBlack28, "DX", 455, 110, ColorRed);
}

void DrawMenuCursor() {
  // A cursor outside rows 0 to 8 draws no bomb.
  if (MenuCursor < 0 || MenuCursor > 8) return;
  DrawSprite(215, 196 + 25 * MenuCursor, 32, 32, "bomb", 0, 0, false, 1.0f,
             static_cast<float>(-(3.14 / 4)), 1.0f, 1.0f, 1.0f);
}

std::string EnabledText(const std::string& label, bool on) {
  return label + (on ? " - Enabled" : " - Disabled");
}

void DrawOptionsPage() {
  // Must come before the name lookup, which has entries for 1 to 3 only. It also closes the cycle
  // of the options page: Enter on 3 makes 4, which becomes 1 here.
  if (Difficulty > 3 || Difficulty < 1) Difficulty = 1;
  static const char* const kDifficultyNames[] = {"Simple", "Challenging", "Insane"};
  DrawRow(0, EnabledText("Sound", SoundEnabled));
  DrawRow(1, EnabledText("Voice", VoiceEnabled));
  DrawRow(2, std::string("Difficulty - ") + kDifficultyNames[Difficulty - 1]);
  DrawRow(4, "Main Menu");
}

void DrawMainPage() {
  // The flag keeps later passes from starting the music over, as this page is drawn anew each
  // pass. Once the flag is cleared, the next drawing of the main page restarts the title sound
  // from a stop.
  if (!MenuMusicStarted) {
    StopSound(SoundTitle);
    PlaySound(SoundTitle);
    MenuMusicStarted = true;
  }
  DrawRow(0, "Modern Mode");
  DrawRow(1, "Classic Mode");
  DrawRow(2, "Options");
  DrawRow(3, "About");
  DrawRow(4, "Exit");
}

void DrawStylePage() {
  DrawRow(0, "Arcade Style");
  DrawRow(1, "Mission Style");
  DrawRow(3, "Main Menu");
}

// Strips spaces only, so tabs and line ends stay; a text of nothing but spaces gives "".
std::string TrimSpaces(const std::string& text) {
  size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string ShownPackFile() {
  // An index outside 0 to 255 gives an empty name instead of a read outside the list.
  return PackIndex >= 0 && PackIndex <= 255 ? PackFiles[PackIndex] : "";
}

void DrawPackDetails() {
  DrawWhite(FontArialBlack12, "Make Your Selection", 230, 150);
  if (PackCompleted == 1) DrawSprite(230, 172, 16, 16, "missstar", 0, 0, false, 1.0f, 0.0f, 1.0f, 1.0f, 1.0f);
  DrawWhite(FontTerminal9, "Mission Pack: ", 250, 175);
  DrawWhite(FontTerminal9, PackName + " (" + ShownPackFile() + ")", 265, 190);
  // An author of nothing but spaces counts as missing, and the heading goes with it. The trimmed
  // copy serves the test only; the text is drawn as it stands. The comments below follow the same
  // rule.
  if (!TrimSpaces(PackAuthor).empty()) {
    DrawWhite(FontTerminal9, "Author: ", 250, 210);
    DrawWhite(FontTerminal9, PackAuthor, 265, 225);
  }
  if (!TrimSpaces(PackComments).empty()) {
    DrawWhite(FontTerminal9, "Comments: ", 250, 240);
    DrawWhite(FontTerminal9, PackComments, 265, 255);
  }
}

void DrawPackPage() {
  DrawPackDetails();
  DrawRow(3, "Play");
  if (PackIndex > 0) DrawRow(4, "Previous");
  if (NextPackExists()) DrawRow(5, "Next");
  DrawRow(7, "Previous Menu");
  // Moves the cursor off "Next" when the last pack is shown. RunFrontEnd has already drawn the
  // bomb by now, so the new row shows from the next pass.
  if (!NextPackExists() && MenuCursor == 5) MenuCursor = 7;
}

// The slot after the shown pack holds no name (the chooser's skip rules test
// this literally, without the range check of NextPackExists).
bool NextSlotEmpty() {
  return PackIndex >= 0 && PackIndex < 255 && PackFiles[PackIndex + 1].empty();
}

void StartModernMode() {
  // The new game is set up before the style is known; the style page later only picks the style
  // and the screen. With no packs there is nothing to choose, so style 0 starts at once.
  NewGame();
  if (PackCount == 0) {
    GameStyle = 0;
    Screen = ScreenModern;
  } else {
    InStyleMenu = true;
    MenuCursor = 0;
  }
}

void EnterAboutScreen() {
  Randomize();
  // A coin toss: 0.7 doubles to 1.4 and floors to 1, 0.3 floors to 0. It is made on entry, not
  // while drawing, so the picture stays the same for the whole visit.
  AboutPictureAlt = IntFloor(Rnd() * 2.0) == 1;
  Screen = ScreenAbout;
}

void EnterMainMenu() {
  switch (MenuCursor) {
    case 0: StartModernMode(); break;
    case 1: NewGame(); Screen = ScreenClassic; break;
    case 2: InOptionsMenu = true; MenuCursor = 0; break;
    case 3: EnterAboutScreen(); break;
    case 4: QuitRequested = true; break;
    default: break;
  }
}

void EnterOptions() {
  switch (MenuCursor) {
    case 0: SoundEnabled = !SoundEnabled; break;
    case 1: VoiceEnabled = !VoiceEnabled; break;
    // The next drawing of the page turns 4 back into 1.
    case 2: Difficulty = static_cast<int16_t>(Difficulty + 1); break;
    case 4: InOptionsMenu = false; MenuCursor = 0; break;
    default: break;
  }
}

void OpenPackChooser() {
  InPackMenu = true;
  InStyleMenu = true;
  InOptionsMenu = false;
  PackIndex = 0;
  // Each change of PackIndex in these menus is followed by LoadPackInfo; keep that pair and its
  // order. The cursor then goes to row 3, "Play", the first row of the chooser.
  LoadPackInfo();
  MenuCursor = 3;
}

void EnterStyleMenu() {
  switch (MenuCursor) {
    // The set-up was already made by "Modern Mode".
    case 0: GameStyle = 0; Screen = ScreenModern; break;
    case 1: OpenPackChooser(); break;
    case 3: InStyleMenu = false; InOptionsMenu = false; MenuCursor = 0; break;
    default: break;
  }
}

// The chooser only browses: "Play" starts nothing.
void EnterPackChooser() {
  switch (MenuCursor) {
    case 4:
      if (PackIndex > 0) PackIndex = static_cast<int16_t>(PackIndex - 1);
      LoadPackInfo();
      // Back to "Play", which is drawn for every pack, while "Previous" and "Next" can vanish once
      // the index has changed.
      MenuCursor = 3;
      break;
    case 5:
      if (NextPackExists()) PackIndex = static_cast<int16_t>(PackIndex + 1);
      LoadPackInfo();
      MenuCursor = 3;
      break;
    case 7:
      InPackMenu = false;
      InStyleMenu = true;
      InOptionsMenu = false;
      MenuCursor = 0;
      break;
    default: break;
  }
}

// Checks no range: the cursor may land on a gap or outside the page, and the caller must put it
// right at once by the rules of the current page.
void MoveCursor(int16_t delta) { MenuCursor = static_cast<int16_t>(MenuCursor + delta); }

}  // namespace

void RunFrontEnd() {
  // The panel comes first because it brings the backdrop; the bomb and the rows are drawn over it.
  DrawTitlePanel();
  DrawMenuCursor();
  switch (CurrentPage()) {
    case Page::Options: DrawOptionsPage(); break;
    case Page::Main: DrawMainPage(); break;
    case Page::Style: DrawStylePage(); break;
    case Page::Packs: DrawPackPage(); break;
  }
  DrawWhite(FontArialBlack8, kVersionText, 550, 396);
}

void RunAboutScreen() {
  DrawTitlePanel();
  DrawSprite(96, 155, 256, 128, AboutPictureAlt ? "crewshot" : "crewshot2", 0, 0, false, 1.0f, 0.0f,
             1.0f, 1.0f, 1.0f);
  DrawWhite(FontArialBlack8, "Programming - Sprocket", 100, 270);
  DrawWhite(FontArialBlack8, "Graphics and Sound - Mudlark", 100, 285);
  DrawWhite(FontArialBlack8, "Thanks To:", 100, 315);
  DrawWhite(FontArialBlack8, "Wingnut, Hatch, Skids and Buzzcut", 110, 330);
  DrawWhite(FontArialBlack8, "Dipstick, Tailwheel and Flapjack", 112, 345);
  DrawWhite(FontArialBlack8, "Rudder, Pinwheel and Old Cowl", 114, 360);

  DrawWhite(FontArialBlack8, std::string("Version ") + kVersionText, 356, 185);
  DrawWhite(FontArialBlack8, "Tinroof Hangar 2026", 356, 200);
  DrawWhite(FontArialBlack8, kMakerWebsite, 356, 215);
  static const char* const kHistory[8] = {
      "Skyrattler began as a lunch toy",
      "on the hangar's old computer:",
      "one chopper, one bomb, a field.",
      "The crew kept adding soldiers,",
      "tanks and crates until lunch",
      "ran long. DX is that toy grown",
      "up, with the old game tucked in",
      "as Classic Mode. Fly low!",
  };
  for (int16_t i = 0; i < 8; ++i) DrawWhite(FontArialBlack8, kHistory[i], 356, static_cast<int16_t>(245 + 15 * i));
  DrawWhite(FontArialBlack8, "Press Enter to Return to the Main Menu", 205, 396);
}

void FrontEndUp() {
  MoveCursor(-1);
  switch (CurrentPage()) {
    case Page::Options:
      // Row 3 is a gap on this page, so going up from 4 lands on 2. From 0 the cursor becomes -1
      // and wraps to 4.
      if (MenuCursor == 3) MenuCursor = 2;
      if (MenuCursor < 0) MenuCursor = 4;
      break;
    case Page::Packs:
      // The order matters, as each rule can hand its result to the next. With a single pack, going
      // up from 7 gives 6, then 5, then 4 because there is no next pack, and 3 because there is no
      // previous one. From 3 the cursor becomes 2 and wraps to 7.
      if (MenuCursor < 3) MenuCursor = 7;
      if (MenuCursor == 6) MenuCursor = 5;
      if (NextSlotEmpty() && MenuCursor == 5) MenuCursor = 4;
      if (PackIndex == 0 && MenuCursor == 4) MenuCursor = 3;
      break;
    case Page::Style:
      if (MenuCursor == 2) MenuCursor = 1;
      if (MenuCursor < 0) MenuCursor = 3;
      break;
    case Page::Main:
      if (MenuCursor < 0) MenuCursor = 4;
      break;
  }
}

void FrontEndDown() {
  MoveCursor(1);
  switch (CurrentPage()) {
    case Page::Options:
      if (MenuCursor == 3) MenuCursor = 4;
      if (MenuCursor > 4) MenuCursor = 0;
      break;
    case Page::Packs:
      // These rules chain upwards. With a single pack, going down from 3 gives 4, then 5 as there
      // is no previous pack, then 7 as there is no next one; swapping those two tests would leave
      // the cursor on the missing "Next". From 7 it becomes 8 and wraps to 3.
      if (MenuCursor == 6) MenuCursor = 7;
      if (PackIndex == 0 && MenuCursor == 4) MenuCursor = 5;
      if (NextSlotEmpty() && MenuCursor == 5) MenuCursor = 7;
      if (MenuCursor > 7) MenuCursor = 3;
      break;
    case Page::Style:
      if (MenuCursor == 2) MenuCursor = 3;
      if (MenuCursor > 3) MenuCursor = 0;
      break;
    case Page::Main:
      if (MenuCursor > 4) MenuCursor = 0;
      break;
  }
}

void FrontEndEnter() {
  // While the console is open, Enter belongs to its command line.
  if (ConsoleOpen) return;
  switch (CurrentPage()) {
    case Page::Options: EnterOptions(); break;
    case Page::Main: EnterMainMenu(); break;
    case Page::Style: EnterStyleMenu(); break;
    case Page::Packs: EnterPackChooser(); break;
  }
}

void AboutEnter() {
  // The page flags are left alone: the about screen is entered from the main page, so they still
  // lead back there.
  MenuCursor = 0;
  Screen = ScreenFrontEnd;
}

bool MenuRowShown(int16_t row) {
  switch (CurrentPage()) {
    case Page::Main: return row >= 0 && row <= 4;
    case Page::Options: return row == 0 || row == 1 || row == 2 || row == 4;
    case Page::Style: return row == 0 || row == 1 || row == 3;
    case Page::Packs:
      // Rows 4 and 5 repeat the conditions DrawPackPage draws them by; change them in both places.
      return row == 3 || row == 7 || (row == 4 && PackIndex > 0) || (row == 5 && NextPackExists());
  }
  return false;
}
