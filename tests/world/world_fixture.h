// A fresh modern game for the world tests: every module as a new game
// resets it, a plain level, and a draw recorder to look at what a routine
// drew.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/loop.h"
#include "core/state.h"
#include "forces/crates.h"
#include "forces/soldiers.h"
#include "forces/tanks.h"
#include "graphics/textures.h"
#include "program/startup.h"
#include "screens/newgame.h"
#include "sound/sound.h"
#include "world/bombs.h"
#include "world/chopper.h"
#include "world/level.h"

class WorldTest : public ::testing::Test {
 protected:
  std::vector<DrawRecord> drawn;

  void SetUp() override {
    FillColorConstants();
    AudioAvailable = false;
    SoundEnabled = VoiceEnabled = true;
    Screen = ScreenModern;
    ResetGameModules();
    FrameToggle = false;
    Gravity = 0.5;
    CheatInvulnerable = false;
    // What a new game keeps from the last one, and a plain level of its
    // own rather than a drawn one.
    ChopperFacing = 0;
    ChopperFrameY = 0;
    ScrollX = 0;
    CloudDrift = 0;
    LevelTheme = 0;
    LevelAdjectiveIndex = LevelNounIndex = 0;
    BombCooldown = 0;
    SetDrawRecorder(&drawn);
  }

  void TearDown() override { SetDrawRecorder(nullptr); }

  // A chopper in steady flight at the given place.
  void Fly(int16_t x, int16_t y) {
    ChopperFlying = true;
    ChopperX = x;
    ChopperY = y;
  }

  std::vector<DrawRecord> Drawn(DrawRecord::Kind kind, const std::string& name = "") const {
    std::vector<DrawRecord> out;
    for (const DrawRecord& r : drawn)
      if (r.What == kind && (name.empty() || r.Name == name)) out.push_back(r);
    return out;
  }
};
