// Keys and pad buttons reaching the devices' key tables, and the window's
// events that let go of them.
#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/events.h"
#include "platform/system.h"
#include "test_support.h"

namespace {

// The devices' keys as the next read would get them, without reading.
DeviceKeyTables Peek() {
  // Looking takes nothing, so a test may call this several times in a row and get the same answer,
  // even for a tap still waiting to be read.
  DeviceKeyTables keys;
  PeekDeviceKeys(keys);
  return keys;
}

// Takes one read and drops the tables. A press stays visible until a read has had it, so the tests
// call this before they push a release and expect 0.
void Read() {
  DeviceKeyTables keys;
  ReadDeviceKeys(keys);
}

// Only queues the event: the key tables change at the next ProcessWindowEvents. The modifiers
// travel inside the event, so Alt+Enter needs no separate Alt press.
void PushKey(SDL_Scancode code, bool down, Uint16 mod = KMOD_NONE) {
  SDL_Event event{};
  event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  event.key.keysym.scancode = code;
  event.key.keysym.mod = mod;
  SDL_PushEvent(&event);
}

// Queues the event without any controller being attached, so the tests that use it need only SDL's
// event system.
void PushPadButton(int button, bool down) {
  SDL_Event event{};
  event.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
  event.cbutton.button = static_cast<Uint8>(button);
  SDL_PushEvent(&event);
}

void PushWindowEvent(Uint8 what) {
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.event = what;
  SDL_PushEvent(&event);
}

}  // namespace

TEST(Events, PadButtonsAndStickSetTheKeyCodes) {
  ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0);
  struct Case { int Button; uint8_t Code; };
  for (Case c : {Case{SDL_CONTROLLER_BUTTON_DPAD_UP, 0xC8}, Case{SDL_CONTROLLER_BUTTON_DPAD_DOWN, 0xD0},
                 Case{SDL_CONTROLLER_BUTTON_DPAD_LEFT, 0xCB}, Case{SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 0xCD},
                 Case{SDL_CONTROLLER_BUTTON_A, 0x39}, Case{SDL_CONTROLLER_BUTTON_B, 0x01},
                 Case{SDL_CONTROLLER_BUTTON_START, 0x1C}, Case{SDL_CONTROLLER_BUTTON_BACK, 0x19}}) {
    PushPadButton(c.Button, true);
    ProcessWindowEvents();
    // The same code is looked up in both tables: a pad's A shows as 0x39 in the pad's table and
    // must leave the keyboard's 0x39 at 0.
    EXPECT_EQ(Peek().Pad[c.Code], 128) << c.Button;
    EXPECT_EQ(Peek().Keyboard[c.Code], 0) << c.Button;
    // Without this read the press would still be owed to a reader, and the look after the release
    // would show 128.
    Read();
    PushPadButton(c.Button, false);
    ProcessWindowEvents();
    EXPECT_EQ(Peek().Pad[c.Code], 0) << c.Button;
  }

  SDL_Event axis{};
  axis.type = SDL_CONTROLLERAXISMOTION;
  axis.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
  // SDL's axes run from -32768 to 32767, so -30000 is a stick pushed almost fully left: 0xCB goes
  // down, and the opposite code 0xCD stays up.
  axis.caxis.value = -30000;
  SDL_PushEvent(&axis);
  ProcessWindowEvents();
  EXPECT_EQ(Peek().Pad[0xCB], 128);
  EXPECT_EQ(Peek().Pad[0xCD], 0);
  Read();
  axis.caxis.value = 0;
  SDL_PushEvent(&axis);
  ProcessWindowEvents();
  EXPECT_EQ(Peek().Pad[0xCB], 0);
  SDL_Quit();
}

TEST(Events, AltEnterTogglesAndIsNotEnterAndAPadDoesNotReleaseTheKeyboard) {
  ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0);
  // The handler captures nothing, so what it changes must have static storage.
  static int toggles = 0;
  SetFullscreenToggleHandler([] { ++toggles; });
  // Each step is pushed, processed and read on its own. The looks that follow therefore show
  // whether a key is held, not a tap waiting for its read.
  auto key = [](SDL_Scancode code, bool down, Uint16 mod) {
    PushKey(code, down, mod);
    ProcessWindowEvents();
    Read();
  };
  key(SDL_SCANCODE_RETURN, true, KMOD_LALT);
  EXPECT_EQ(toggles, 1);
  EXPECT_EQ(Peek().Keyboard[0x1C], 0);
  // Enter is let go before it is pressed again without Alt, so the second press is a new one and
  // counts as plain Enter.
  key(SDL_SCANCODE_RETURN, false, KMOD_LALT);
  key(SDL_SCANCODE_RETURN, true, KMOD_NONE);
  EXPECT_EQ(Peek().Keyboard[0x1C], 128);
  key(SDL_SCANCODE_RETURN, false, KMOD_NONE);
  EXPECT_EQ(Peek().Keyboard[0x1C], 0);

  key(SDL_SCANCODE_SPACE, true, KMOD_NONE);
  // Space and the pad's A share code 0x39. The pad's whole tap happens while Space is held, and
  // its release must clear the pad's table only.
  PushPadButton(SDL_CONTROLLER_BUTTON_A, true);
  PushPadButton(SDL_CONTROLLER_BUTTON_A, false);
  ProcessWindowEvents();
  Read();
  EXPECT_EQ(Peek().Keyboard[0x39], 128);
  EXPECT_EQ(Peek().Pad[0x39], 0);
  key(SDL_SCANCODE_SPACE, false, KMOD_NONE);
  EXPECT_EQ(Peek().Keyboard[0x39], 0);
  SetFullscreenToggleHandler(nullptr);
  SDL_Quit();
}

TEST(Events, ATapShorterThanAFrameIsStillSeenOnce) {
  ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0);
  for (bool pad : {false, true}) {
    if (pad) {
      PushPadButton(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true);
      PushPadButton(SDL_CONTROLLER_BUTTON_DPAD_DOWN, false);
    } else {
      PushKey(SDL_SCANCODE_DOWN, true);
      PushKey(SDL_SCANCODE_DOWN, false);
    }
    // Press and release are both in the queue before this one call, so the final state is up and
    // only a remembered tap can give the 128 below.
    ProcessWindowEvents();
    DeviceKeyTables keys;
    ReadDeviceKeys(keys);
    EXPECT_EQ((pad ? keys.Pad : keys.Keyboard)[0xD0], 128) << pad;  // the next read sees the press ...
    ReadDeviceKeys(keys);
    EXPECT_EQ((pad ? keys.Pad : keys.Keyboard)[0xD0], 0) << pad;  // ... and the one after it the release
  }
  SDL_Quit();
}

TEST(Events, ATapWhileNoKeysAreReadIsForgottenAfterATenthOfASecond) {
  // Enter tapped during the logo must not choose a menu row afterwards. The
  // tenth of a second is the game's: the virtual clock under the harness.
  ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0);
  // With the virtual clock on, Sleep moves the game's time by the exact amount, so the limit can
  // be tested to the millisecond.
  ConfigureSystem(MakeTempFolder("platform-tap"), 16, true);
  PushKey(SDL_SCANCODE_RETURN, true);
  PushKey(SDL_SCANCODE_RETURN, false);
  ProcessWindowEvents();
  EXPECT_EQ(Peek().Keyboard[0x1C], 128);
  // The looks do not use up the tap, so only time can end it. At 100 ms it is still there, and one
  // millisecond more, 101 in all, drops it at the next ProcessWindowEvents.
  Sleep(100);
  ProcessWindowEvents();
  EXPECT_EQ(Peek().Keyboard[0x1C], 128);
  Sleep(1);
  ProcessWindowEvents();
  EXPECT_EQ(Peek().Keyboard[0x1C], 0);
  ConfigureSystem("", 0, false);
  SDL_Quit();
}

TEST(Events, LeavingTheWindowLetsGoOfKeysThenTellsTheGame) {
  ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0);
  static int away = 0;
  static uint8_t leftHeld = 0;
  // The handler looks at the table while it runs, which proves the order: Left must already be up
  // when the game is told.
  SetWindowAwayHandler([] {
    ++away;
    leftHeld = Peek().Keyboard[0xCB];
  });
  for (Uint8 what : {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_HIDDEN}) {
    away = 0;
    PushKey(SDL_SCANCODE_LEFT, true);
    ProcessWindowEvents();
    Read();
    // Starts from the wrong answer, so the 0 expected below can only come from the handler having
    // run.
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

TEST(Events, APadButtonIsNoticed) {
  ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0);
  // The flag is a global that an earlier test may have set, so it is cleared before the press.
  PadButtonPressed = false;
  PushPadButton(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, true);  // bound to nothing
  ProcessWindowEvents();
  EXPECT_TRUE(PadButtonPressed);
  PushPadButton(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, false);
  ProcessWindowEvents();
  SDL_Quit();
}

// A controller plugged in while the game runs (SDL's virtual one, which
// goes through the same joystick and controller layers as a real pad on
// every system) is opened; its buttons and stick reach the pad's keys, and
// unplugging it lets go of what it held.
TEST(Events, APluggedInControllerIsOpenedAndUnpluggingItLetsGo) {
  ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
  ProcessWindowEvents();
  SDL_VirtualJoystickDesc pad{};
  pad.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  pad.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  pad.naxes = SDL_CONTROLLER_AXIS_MAX;
  pad.nbuttons = SDL_CONTROLLER_BUTTON_MAX;  // button i is the controller's button i
  pad.name = "plugged-in pad";
  int index = SDL_JoystickAttachVirtualEx(&pad);
  ASSERT_GE(index, 0) << SDL_GetError();
  // The index is only a place in the list of devices, while the instance number stays with this
  // pad as long as it is attached, so the lookups below use the number.
  SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(index);
  ProcessWindowEvents();
  ASSERT_NE(SDL_GameControllerFromInstanceID(id), nullptr) << "the plugged-in pad was not opened";
  SDL_Joystick* joystick = SDL_JoystickFromInstanceID(id);
  SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, 1);
  SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, -30000);
  ProcessWindowEvents();
  EXPECT_EQ(Peek().Pad[0x39], 128);
  EXPECT_EQ(Peek().Pad[0xCB], 128);
  EXPECT_EQ(Peek().Keyboard[0x39], 0);
  // Takes the presses first, so that the pad's keys are plainly held when it is unplugged and no
  // unread tap can keep them at 128.
  Read();
  SDL_JoystickDetachVirtual(index);
  ProcessWindowEvents();
  EXPECT_EQ(Peek().Pad[0x39], 0);
  EXPECT_EQ(Peek().Pad[0xCB], 0);
  SDL_Quit();
}
