// The game's picture on a machine with other monospaced and sans-serif
// fonts installed, which fontconfig prefers for every family the game asks
// for: the game still draws with the DejaVu files it was designed with, so
// its screens are pixel for pixel those of a bare machine.
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include "test_support.h"

namespace {

const std::string kDejaVu = "/usr/share/fonts/truetype/dejavu/";

// A fontconfig setup of its own: the system's fonts, with Liberation put
// first for the generic families and the names the game asks for.
std::string PreferringOtherFonts(const std::string& folder) {
  std::string config = "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
                       "<fontconfig>\n<dir>/usr/share/fonts</dir>\n<cachedir>" + folder + "cache</cachedir>\n";
  const char* const kPreferred[][2] = {{"monospace", "Liberation Mono"}, {"Terminal", "Liberation Mono"},
                                       {"sans-serif", "Liberation Sans"}, {"Arial Black", "Liberation Sans"},
                                       {"Verdana", "Liberation Sans"}};
  for (const auto& [family, other] : kPreferred)
    config += std::string("<match target=\"pattern\"><test name=\"family\"><string>") + family +
              "</string></test><edit name=\"family\" mode=\"prepend\" binding=\"strong\"><string>" + other +
              "</string></edit></match>\n";
  config += "</fontconfig>\n";
  WriteFile(folder + "fonts.conf", config);
  return folder + "fonts.conf";
}

// The file that setup gives for a family, asked of fontconfig directly.
std::string FileChosenFor(const std::string& configFile, const char* family) {
  FcConfig* config = FcConfigCreate();
  std::string chosen;
  if (FcConfigParseAndLoad(config, reinterpret_cast<const FcChar8*>(configFile.c_str()), FcTrue) &&
      FcConfigBuildFonts(config)) {
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family));
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    FcChar8* file = nullptr;
    if (match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) chosen = reinterpret_cast<char*>(file);
    if (match) FcPatternDestroy(match);
    FcPatternDestroy(pattern);
  }
  FcConfigDestroy(config);
  return chosen;
}

// The console on the menu and a game's HUD, console and messages, from the
// web test's session.
std::vector<std::string> SessionPictures(const std::string& name, const std::string& fontConfig) {
  std::string folder = MakeTempFolder(name);
  EXPECT_TRUE(CopyGameArchives(folder));
  if (!fontConfig.empty()) setenv("FONTCONFIG_FILE", fontConfig.c_str(), 1);
  GameRun run = RunGame(folder, {"--virtual-clock", "16", "--seed", "3", "--frames", "460", "--keys",
                                 SKYRATTLER_SOURCE_DIR "/web/test/session.keys", "--screenshot",
                                 "70:" + folder + "../menu.png", "--screenshot", "450:" + folder + "../game.png"});
  unsetenv("FONTCONFIG_FILE");
  EXPECT_EQ(run.ExitCode, 0) << run.Stderr;
  return {ReadFile(folder + "../menu.png"), ReadFile(folder + "../game.png")};
}

}  // namespace

TEST(InstalledFonts, OtherPreferredFacesLeaveThePictureAlone) {
  std::string config = PreferringOtherFonts(MakeTempFolder("fonts-config"));
  for (const char* family : {"monospace", "Terminal", "Arial Black", "Verdana"}) {
    std::string chosen = FileChosenFor(config, family);
    ASSERT_FALSE(chosen.empty()) << family;
    ASSERT_NE(chosen.rfind(kDejaVu, 0), 0u)
        << "fontconfig still prefers DejaVu for " << family << ": install fonts-liberation2 (scripts/setup.sh does)";
  }
  std::vector<std::string> bare = SessionPictures("fonts-bare", "");
  std::vector<std::string> other = SessionPictures("fonts-other", config);
  ASSERT_EQ(bare.size(), other.size());
  for (size_t i = 0; i < bare.size(); ++i) {
    EXPECT_FALSE(bare[i].empty());
    EXPECT_TRUE(bare[i] == other[i]) << "picture " << i << " differs with other fonts preferred";
  }
}
