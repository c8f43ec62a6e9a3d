// The key table of a pass: every source in one table, one table a pass
// however often it is read, and the harness's script and recording.
#include <SDL.h>
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "core/loop.h"
#include "input/keyboard.h"
#include "input/keytable.h"
#include "platform/events.h"
#include "platform/system.h"
#include "test_support.h"

namespace {

// The event only joins SDL's queue. The key table can change only after ProcessWindowEvents has
// taken it out and ReadKeyboard has built a new table.
void PushKey(SDL_Scancode code, bool down) {
  SDL_Event event{};
  event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  event.key.keysym.scancode = code;
  SDL_PushEvent(&event);
}

void PushPadButton(SDL_GameControllerButton button, bool down) {
  SDL_Event event{};
  event.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
  event.cbutton.button = static_cast<Uint8>(button);
  SDL_PushEvent(&event);
}

// Lets go of every device key and reads twice, so that no tap is left.
void ReleaseDevices(const std::vector<SDL_Scancode>& keys, const std::vector<SDL_GameControllerButton>& buttons) {
  for (SDL_Scancode key : keys) PushKey(key, false);
  for (SDL_GameControllerButton button : buttons) PushPadButton(button, false);
  ProcessWindowEvents();
  // A key pressed and released between two reads still counts as down for one pass. The first
  // round uses up such a tap and the second builds a table without it. EndKeyPass must close each
  // round, or the next read would return the same table.
  for (int i = 0; i < 2; ++i) {
    ReadKeyboard();
    EndKeyPass();
  }
}

// Codes come out in ascending order, so the expected lists in the tests must be written in
// scan-code order: W, P, Return, Up, Down.
std::vector<uint8_t> DownCodes(const uint8_t keys[256]) {
  std::vector<uint8_t> down;
  for (int code = 0; code < 256; ++code)
    if (keys[code] == 128) down.push_back(static_cast<uint8_t>(code));
  return down;
}

class KeyTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0);
    ResetInput();
    // Scripts and recordings play from pass 1, so 0 keeps them idle until a test moves the number
    // on.
    PassNumber = 0;
  }
  void TearDown() override {
    // This runs even when an assertion ends a test early, so no recording stays open for the next
    // test.
    StopKeyRecording();
    ResetInput();
    PassNumber = 0;
    SDL_Quit();
  }
};

}  // namespace

// A binding adds its target and keeps the key's own code, so W bound to Up sets both. Only
// keyboard keys trigger bindings; the same code coming from the harness or the pad sets itself
// alone.
TEST_F(KeyTableTest, EverySourceSetsItsKeysInTheOneTable) {
  struct Case {
    const char* what;
    std::vector<SDL_Scancode> keyboard;
    std::vector<SDL_GameControllerButton> pad;
    std::vector<uint8_t> held;  // by the harness
    std::vector<std::pair<uint8_t, uint8_t>> bindings;
    std::vector<uint8_t> taps;
    std::vector<uint8_t> down;
  } cases[] = {
      {"a key", {SDL_SCANCODE_W}, {}, {}, {}, {}, {DIK_W}},
      {"a pad button", {}, {SDL_CONTROLLER_BUTTON_A}, {}, {}, {}, {DIK_SPACE}},
      {"the harness", {}, {}, {DIK_RETURN}, {}, {}, {DIK_RETURN}},
      {"a game's tap", {}, {}, {}, {}, {DIK_P}, {DIK_P}},
      {"a bound key sets both codes", {SDL_SCANCODE_W}, {}, {}, {{DIK_W, DIK_UP}}, {}, {DIK_W, DIK_UP}},
      {"two keys bound to one code", {SDL_SCANCODE_S}, {}, {}, {{DIK_W, DIK_UP}, {DIK_S, DIK_UP}}, {}, {DIK_S, DIK_UP}},
      {"a binding waits for its key", {SDL_SCANCODE_S}, {}, {}, {{DIK_W, DIK_UP}}, {}, {DIK_S}},
      {"bindings follow the keyboard, not the harness", {}, {}, {DIK_W}, {{DIK_W, DIK_UP}}, {}, {DIK_W}},
      {"bindings follow the keyboard, not the pad",
       {}, {SDL_CONTROLLER_BUTTON_A}, {}, {{DIK_SPACE, DIK_UP}}, {}, {DIK_SPACE}},
      {"all at once",
       {SDL_SCANCODE_W},
       {SDL_CONTROLLER_BUTTON_DPAD_DOWN},
       {DIK_RETURN},
       {{DIK_W, DIK_UP}},
       {DIK_P},
       {DIK_W, DIK_P, DIK_RETURN, DIK_UP, DIK_DOWN}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (SDL_Scancode key : c.keyboard) PushKey(key, true);
    for (SDL_GameControllerButton button : c.pad) PushPadButton(button, true);
    // The queued events must be taken in before ReadKeyboard, as the table is built once for the
    // pass.
    ProcessWindowEvents();
    for (uint8_t key : c.held) HoldKey(key, true);
    for (auto [physical, code] : c.bindings) ASSERT_TRUE(BindKey(physical, code));
    for (uint8_t key : c.taps) TapKey(key);
    ReadKeyboard();
    EXPECT_EQ(DownCodes(KeyState), c.down);
    EndKeyPass();
    // Ending the pass makes the current table the previous one, which later code can compare with
    // to find new presses.
    EXPECT_EQ(DownCodes(PrevKeyState), c.down);
    for (uint8_t key : c.held) HoldKey(key, false);
    ReleaseDevices(c.keyboard, c.pad);
    EXPECT_EQ(DownCodes(KeyState), std::vector<uint8_t>{}) << "a tap is seen by one pass only";
    // Bindings outlast a pass, so without this W would still set Up in later rows.
    ClearKeyBindings();
  }
  // Code 0 is refused on either side of a binding.
  EXPECT_FALSE(BindKey(0, DIK_UP));
  EXPECT_FALSE(BindKey(DIK_W, 0));
}

TEST_F(KeyTableTest, APassReadsOneTableAndALookTakesNothing) {
  // Space tapped between two reads: a look does not take it from the read.
  PushKey(SDL_SCANCODE_SPACE, true);
  // Both events arrive before any read, so Space is already up again. Only the remembered tap can
  // make it show.
  PushKey(SDL_SCANCODE_SPACE, false);
  ProcessWindowEvents();
  EXPECT_TRUE(KeyDownNow(DIK_SPACE));
  EXPECT_FALSE(KeyDownNow(DIK_RETURN));
  ReadKeyboard();
  EXPECT_EQ(KeyState[DIK_SPACE], 128);
  // Whatever happens later in the pass, a second reader (the name entry
  // before the key handler) sees the same table.
  PushKey(SDL_SCANCODE_A, true);
  ProcessWindowEvents();
  // A is already down by now, but the pass has its table, so this read leaves it as it was. A
  // shows up after EndKeyPass.
  ReadKeyboard();
  EXPECT_EQ(DownCodes(KeyState), std::vector<uint8_t>{DIK_SPACE});
  EndKeyPass();
  ReadKeyboard();
  // The tap of Space has had its one pass and is gone, while A is still held.
  EXPECT_EQ(DownCodes(KeyState), std::vector<uint8_t>{DIK_A});
  EXPECT_EQ(DownCodes(PrevKeyState), std::vector<uint8_t>{DIK_SPACE});
  EndKeyPass();
  ReleaseDevices({SDL_SCANCODE_A}, {});
}

TEST_F(KeyTableTest, TheScriptPlaysFromPassOneAndTheRecordingReplaysIt) {
  std::string file = MakeTempFolder("keytable-record") + "session.keys";
  ASSERT_TRUE(StartKeyRecording(file));
  // Each entry gives a pass, a key and whether it goes down. The Escape entry for pass 0 never
  // plays, and the loop ends before pass 5, so Space stays down at the end.
  SetKeyScript({{0, DIK_ESCAPE, true}, {1, DIK_RETURN, true}, {3, DIK_RETURN, false}, {3, DIK_SPACE, true},
                {5, DIK_SPACE, false}});
  PassNumber = 0;  // a start-up frame: no script, no recording
  ReadKeyboard();
  EXPECT_EQ(DownCodes(KeyState), std::vector<uint8_t>{});
  EndKeyPass();
  // A key already down when recording begins must be written as a press in pass 1, or a replay
  // would miss it.
  HoldKey(DIK_LEFT, true);  // held from before the first pass
  for (PassNumber = 1; PassNumber <= 4; ++PassNumber) {
    // A tap lasts one pass, so it is recorded as down in pass 2 and up in pass 3.
    if (PassNumber == 2) TapKey(DIK_P);
    if (PassNumber == 4) HoldKey(DIK_LEFT, false);
    ReadKeyboard();
    ReadKeyboard();  // a second reader changes nothing, nor is it recorded twice
    EndKeyPass();
  }
  EXPECT_EQ(DownCodes(KeyState), std::vector<uint8_t>{DIK_SPACE});
  StopKeyRecording();
  // Only changes are written, in scan-code order within a pass. Pass 3 therefore lists 0x19 and
  // 0x1C going up before 0x39 going down, whatever their source.
  EXPECT_EQ(ReadFile(file),
            "# Skyrattler DX key recording: replay with --keys FILE and the same --seed and --virtual-clock\n"
            "1 0x1C down\n"
            "1 0xCB down\n"
            "2 0x19 down\n"
            "3 0x19 up\n"
            "3 0x1C up\n"
            "3 0x39 down\n"
            "4 0xCB up\n");
  // The folders on the path are not created, so the file cannot be opened and the call returns
  // false.
  EXPECT_FALSE(StartKeyRecording(MakeTempFolder("keytable-none") + "no/such/folder/session.keys"));
}

// The pad's Back held for a second presses F1 once, timed by the device's
// clock: building the tables reads none of the game's clock, which a
// replay records and a verifier, without a pad, could not hand back.
TEST_F(KeyTableTest, BackHeldASecondPressesF1OnceWithoutReadingTheGamesClock) {
  static int gameReadings;
  gameReadings = 0;
  ConfigureSystem("", 100, true);
  SetClockTap([](uint32_t reading) { return ++gameReadings, reading; });
  PushPadButton(SDL_CONTROLLER_BUTTON_BACK, true);
  ProcessWindowEvents();
  int pressed = 0;
  for (int pass = 1; pass <= 20; ++pass) {
    ReadKeyboard();
    pressed += KeyState[DIK_F1] == 128;
    EndKeyPass();
    AdvanceVirtualClock();
  }
  SetClockTap(nullptr);
  ReleaseDevices({}, {SDL_CONTROLLER_BUTTON_BACK});
  ConfigureSystem("", 0, false);
  EXPECT_EQ(pressed, 1);
  EXPECT_EQ(gameReadings, 0);
}
