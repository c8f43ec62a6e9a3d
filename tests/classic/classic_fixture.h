// A clean classic game for every test: all slots free, the chopper at its
// start, no pause or cheats, and every drawing call recorded.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "classic/classic.h"
#include "core/loop.h"
#include "core/state.h"
#include "graphics/fonts.h"
#include "graphics/textures.h"
#include "program/startup.h"
#include "screens/classicflow.h"
#include "screens/newgame.h"
#include "sound/sound.h"

class ClassicTest : public ::testing::Test {
 protected:
  // The three faces the classic screens write with, so the recorder names them.
  static void SetUpTestSuite() {
    if (!FontTerminal9) FontTerminal9 = CreateFont("Terminal", 9, false, false, false, false);
    if (!FontTerminal32) FontTerminal32 = CreateFont("Terminal", 32, false, false, false, false);
    if (!FontArialBlack8) FontArialBlack8 = CreateFont("Arial Black", 8, false, false, false, false);
  }
  void SetUp() override {
    FillColorConstants();
    ResetGameModules();
    ClassicChopperFrameY = 0;
    ClassicScreen = ClassicGameScreen;
    ClassicBackRed = ClassicBackGreen = ClassicBackBlue = 0;
    Screen = ScreenClassic;
    CheatsUnlocked = false;
    CheatClassicPhysics = false;
    Gravity = 0.5;
    SoundEnabled = true;
    AnimTick = FlashTick = LastAnimTick = LastFlashTick = 0;
    LoopIndex = 0;
    SetDrawRecorder(&Drawn);
  }
  void TearDown() override { SetDrawRecorder(nullptr); }

  // The names (texture or text) drawn so far, in order.
  std::vector<std::string> DrawnNames() const {
    std::vector<std::string> names;
    for (const DrawRecord& record : Drawn) names.push_back(record.Name);
    return names;
  }
  const DrawRecord* FindDrawn(const std::string& name) const {
    for (const DrawRecord& record : Drawn)
      if (record.Name == name) return &record;
    return nullptr;
  }

  std::vector<DrawRecord> Drawn;
};
