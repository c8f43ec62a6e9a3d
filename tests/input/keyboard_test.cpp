// Typed text for the console and the name entry: one character per key
// press, shifted by either Shift or a held Caps Lock, in scan-code order.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "input/keyboard.h"
#include "log/log.h"
#include "test_support.h"

namespace {

using Frame = std::vector<uint8_t>;  // the keys down in one call

// Plays each frame as one call and returns the text left at the end. Latches are global, so they
// are cleared first to keep the cases apart. The key array is new for each frame, so a key not
// listed is seen as up and its latch is let go.
std::string Type(std::string text, const std::vector<Frame>& frames) {
  std::fill(std::begin(KeyLatch), std::end(KeyLatch), false);
  for (const Frame& frame : frames) {
    uint8_t keys[256] = {};
    for (uint8_t code : frame) keys[code] = 128;
    std::string returned = DI_KB_GetStringInput(keys, text);
    // The text is changed in place and also returned; both must agree.
    EXPECT_EQ(returned, text);
  }
  return text;
}

TEST(StringInput, KeyPressesBecomeText) {
  struct Case {
    const char* what;
    std::string start;
    std::vector<Frame> frames;
    std::string typed;
  } cases[] = {
      {"held key types once", "", {{DIK_A}, {DIK_A}, {DIK_A}}, "a"},
      {"types again after being seen up", "", {{DIK_A}, {}, {DIK_A}}, "aa"},
      {"shift in the same frame", "", {{DIK_LSHIFT, DIK_A}, {DIK_RSHIFT, DIK_B}}, "AB"},
      {"caps lock only while held", "", {{DIK_CAPITAL, DIK_A}, {DIK_B}}, "Ab"},
      {"scan-code order, not press order", "", {{DIK_S, DIK_A, DIK_Q, DIK_1}}, "1qas"},
      {"enter stops the scan", "ab", {{DIK_RETURN, DIK_A}}, "ab\r\n"},
      {"keys above enter wait for the next call", "ab", {{DIK_RETURN, DIK_A}, {DIK_RETURN, DIK_A}}, "ab\r\na"},
      {"keys below enter type first", "", {{DIK_Q, DIK_RETURN}}, "q\r\n"},
      {"enter on an empty text", "", {{DIK_RETURN}}, "\r\n"},
      {"space on an empty text", "", {{DIK_SPACE}}, ""},
      {"unlatched space types once text exists", "", {{DIK_SPACE}, {DIK_SPACE, DIK_A}}, "a "},
      {"backspace on an empty text", "", {{DIK_BACK}}, ""},
      {"unlatched backspace acts once text exists", "", {{DIK_BACK}, {DIK_BACK, DIK_A}, {DIK_BACK, DIK_A}}, ""},
      {"held backspace removes one", "abc", {{DIK_BACK}, {DIK_BACK}}, "ab"},
      {"backspace pressed twice", "abc", {{DIK_BACK}, {}, {DIK_BACK}}, "a"},
      {"shift and apostrophe", "", {{DIK_LSHIFT, DIK_APOSTROPHE}}, "\""},
      {"colon key", "", {{DIK_COLON}, {}, {DIK_COLON, DIK_LSHIFT}}, ";:"},
      {"semicolon key types nothing", "", {{DIK_SEMICOLON}, {DIK_SEMICOLON, DIK_LSHIFT}}, ""},
      {"keypad and arrows type nothing", "", {{0x47, 0x4F, 0x52, DIK_UP, DIK_LEFT, DIK_ESCAPE, DIK_GRAVE}}, ""},
  };
  // Two cases traced: with Enter and A held, the first call stops at Enter before it reaches A, so
  // A is not latched; in the second Enter is latched, the scan goes on and A types. Backspace on
  // an empty text does not latch, and it is scanned before A, so it finds the text still empty in
  // the second frame and removes the "a" only in the third.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Type(c.start, c.frames), c.typed);
  }
}

TEST(StringInput, WholeCharacterTable) {
  // The codes are listed out of order on purpose of the check below: 0x92 stands before 0x0C here,
  // yet its semicolon comes out last.
  Frame all = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26,
               0x32, 0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D,
               0x15, 0x2C, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B,
               0x33, 0x34, 0x92, 0x0C, 0x0D, 0x1A, 0x1B, 0x28, 0x2B, 0x35};
  // All at once, so they come out in scan-code order.
  EXPECT_EQ(Type("", {all}), "1234567890-=qwertyuiop[]asdfghjkl'\\zxcvbnm,./;");
  Frame shifted = all;
  // Right Shift has a higher scan code than nearly all of these keys, yet every one comes out
  // shifted: Shift is read for the whole call, not when the scan reaches it.
  shifted.push_back(DIK_RSHIFT);
  EXPECT_EQ(Type("", {shifted}), "!@#$%^&*()_+QWERTYUIOP{}ASDFGHJKL\"|ZXCVBNM<>?:");
}

// Only 128 is down and only 0 lets a latch go.
TEST(StringInput, OnlyExactKeyValuesCount) {
  std::fill(std::begin(KeyLatch), std::end(KeyLatch), false);
  uint8_t keys[256] = {};
  std::string text;
  // The high bit is set, but the value is not exactly 128, so nothing is typed.
  keys[DIK_A] = 0x81;
  DI_KB_GetStringInput(keys, text);
  EXPECT_EQ(text, "");
  keys[DIK_A] = 128;
  DI_KB_GetStringInput(keys, text);
  // A value of 1 is neither down nor up: the latch from the call before holds, so the next 128
  // adds no second "a".
  keys[DIK_A] = 1;
  DI_KB_GetStringInput(keys, text);
  keys[DIK_A] = 128;
  DI_KB_GetStringInput(keys, text);
  EXPECT_EQ(text, "a");
  EXPECT_TRUE(KeyLatch[DIK_A]);
}

// A key latched while nobody was typing stays latched until a call sees it up.
TEST(StringInput, LatchOutlivesTheCall) {
  std::fill(std::begin(KeyLatch), std::end(KeyLatch), false);
  uint8_t keys[256] = {};
  keys[DIK_Z] = 128;
  std::string text;
  DI_KB_GetStringInput(keys, text);
  // A different string, with Z still down: the latch belongs to the key and not to the text, so no
  // "z" is added after the "x".
  std::string later = "x";
  DI_KB_GetStringInput(keys, later);
  EXPECT_EQ(later, "x");
}

TEST(Keyboard, InitLogsTheDevices) {
  std::string folder = MakeTempFolder("keyboard");
  AppFolder = folder;
  InitDirectInput();
  // The whole file is compared, so the folder must be fresh and the order of the three lines
  // counts.
  EXPECT_EQ(ReadFile(folder + "debug.txt"),
            "DirectInput (Keyboard) Acquired\r\nDirectInput (Mouse) Acquired\r\nDirectInput Initalized\r\n");
  // The folder is a global, so it is emptied again to keep later tests from inheriting this one.
  AppFolder.clear();
}

}  // namespace
