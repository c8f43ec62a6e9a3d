// A clean modern-game state for the forces tests: empty slots, a new game's
// counters, a fixed random seed and a draw recorder.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include <vector>

#include "core/loop.h"
#include "core/state.h"
#include "forces/crates.h"
#include "forces/popups.h"
#include "forces/soldiers.h"
#include "forces/tanks.h"
#include "graphics/textures.h"
#include "platform/random.h"
#include "program/startup.h"
#include "screens/highscore.h"
#include "screens/modern.h"
#include "screens/newgame.h"
#include "world/bombs.h"
#include "world/chopper.h"
#include "world/level.h"

class ForcesTest : public ::testing::Test {
 protected:
  std::vector<DrawRecord> Drawn;

  // Some tests call this again for each case in a loop, so it must restore everything a case
  // changes, the recorded draws included.
  void SetUp() override {
    ResetGameModules();
    Difficulty = 1;
    GameStyle = 0;
    CheatBounce = CheatUpgradeCratesOnly = CheatInvulnerable = false;
    Gravity = 0.5;
    ScrollX = 0;
    FrameToggle = false;
    // Mid-strip and high up: out of every firing, label and pick-up range.
    ChopperY = 100;
    ChopperFlying = true;
    SoundEnabled = VoiceEnabled = true;
    SetRandomSeed(1);
    Randomize();
    Drawn.clear();
    SetDrawRecorder(&Drawn);
  }

  // The recorder points into this fixture object, so it is detached before the object is
  // destroyed.
  void TearDown() override { SetDrawRecorder(nullptr); }

  // Wipes the slot, then returns it for further changes. The live count rises even if the slot was
  // already active, so use each slot once per SetUp.
  static SoldierRec& PlaceSoldier(int slot, int16_t x, int16_t y = 416) {
    SoldierRec& s = Soldiers[slot];
    s = SoldierRec{};
    s.Active = true;
    s.X = x;
    s.Y = y;
    s.VelX = 2;
    LiveSoldiers++;
    return s;
  }

  static TankRec& PlaceTank(int slot, float x) {
    TankRec& t = Tanks[slot];
    t = TankRec{};
    t.Active = true;
    t.HitPoints = 3;
    t.X = x;
    t.Y = 384;
    LiveTanks++;
    return t;
  }

  // Unlike the soldier and tank helpers, this keeps the slot's other fields and raises no live
  // count.
  static BombRec& PlaceBomb(int slot, int16_t x, int16_t y) {
    BombRec& b = Bombs[slot];
    b.Active = true;
    b.X = x;
    b.Y = y;
    b.VelY = 0;
    return b;
  }

  // Each comparison adds 0 or 1: two active "+50" popups and an inactive one give 2.
  int ActivePopups(const std::string& text) const {
    int n = 0;
    for (const PopupRec& p : Popups) n += p.Active && p.Text == text;
    return n;
  }
};
