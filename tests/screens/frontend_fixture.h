// Shared set-up of the front-end tests: a fresh program folder for the log,
// menus, packs and console in their start-up state, and a draw recorder.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/loop.h"
#include "core/state.h"
#include "graphics/textures.h"
#include "input/keyboard.h"
#include "log/log.h"
#include "program/startup.h"
#include "screens/console.h"
#include "screens/frontend.h"
#include "screens/newgame.h"
#include "sound/sound.h"
#include "test_support.h"
#include "world/bombs.h"
#include "world/missions.h"

// The front end keeps its state in globals, so SetUp resets what these tests touch, and some tests
// call it again for each table row. A new global that a test changes has to be reset here too, or
// its value leaks into the tests that run later.
class FrontEndTest : public ::testing::Test {
 protected:
  // Filled through the recorder while a test draws. SetUp does not empty it, so a test that
  // compares several frames clears it between them.
  std::vector<DrawRecord> Drawn;

  void SetUp() override {
    AppFolder = MakeTempFolder("frontend");
    for (std::string& line : ConsoleLines) line.clear();
    InOptionsMenu = InStyleMenu = InPackMenu = false;
    MenuCursor = 0;
    MenuMusicStarted = false;
    AboutPictureAlt = false;
    SetPacks(0);
    PackIndex = 0;
    PackName = PackAuthor = PackComments = "";
    PackCompleted = 0;
    Screen = ScreenFrontEnd;
    QuitRequested = false;
    GameStyle = 0;
    Difficulty = 1;
    SoundEnabled = VoiceEnabled = true;
    // No audio device is needed: SoundStartCount still counts the sounds started with this off.
    AudioAvailable = false;
    ConsoleOpen = ConsoleClosing = false;
    ConsoleInput = "";
    ConsoleBackPos = ConsoleTextPos = 0;
    CheatsUnlocked = CheatInvulnerable = CheatBounce = CheatClassicPhysics = CheatUpgradeCratesOnly = false;
    Gravity = 0.5;
    for (BombRec& bomb : Bombs) bomb.Size = 32;
    // Current keys, previous keys and latches are cleared together, so a key held in one test is
    // not taken for held or released in the next.
    std::memset(KeyState, 0, sizeof KeyState);
    std::memset(PrevKeyState, 0, sizeof PrevKeyState);
    for (bool& latch : KeyLatch) latch = false;
    FillColorConstants();
    SetDrawRecorder(&Drawn);
  }

  // The recorder holds a pointer to a member of this object. Without this call, later drawing
  // would write into a vector that no longer exists.
  void TearDown() override { SetDrawRecorder(nullptr); }

  // Names only, as the start-up scan would have stored them.
  static void SetPacks(int count) {
    // All names are cleared first, so going from 255 packs to 1 leaves no old names behind the new
    // count.
    for (std::string& name : PackFiles) name.clear();
    for (int i = 0; i < count; ++i) PackFiles[i] = "pack" + std::to_string(i) + ".srm";
    PackCount = static_cast<int16_t>(count);
  }

  // The newest history lines: each message followed by its blank lines,
  // then the always-empty line 60.
  using Messages = std::vector<std::pair<std::string, int>>;
  // {{"a", 2}, {"b", 1}} becomes "a", "", "b", "": the count includes the text itself, and the
  // last entry stands for the empty line at the end of the history.
  static std::vector<std::string> Expected(const Messages& messages) {
    std::vector<std::string> lines;
    for (const auto& [text, count] : messages) {
      lines.push_back(text);
      for (int i = 1; i < count; ++i) lines.push_back("");
    }
    lines.push_back("");
    return lines;
  }

  static std::vector<std::string> Newest(size_t count) {
    // The history has entries 0 to 60, so a count of 3 returns 58, 59 and 60. The count must not
    // be above 61.
    return std::vector<std::string>(ConsoleLines + 61 - count, ConsoleLines + 61);
  }

  std::vector<std::string> TextsDrawn() const {
    std::vector<std::string> texts;
    for (const DrawRecord& record : Drawn)
      if (record.What == DrawRecord::Text) texts.push_back(record.Name);
    return texts;
  }

  // Returns the first match. The pointer goes into Drawn, so it holds only until Drawn is cleared
  // or something more is drawn.
  const DrawRecord* FindText(const std::string& text) const {
    for (const DrawRecord& record : Drawn)
      if (record.What == DrawRecord::Text && record.Name == text) return &record;
    return nullptr;
  }

  // Where a text was drawn, (-1, -1) when it was not.
  std::pair<int32_t, int32_t> TextSpot(const std::string& text) const {
    const DrawRecord* record = FindText(text);
    return record ? std::make_pair(record->X, record->Y) : std::make_pair(-1, -1);
  }

  // Sprites are found by texture name. Null means that the sprite was not drawn, which several
  // tests check for.
  const DrawRecord* FindSprite(const std::string& name) const {
    for (const DrawRecord& record : Drawn)
      if (record.What == DrawRecord::Sprite && record.Name == name) return &record;
    return nullptr;
  }
};

// A pack file image: three length-prefixed texts and the completed mark.
inline std::string PackBytes(const std::string& name, const std::string& author, const std::string& comments,
                      int16_t completed) {
  // Four records of 128 bytes: three texts, then the completed mark at 3 * 128 = 384. Unused bytes
  // stay zero.
  std::string bytes(512, '\0');
  auto text = [&](size_t record, const std::string& value) {
    // The length goes first, low byte before high byte, which leaves 126 bytes for the text. A
    // longer value would run into the next record.
    bytes[record * 128] = static_cast<char>(value.size() & 0xFF);
    bytes[record * 128 + 1] = static_cast<char>(value.size() >> 8);
    bytes.replace(record * 128 + 2, value.size(), value);
  };
  text(0, name);
  text(1, author);
  text(2, comments);
  // The mark is a signed 16-bit number, low byte first: 1 is stored as 01 00, and -1 as FF FF.
  bytes[384] = static_cast<char>(completed & 0xFF);
  bytes[385] = static_cast<char>((completed >> 8) & 0xFF);
  return bytes;
}

// History lines as the log and console expect them for a run of messages.
#define EXPECT_HISTORY(...)                                                  \
  do {                                                                       \
    std::vector<std::string> expected_ = Expected({__VA_ARGS__});            \
    EXPECT_EQ(Newest(expected_.size()), expected_);                          \
  } while (0)
// For a list held in a variable. The argument is evaluated twice, so it should have no side
// effects.
#define EXPECT_HISTORY_OF(messages) EXPECT_EQ(Newest(Expected(messages).size()), Expected(messages))
