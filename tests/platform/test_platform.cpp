// The platform services the game relies on: wildcard listing, the virtual
// clock, the seeded random source, and keys and pad buttons reaching the
// key table.
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "platform/events.h"
#include "platform/random.h"
#include "platform/system.h"
#include "test_support.h"

// Drives the platform layer with made-up input and checks what the game would read back. The key
// tests push SDL events, let ProcessWindowEvents turn them into DeviceKeys entries of 128 or 0,
// and call KeyboardWasRead to mark one read by the game; a press not yet read outlives its own
// release. The clock and random tests switch to virtual time first, so results depend on the seed
// and on counted ticks. Tests that start SDL or call ConfigureSystem undo it at the end, since
// that state is shared by the whole process.
TEST(Files, ListingMatchesWildcardsWithoutCaseAndSorted) {
  std::string folder = MakeTempFolder("platform-list");
  for (const char* name : {"b.bmp", "A.BMP", "c.bmp.txt", "pack.srm", "x.wav"}) WriteFile(folder + name, "x");
  std::filesystem::create_directory(folder + "dir.bmp");
  EXPECT_EQ(ListFiles(folder, "*.bmp"), (std::vector<std::string>{"A.BMP", "b.bmp"}));
  EXPECT_EQ(ListFiles(folder, "*.srm"), (std::vector<std::string>{"pack.srm"}));
  EXPECT_TRUE(ListFiles(folder, "*.ico").empty());
  EXPECT_TRUE(MatchesWildcard("logo.mp3", "*.mp3"));
  EXPECT_TRUE(MatchesWildcard("a.b.c", "a*c"));
  EXPECT_TRUE(MatchesWildcard("ab", "a?"));
  EXPECT_FALSE(MatchesWildcard("a.mp3x", "*.mp3"));
  EXPECT_FALSE(MatchesWildcard("", "?"));
}

TEST(Clock, VirtualClockAdvancesPerFrameAndPause) {
  ConfigureSystem(MakeTempFolder("platform-clock"), 16, true);
  EXPECT_EQ(GetTickCount(), 0u);
  AdvanceVirtualClock();
  AdvanceVirtualClock();
  Sleep(1000);
  EXPECT_EQ(GetTickCount(), 1032u);
  ConfigureSystem("", 0, false);
}

TEST(Random, SeededRunsRepeatAndStayInRange) {
  ConfigureSystem(MakeTempFolder("platform-random"), 16, true);
  std::vector<float> first, second;
  for (std::vector<float>* run : {&first, &second}) {
    SetRandomSeed(99);
    // Randomize takes the clock reading into account beside the seed, so the runs agree only
    // because the clock stands still between them.
    Randomize();
    for (int i = 0; i < 1000; ++i) run->push_back(Rnd());
  }
  EXPECT_EQ(first, second);
  for (float r : first) {
    EXPECT_GE(r, 0.0f);
    EXPECT_LT(r, 1.0f);
  }
  // Reseeding at another clock reading gives another sequence.
  AdvanceVirtualClock();
  SetRandomSeed(99);
  Randomize();
  EXPECT_NE(Rnd(), first[0]);
  ConfigureSystem("", 0, false);
}

// Every press is read once before its release is pushed, otherwise the release would be held back
// and the second check would still find 128.
TEST(Events, PadButtonsAndStickSetTheKeyCodes) {
  ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0);
  struct Case { int Button; uint8_t Code; };
  for (Case c : {Case{SDL_CONTROLLER_BUTTON_DPAD_UP, 0xC8}, Case{SDL_CONTROLLER_BUTTON_DPAD_DOWN, 0xD0},
                 Case{SDL_CONTROLLER_BUTTON_DPAD_LEFT, 0xCB}, Case{SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 0xCD},
                 Case{SDL_CONTROLLER_BUTTON_A, 0x39}, Case{SDL_CONTROLLER_BUTTON_B, 0x01},
                 Case{SDL_CONTROLLER_BUTTON_START, 0x1C}, Case{SDL_CONTROLLER_BUTTON_BACK, 0x19}}) {
    SDL_Event event{};
    event.type = SDL_CONTROLLERBUTTONDOWN;
    event.cbutton.button = static_cast<Uint8>(c.Button);
    SDL_PushEvent(&event);
    ProcessWindowEvents();
    EXPECT_EQ(DeviceKeys[c.Code], 128) << c.Button;
    KeyboardWasRead();
    // SDL_PushEvent copies the event, so the same struct can be altered for the release.
    event.type = SDL_CONTROLLERBUTTONUP;
    SDL_PushEvent(&event);
    ProcessWindowEvents();
    EXPECT_EQ(DeviceKeys[c.Code], 0) << c.Button;
  }

  SDL_Event axis{};
  axis.type = SDL_CONTROLLERAXISMOTION;
  axis.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
  // Far to the left on a scale of -32768 to 32767, so it counts as the left key; the 0 below is
  // the stick at rest and lets go of it.
  axis.caxis.value = -30000;
  SDL_PushEvent(&axis);
  ProcessWindowEvents();
  EXPECT_EQ(DeviceKeys[0xCB], 128);
  EXPECT_EQ(DeviceKeys[0xCD], 0);
  KeyboardWasRead();
  axis.caxis.value = 0;
  SDL_PushEvent(&axis);
  ProcessWindowEvents();
  EXPECT_EQ(DeviceKeys[0xCB], 0);
  SDL_Quit();
}

TEST(Events, AltEnterTogglesAndIsNotEnterAndAPadDoesNotReleaseTheKeyboard) {
  ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0);
  static int toggles = 0;
  SetFullscreenToggleHandler([] { ++toggles; });
  auto key = [](SDL_Scancode code, bool down, Uint16 mod) {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.keysym.scancode = code;
    event.key.keysym.mod = mod;
    SDL_PushEvent(&event);
    ProcessWindowEvents();
    KeyboardWasRead();
  };
  key(SDL_SCANCODE_RETURN, true, KMOD_LALT);
  EXPECT_EQ(toggles, 1);
  // With Alt held the press goes to the toggle alone and leaves the code for Enter unset.
  EXPECT_EQ(DeviceKeys[0x1C], 0);
  key(SDL_SCANCODE_RETURN, false, KMOD_LALT);
  key(SDL_SCANCODE_RETURN, true, KMOD_NONE);
  EXPECT_EQ(DeviceKeys[0x1C], 128);
  key(SDL_SCANCODE_RETURN, false, KMOD_NONE);
  EXPECT_EQ(DeviceKeys[0x1C], 0);

  // Space and pad button A share code 0x39. The button's press and release pass while Space is
  // down, and the code must stay at 128 until Space itself comes up.
  key(SDL_SCANCODE_SPACE, true, KMOD_NONE);
  SDL_Event pad{};
  pad.type = SDL_CONTROLLERBUTTONDOWN;
  pad.cbutton.button = SDL_CONTROLLER_BUTTON_A;
  SDL_PushEvent(&pad);
  pad.type = SDL_CONTROLLERBUTTONUP;
  SDL_PushEvent(&pad);
  ProcessWindowEvents();
  KeyboardWasRead();
  EXPECT_EQ(DeviceKeys[0x39], 128);
  key(SDL_SCANCODE_SPACE, false, KMOD_NONE);
  EXPECT_EQ(DeviceKeys[0x39], 0);
  SetFullscreenToggleHandler(nullptr);
  SDL_Quit();
}

TEST(Random, ReseedsInOneMillisecondStillDrawIndependently) {
  // A new game reseeds before the theme, the adjective and the noun, all at
  // the same clock reading: every theme must still meet every word.
  ConfigureSystem(MakeTempFolder("platform-reseed"), 16, true);
  std::set<int> names;
  for (uint64_t seed = 1; seed <= 600; ++seed) {
    SetRandomSeed(seed);
    Randomize();
    int theme = static_cast<int>(Rnd() * 2);
    Randomize();
    int adjective = static_cast<int>(Rnd() * 4);
    Randomize();
    int noun = static_cast<int>(Rnd() * 5);
    // Each index is below 10, so the sum is unique: theme 1, adjective 3 and noun 4 give 134.
    names.insert(theme * 100 + adjective * 10 + noun);
  }
  // 2 * 4 * 5 = 40 combinations, about 15 seeds for each. If every Randomize restarted the same
  // sequence, all three picks would come from one value and only 8 combinations could appear.
  EXPECT_EQ(names.size(), 40u);
  ConfigureSystem("", 0, false);
}

// Press and release arrive in one pass. The release must wait for KeyboardWasRead, or a game that
// reads the table once per frame would miss the tap.
TEST(Events, ATapShorterThanAFrameIsStillSeenOnce) {
  ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0);
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.keysym.scancode = SDL_SCANCODE_DOWN;
  SDL_PushEvent(&event);
  event.type = SDL_KEYUP;
  SDL_PushEvent(&event);
  ProcessWindowEvents();
  EXPECT_EQ(DeviceKeys[0xD0], 128);  // the next read sees the press ...
  KeyboardWasRead();
  EXPECT_EQ(DeviceKeys[0xD0], 0);  // ... and the one after it the release
  SDL_Quit();
}

TEST(Events, ATapWhileNoKeysAreReadIsForgotten) {
  // Enter tapped during the logo must not choose a menu row afterwards.
  ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0);
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.keysym.scancode = SDL_SCANCODE_RETURN;
  SDL_PushEvent(&event);
  event.type = SDL_KEYUP;
  SDL_PushEvent(&event);
  ProcessWindowEvents();
  EXPECT_EQ(DeviceKeys[0x1C], 128);
  // No KeyboardWasRead happens here; once the wait is over, the next pass drops the unread press
  // by itself.
  SDL_Delay(150);
  ProcessWindowEvents();
  EXPECT_EQ(DeviceKeys[0x1C], 0);
  SDL_Quit();
}

namespace {

// Queues only, so a test can gather several changes into one ProcessWindowEvents pass.
void PushKey(SDL_Scancode code, bool down) {
  SDL_Event event{};
  event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  event.key.keysym.scancode = code;
  SDL_PushEvent(&event);
}

void PushWindowEvent(Uint8 what) {
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.event = what;
  SDL_PushEvent(&event);
}

}  // namespace

TEST(Events, BoundKeysSetTheirCodeBesideTheirOwn) {
  ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0);
  ASSERT_TRUE(BindKey(0x11, 0xC8));  // W also climbs
  ASSERT_TRUE(BindKey(0x48, 0xC8));  // and so does keypad 8
  ASSERT_TRUE(BindKey(0x1F, 0xD0));  // S also dives
  EXPECT_FALSE(BindKey(0, 0xC8));
  PushKey(SDL_SCANCODE_W, true);
  ProcessWindowEvents();
  KeyboardWasRead();
  EXPECT_EQ(DeviceKeys[0xC8], 128);
  EXPECT_EQ(DeviceKeys[0x11], 128);  // W itself still types and counts
  EXPECT_EQ(DeviceKeys[0xD0], 0);
  // Letting go of one of two keys held for the same code keeps it down.
  PushKey(SDL_SCANCODE_KP_8, true);
  // W goes up while keypad 8 is down: 0xC8 still has a holder, 0x11 has none.
  PushKey(SDL_SCANCODE_W, false);
  ProcessWindowEvents();
  KeyboardWasRead();
  EXPECT_EQ(DeviceKeys[0xC8], 128);
  EXPECT_EQ(DeviceKeys[0x11], 0);
  PushKey(SDL_SCANCODE_KP_8, false);
  ProcessWindowEvents();
  KeyboardWasRead();
  EXPECT_EQ(DeviceKeys[0xC8], 0);
  // The arrow itself is never let go of by a bound key.
  PushKey(SDL_SCANCODE_UP, true);
  PushKey(SDL_SCANCODE_W, true);
  PushKey(SDL_SCANCODE_W, false);
  ProcessWindowEvents();
  KeyboardWasRead();
  EXPECT_EQ(DeviceKeys[0xC8], 128);
  PushKey(SDL_SCANCODE_UP, false);
  PushKey(SDL_SCANCODE_S, true);
  ProcessWindowEvents();
  KeyboardWasRead();
  EXPECT_EQ(DeviceKeys[0xC8], 0);
  EXPECT_EQ(DeviceKeys[0xD0], 128);
  ClearKeyBindings();  // a binding gone lets go of what it held
  EXPECT_EQ(DeviceKeys[0xD0], 0);
  // S is still down, so only the bound code was cleared and its own stays set.
  EXPECT_EQ(DeviceKeys[0x1F], 128);
  PushKey(SDL_SCANCODE_S, false);
  ProcessWindowEvents();
  KeyboardWasRead();
  SDL_Quit();
}

// The handler copies the left key's entry when it is called, which shows the order: keys are
// cleared first, then the game is told.
TEST(Events, LeavingTheWindowLetsGoOfKeysThenTellsTheGame) {
  ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0);
  static int away = 0;
  static uint8_t leftHeld = 0;
  SetWindowAwayHandler([] {
    ++away;
    leftHeld = DeviceKeys[0xCB];
  });
  for (Uint8 what : {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_HIDDEN}) {
    away = 0;
    PushKey(SDL_SCANCODE_LEFT, true);
    ProcessWindowEvents();
    KeyboardWasRead();
    // Set to 128 so that a later 0 can only have been written by the handler.
    leftHeld = 128;
    PushWindowEvent(what);
    ProcessWindowEvents();
    EXPECT_EQ(away, 1) << int(what);
    EXPECT_EQ(leftHeld, 0) << int(what);
  }
  away = 0;
  for (Uint8 what : {SDL_WINDOWEVENT_FOCUS_GAINED, SDL_WINDOWEVENT_RESTORED, SDL_WINDOWEVENT_MOVED})
    PushWindowEvent(what);
  ProcessWindowEvents();
  EXPECT_EQ(away, 0);
  SetWindowAwayHandler(nullptr);
  SDL_Quit();
}

TEST(Events, ATappedKeyIsSeenOnceAndAPadButtonIsNoticed) {
  ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0);
  // This press waits for a read, unlike a tap from the keyboard, which is dropped after the same
  // 150 ms.
  TapKey(0x19);
  EXPECT_EQ(DeviceKeys[0x19], 128);
  SDL_Delay(150);  // a late pass still sees it
  ProcessWindowEvents();
  EXPECT_EQ(DeviceKeys[0x19], 128);
  KeyboardWasRead();
  EXPECT_EQ(DeviceKeys[0x19], 0);
  // A key already held gives no second press.
  PushKey(SDL_SCANCODE_P, true);
  ProcessWindowEvents();
  KeyboardWasRead();
  // P is held under the same code 0x19, so the read after this tap must not clear the entry.
  TapKey(0x19);
  KeyboardWasRead();
  EXPECT_EQ(DeviceKeys[0x19], 128);
  PushKey(SDL_SCANCODE_P, false);
  ProcessWindowEvents();
  KeyboardWasRead();
  EXPECT_EQ(DeviceKeys[0x19], 0);

  // Cleared first, as the flag may still be set by button presses in earlier tests.
  PadButtonPressed = false;
  SDL_Event pad{};
  pad.type = SDL_CONTROLLERBUTTONDOWN;
  pad.cbutton.button = SDL_CONTROLLER_BUTTON_RIGHTSHOULDER;  // bound to nothing
  SDL_PushEvent(&pad);
  ProcessWindowEvents();
  EXPECT_TRUE(PadButtonPressed);
  SDL_Quit();
}
