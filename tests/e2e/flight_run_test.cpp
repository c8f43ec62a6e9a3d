// Whole flights of the built game, headless on the virtual clock: take-off
// and a bombing run to the right, and a long flight that ends in the crash.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "test_support.h"

namespace {

// From the main menu: Enter on "Modern Mode", then Enter on "Arcade Style".
const char* kIntoTheGame = "2 RETURN down\n3 RETURN up\n4 RETURN down\n5 RETURN up\n";

double Value(const std::string& json, const std::string& key, size_t from = 0) {
  size_t at = json.find("\"" + key + "\":", from);
  if (at == std::string::npos) return -99999;
  return std::strtod(json.c_str() + at + key.size() + 3, nullptr);
}

bool Flag(const std::string& json, const std::string& key) {
  return json.find("\"" + key + "\":true") != std::string::npos;
}

// The X of every slot of a record array, in slot order.
std::vector<double> SlotValues(const std::string& json, const std::string& array, const std::string& field) {
  std::vector<double> out;
  size_t at = json.find("\"" + array + "\":[");
  size_t end = json.find("]", at);
  for (size_t p = json.find("\"" + field + "\":", at); p < end; p = json.find("\"" + field + "\":", p + 1))
    out.push_back(Value(json, field, p));
  return out;
}

class FlightRun : public ::testing::Test {
 protected:
  std::string folder;

  void SetUp() override {
    folder = MakeTempFolder("world-flight");
    if (!CopyGameArchives(folder)) GTEST_SKIP() << "the game archives are not built";
  }

  std::string Fly(const std::string& keys, int frames, const std::vector<std::string>& extra = {}) {
    WriteFile(folder + "flight.keys", keys);
    std::vector<std::string> args = {"--virtual-clock", "16", "--seed", "1", "--keys", folder + "flight.keys",
                                     "--frames", std::to_string(frames), "--dump-state", folder + "state.json"};
    args.insert(args.end(), extra.begin(), extra.end());
    GameRun run = RunGame(folder, args);
    EXPECT_EQ(run.ExitCode, 0) << run.Stderr;
    return ReadFile(folder + "state.json");
  }
};

TEST_F(FlightRun, TakeOffThenABombingRunToTheRight) {
  std::string keys = std::string(kIntoTheGame) + "150 RIGHT down\n160 SPACE down\n230 SPACE up\n";
  std::string state = Fly(keys, 230, {"--screenshot", "230:" + folder + "run.png"});
  EXPECT_EQ(Value(state, "Screen"), 2);
  EXPECT_FALSE(Flag(state, "GameOver"));
  EXPECT_TRUE(Flag(state, "ChopperFlying"));
  EXPECT_EQ(Value(state, "ChopperFacing"), 98);
  double x = Value(state, "ChopperX");
  EXPECT_GT(x, 1231 + 200);
  // The camera follows the position of the frame before.
  EXPECT_NEAR(Value(state, "ScrollX"), x - 273, 5);
  double ammo = Value(state, "Ammo");
  EXPECT_LT(ammo, 100);
  EXPECT_EQ(Value(state, "BombsDropped"), 2 * (100 - ammo));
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
  std::string state = Fly(keys, 2500);
  EXPECT_TRUE(Flag(state, "GameOver"));
  EXPECT_EQ(Value(state, "Fuel"), 0);
  EXPECT_GE(Value(state, "ChopperY"), 403);
  std::vector<double> blastX = SlotValues(state, "Blasts", "X");
  std::vector<double> blastY = SlotValues(state, "Blasts", "Y");
  ASSERT_EQ(blastX.size(), 16u);
  double chopperX = Value(state, "ChopperX");
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(blastX[13 + i], chopperX + 49 * i);
    EXPECT_EQ(blastY[13 + i], 384);
  }
}

}  // namespace
