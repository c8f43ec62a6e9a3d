// A fresh modern game for the world tests: the state a new game leaves,
// set directly, and a draw recorder to look at what a routine drew.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/state.h"
#include "forces/crates.h"
#include "forces/soldiers.h"
#include "forces/tanks.h"
#include "graphics/textures.h"
#include "shell/shell.h"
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
    Paused = false;
    GameOver = false;
    FrameToggle = false;
    Gravity = 0.5;
    Ammo = MaxAmmo = 100;
    Fuel = MaxFuel = 50;
    Score = 0;
    SoldiersMissed = 0;
    BombsDropped = BombsOnTarget = 0;
    GetReadySoundPlayed = false;
    CheatInvulnerable = false;
    ChopperX = 1231;
    ChopperY = 384;
    ChopperVelX = ChopperVelY = 0;
    ChopperFlying = false;
    ChopperFacing = 0;
    ChopperFrameY = 0;
    ScrollX = 0;
    CloudDrift = 0;
    LevelTheme = 0;
    MakeLevelName();
    BombTexture = "bomb";
    BombCooldown = 0;
    for (BombRec& bomb : Bombs) bomb = BombRec{};
    for (BlastRec& blast : Blasts) blast = BlastRec{};
    for (SoldierRec& soldier : Soldiers) soldier.Active = false;
    for (TankRec& tank : Tanks) tank.Active = false;
    for (CrateRec& crate : Crates) crate.Active = false;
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
