// The logo tune: its log lines, replay after a stop, and the two ways a bad
// tune ends the program.
#include <gtest/gtest.h>

#include "sound/music.h"
#include "sound_fixture.h"

namespace {

using MusicTest = SoundTest;

// The tune on disk is a valid one, so the refusals come from AudioAvailable alone. The name
// "before" surviving shows that LoadMP3 gives up before it stores its argument.
TEST_F(MusicTest, TuneCallsDoNothingWithoutAudio) {
  AudioAvailable = false;
  WriteFile(folder + "logo.mp3", SilentMp3(40));
  Mp3FileName = "before";
  EXPECT_FALSE(LoadMP3(folder + "logo.mp3"));
  EXPECT_FALSE(PlayMP3());
  EXPECT_FALSE(StopMP3());
  EXPECT_TRUE(TerminateEngine());
  EXPECT_EQ(Mp3FileName, "before");
  EXPECT_EQ(Log(), "");
}

TEST_F(MusicTest, TuneLoadsPlaysStopsAndPlaysAgain) {
  std::string tune = folder + "logo.mp3";
  WriteFile(tune, SilentMp3(200));
  InitDirectSound();
  ASSERT_TRUE(AudioAvailable);
  // The start-up lines are set aside so that the comparison below covers only what the tune calls
  // add.
  std::string startLog = Log();
  EXPECT_TRUE(LoadMP3(tune));
  EXPECT_FALSE(DeviceMusicPlaying());
  EXPECT_TRUE(PlayMP3());
  EXPECT_TRUE(DeviceMusicPlaying());
  EXPECT_TRUE(StopMP3());
  EXPECT_FALSE(DeviceMusicPlaying());
  EXPECT_TRUE(PlayMP3());
  EXPECT_TRUE(DeviceMusicPlaying());
  EXPECT_EQ(Log().substr(startLog.size()), "MP3 File (" + tune + ") Loaded\r\nMP3 File " + tune +
                                               " Playing\r\nMP3 File " + tune + " Stopped\r\nMP3 File " + tune +
                                               " Playing\r\n");
  EXPECT_TRUE(TerminateEngine());
  EXPECT_FALSE(DeviceMusicLoaded());
  // The text opens like an ID3 tag but holds no audio frames. The device call just returns false,
  // while LoadMP3 ends the program on a bad tune.
  WriteFile(folder + "noise.mp3", "ID3 not really a tune");
  EXPECT_FALSE(DeviceLoadMusic(folder + "noise.mp3"));
}

// Without a sound device there is no mixer thread, so the forked child that
// reports the error shuts down cleanly.
TEST_F(MusicTest, MissingTuneEndsTheProgramAtPlay) {
  // A missing file is not fatal yet: the load returns false and logs nothing, but it still stores
  // the name. The error comes only with the first play or stop.
  EXPECT_FALSE(LoadMP3(folder + "logo.mp3"));
  EXPECT_EQ(Mp3FileName, folder + "logo.mp3");
  EXPECT_EQ(Log(), "");
  // EXPECT_EXIT runs the call in a child process, so the exit does not take the test run with it.
  // The child's log lines can be read afterwards because they are in a file.
  EXPECT_EXIT(PlayMP3(), testing::ExitedWithCode(1), "");
  EXPECT_NE(Log().find("Error #91 in modDSound.PlayMP3()\r\n"), std::string::npos) << Log();
  EXPECT_EXIT(StopMP3(), testing::ExitedWithCode(1), "");
  EXPECT_NE(Log().find(" in modDSound.StopMP3()\r\n"), std::string::npos) << Log();
}

// Unlike a missing file, one that exists but cannot be decoded is fatal already at load.
TEST_F(MusicTest, UnplayableTuneEndsTheProgramAtLoad) {
  std::string tune = folder + "logo.mp3";
  WriteFile(tune, "not a tune");
  EXPECT_EXIT(LoadMP3(tune), testing::ExitedWithCode(1), "");
  EXPECT_NE(Log().find("Error #-2147220891 in modDSound.LoadMP3(" + tune + ")\r\n"), std::string::npos) << Log();
}

}  // namespace
