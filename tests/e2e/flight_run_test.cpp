// Whole flights of the built game, headless on the virtual clock: take-off
// and a bombing run to the right, and a long flight that ends in the crash.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_support.h"

namespace {

// From the main menu: Enter on "Modern Mode", then Enter on "Arcade Style".
const char* kIntoTheGame = "2 RETURN down\n3 RETURN up\n4 RETURN down\n5 RETURN up\n";

class FlightRun : public ::testing::Test {
 protected:
  std::string folder;

  void SetUp() override {
    folder = MakeTempFolder("world-flight");
    if (!CopyGameArchives(folder)) GTEST_SKIP() << "the game archives are not built";
  }

  DumpValue Fly(const std::string& keys, int frames, const std::vector<std::string>& shots = {}) {
    GameRun run = RunScript(folder, keys, frames, {.Shots = shots});
    EXPECT_EQ(run.ExitCode, 0) << run.Stderr;
    return run.Dump;
  }
};

TEST_F(FlightRun, TakeOffThenABombingRunToTheRight) {
  std::string keys = std::string(kIntoTheGame) + "150 RIGHT down\n160 SPACE down\n230 SPACE up\n";
  DumpValue state = Fly(keys, 230, {"230:run.png"});
  EXPECT_EQ(state["Screen"].Value, 2);
  EXPECT_FALSE(state["GameOver"].Flag);
  EXPECT_TRUE(state["ChopperFlying"].Flag);
  EXPECT_EQ(state["ChopperFacing"].Value, 98);
  double x = state["ChopperX"].Value;
  EXPECT_GT(x, 1231 + 200);
  // The camera follows the position of the frame before.
  EXPECT_NEAR(state["ScrollX"].Value, x - 273, 5);
  double ammo = state["Ammo"].Value;
  EXPECT_LT(ammo, 100);
  EXPECT_EQ(state["BombsDropped"].Value, 2 * (100 - ammo));
  EXPECT_TRUE(PathExists(folder + "run.png"));
}

TEST_F(FlightRun, FlyingUntilTheFuelIsGoneEndsInTheCrash) {
  std::string keys = kIntoTheGame;
  const char* sideways[] = {"LEFT", "RIGHT"};
  for (int pass = 400, turn = 0; pass < 2500; pass += 401, ++turn)
    keys += std::to_string(pass) + " " + sideways[turn % 2] + " down\n" + std::to_string(pass + 400) + " " +
            sideways[turn % 2] + " up\n";
  for (int pass = 400; pass < 2500; pass += 91)
    keys += std::to_string(pass) + " UP down\n" + std::to_string(pass + 60) + " UP up\n" +
            std::to_string(pass + 61) + " DOWN down\n" + std::to_string(pass + 90) + " DOWN up\n";
  DumpValue state = Fly(keys, 2500);
  EXPECT_TRUE(state["GameOver"].Flag);
  EXPECT_EQ(state["Fuel"].Value, 0);
  EXPECT_GE(state["ChopperY"].Value, 403);
  std::vector<double> blastX = SlotValues(state["Blasts"], "X");
  std::vector<double> blastY = SlotValues(state["Blasts"], "Y");
  ASSERT_EQ(blastX.size(), 16u);
  double chopperX = state["ChopperX"].Value;
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(blastX[13 + i], chopperX + 49 * i);
    EXPECT_EQ(blastY[13 + i], 384);
  }
}

}  // namespace
