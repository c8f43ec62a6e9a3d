// Text entry reads the keyboard's own keys: a binding or a pad button acts
// only where its target key acts, and never types.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/loop.h"
#include "input/keyboard.h"
#include "input/keytable.h"
#include "platform/events.h"

namespace {

void Push(const SDL_Event& event) {
  // SDL_PushEvent takes a pointer to a non-const event, hence the copy. SDL stores its own copy in
  // the queue, so a local one is enough.
  SDL_Event copy = event;
  SDL_PushEvent(&copy);
}

void Key(SDL_Scancode code, bool down) {
  SDL_Event event{};
  event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  event.key.keysym.scancode = code;
  Push(event);
}

void Pad(SDL_GameControllerButton button, bool down) {
  SDL_Event event{};
  event.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
  event.cbutton.button = static_cast<Uint8>(button);
  Push(event);
}

struct Source {
  std::vector<SDL_Scancode> Keys;
  std::vector<SDL_GameControllerButton> Buttons;
};

// One pass with the given keys and buttons held: the table it builds and
// the text it types, then everything let go again.
std::string TypeOnePass(const Source& held, bool typing, uint8_t table[256]) {
  // Set before the read, because text entry decides which bound and pad keys get into the table.
  SetTextEntry(typing);
  for (SDL_Scancode key : held.Keys) Key(key, true);
  for (SDL_GameControllerButton button : held.Buttons) Pad(button, true);
  ProcessWindowEvents();
  ReadKeyboard();
  // The table is copied now, as the release passes below overwrite KeyState.
  std::memcpy(table, KeyState, 256);
  std::string text;
  if (typing) DI_KB_GetStringInput(KeyState, text);
  EndKeyPass();
  for (SDL_Scancode key : held.Keys) Key(key, false);
  for (SDL_GameControllerButton button : held.Buttons) Pad(button, false);
  ProcessWindowEvents();
  // These passes feed the same text, so a key that typed late or twice would spoil the result.
  // They also let the latches see the keys up, so the next row starts with none held.
  for (int i = 0; i < 2; ++i) {
    ReadKeyboard();
    if (typing) DI_KB_GetStringInput(KeyState, text);
    EndKeyPass();
  }
  return text;
}

class TypingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0);
    ResetInput();
    PassNumber = 0;
  }
  void TearDown() override {
    ResetInput();
    SDL_Quit();
  }
};

}  // namespace

// While typing, a binding or pad button that leads to a character key is held back: F5 does not
// set Y, and pad A does not set Space. One that leads to an arrow or Return still acts, so F6
// moves down and pad Start ends the name with "\r\n". In play they all act.
TEST_F(TypingTest, BindingsAndPadButtonsNeverTypeAndActOnlyWhereTheirKeysAct) {
  struct Case {
    const char* What;
    Source Held;
    bool Typing;
    std::string Typed;
    std::vector<uint8_t> Down, Up;
  } cases[] = {
      {"bound S in play", {{SDL_SCANCODE_S}, {}}, false, "", {DIK_S, DIK_DOWN}, {}},
      {"bound S while typing", {{SDL_SCANCODE_S}, {}}, true, "s", {DIK_S}, {DIK_DOWN}},
      {"F5 bound to a letter, typing", {{SDL_SCANCODE_F5}, {}}, true, "", {}, {DIK_Y}},
      {"F5 bound to a letter, in play", {{SDL_SCANCODE_F5}, {}}, false, "", {DIK_Y}, {}},
      {"F6 bound to Down, typing", {{SDL_SCANCODE_F6}, {}}, true, "", {DIK_DOWN}, {}},
      {"pad Back in play", {{}, {SDL_CONTROLLER_BUTTON_BACK}}, false, "", {DIK_P}, {}},
      {"pad Back while typing", {{}, {SDL_CONTROLLER_BUTTON_BACK}}, true, "", {}, {DIK_P}},
      {"pad A while typing", {{SDL_SCANCODE_X}, {SDL_CONTROLLER_BUTTON_A}}, true, "x", {DIK_X}, {DIK_SPACE}},
      {"pad Start confirms a name", {{}, {SDL_CONTROLLER_BUTTON_START}}, true, "\r\n", {DIK_RETURN}, {}},
      {"pad arrows still move", {{}, {SDL_CONTROLLER_BUTTON_DPAD_UP}}, true, "", {DIK_UP}, {}},
      {"the keyboard's P types", {{SDL_SCANCODE_P}, {}}, true, "p", {DIK_P}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    // Each row starts from cleared input, so the three bindings have to be made again.
    ResetInput();
    ASSERT_TRUE(BindKey(DIK_S, DIK_DOWN));
    ASSERT_TRUE(BindKey(0x3F /* F5 */, DIK_Y));
    ASSERT_TRUE(BindKey(0x40 /* F6 */, DIK_DOWN));
    uint8_t table[256];
    EXPECT_EQ(TypeOnePass(c.Held, c.Typing, table), c.Typed);
    // Only the listed codes are checked: Down must be set and Up must be clear. Other codes in the
    // table are not looked at.
    for (uint8_t code : c.Down) EXPECT_EQ(table[code], 128) << int(code);
    for (uint8_t code : c.Up) EXPECT_EQ(table[code], 0) << int(code);
  }
}

// The harness's hand is the keyboard of a scripted run: it types.
TEST_F(TypingTest, TheHarnessTypesAsTheKeyboardDoes) {
  SetTextEntry(true);
  // A key held this way counts as a keyboard key, so it types even in text entry, where a pad
  // button for a letter would be held back.
  HoldKey(DIK_S, true);
  ReadKeyboard();
  std::string text;
  DI_KB_GetStringInput(KeyState, text);
  EndKeyPass();
  EXPECT_EQ(text, "s");
}
