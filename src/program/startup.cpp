// Start-up in its fixed order, the logo, and the tidy shut-down.
#include "program/startup.h"

#include <cstdio>
#include <filesystem>

#include "classic/classic.h"
#include "core/loop.h"
#include "core/state.h"
#include "graphics/display.h"
#include "graphics/fades.h"
#include "graphics/fonts.h"
#include "graphics/screen.h"
#include "graphics/textures.h"
#include "input/keyboard.h"
#include "input/keytable.h"
#include "log/log.h"
#include "platform/browser.h"
#include "platform/events.h"
#include "platform/launch.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "platform/random.h"
#include "platform/system.h"
#include "program/archive.h"
#include "program/options.h"
#include "replays/recorder.h"
#include "screens/frame.h"
#include "screens/helpscreen.h"
#include "screens/highscore.h"
#include "screens/settings.h"
#include "sound/music.h"
#include "sound/sound.h"
#include "world/missions.h"

namespace {

// Why the folder could not be locked, on a file system without locks.
std::string lockFailure;

void OnWindowClose() { QuitRequested = true; }

// The high scores, and the settings with the key bindings.
void SaveWhatIsKept() {
  SaveHighScores(nullptr);
  SaveSettings();
}

// A long start-up pause that keeps the window answering (a close request is
// remembered and takes effect after the first pass of the main loop).
void PauseWithEvents(uint32_t milliseconds) {
  while (milliseconds > 0) {
    uint32_t step = milliseconds < 50 ? milliseconds : 50;
    Sleep(step);
    ProcessWindowEvents();
    milliseconds -= step;
  }
}

void OnFramePresented() {
  if (PassNumber == 0) return;
  for (const Screenshot& shot : Options.Screenshots)
    if (shot.Pass == PassNumber && !SavePresentedFrame(shot.File))
      std::fprintf(stderr, "skyrattler: could not save screenshot '%s'\n", shot.File.c_str());
}

void ShowLogo() {
  PrepareFrame();
  DrawSprite(276, 196, 88, 88, "logo", 0, 0, true, 1, 0, 1, 1, 1);
  DrawText(FontVerdana8, kLogoCaption, 291, 286, ColorWhite);
  RenderFrame();

  LoadMP3(AppFolder + "logo.mp3");
  PlayMP3();
  WaitOutTheLogo(4000);
  StopMP3();

  float red = 1, green = 1, blue = 1;
  FadeOut(50, red, green, blue);
  PrepareFrame();
  DrawGradientRect(0, 0, 640, 480, 0, 0, 0, 1);
  RenderFrame();
  float inRed = 1, inGreen = 1, inBlue = 1;
  FadeIn(1, inRed, inGreen, inBlue);
}

// One game per folder, and only a folder the game can write to: otherwise
// one message and nothing done to the folder at all (no unpacking, no log,
// no save).
bool ClaimProgramFolder(int& exitCode) {
  std::error_code ec;
  std::string folder = std::filesystem::absolute(FilePath(ProgramFolder()), ec).lexically_normal().string(), why;
  exitCode = 1;
  FolderLock lock = LockProgramFolder(folder, &why);
  if (lock == FolderLock::Unavailable) lockFailure = why;
  if (lock == FolderLock::InUse) {
    MessageBox("Skyrattler DX is already running in the folder " + folder +
                   "\r\nOnly one game at a time can use a folder. Close the other game first, or start this one "
                   "with --data-dir and another folder.",
               "Skyrattler DX", MessageIcon::Critical);
    return false;
  }
  if (!FolderWritable(folder, &why)) {
    MessageBox("The folder " + folder + " cannot be written to (" + why +
                   ").\r\nSkyrattler DX unpacks its pictures and keeps its high scores and its log there. "
                   "Make the folder writable, or start the game with --data-dir and a folder of your own.",
               "Skyrattler DX", MessageIcon::Critical);
    return false;
  }
  if (!FolderPathFits(folder, &why)) {
    MessageBox("The folder " + folder + " cannot hold the game's files: " + why +
                   ".\r\nMove the game to a folder with a shorter path, or start it with --data-dir and another folder.",
               "Skyrattler DX", MessageIcon::Critical);
    return false;
  }
  exitCode = 0;
  return true;
}

// The fatal paths release the framework and take away what this run
// unpacked; the log with its error block stays.
void ReleaseAfterError() {
  ShutdownFramework();
  DeleteAllExtractedFiles();
}

}  // namespace

bool PrepareRun(bool recordGames, int& exitCode) {
  ConfigureSystem(Options.DataDir, Options.VirtualClockStep, Options.Headless);
  if (Options.HasDate || Options.VirtualClockStep != 0) FixCalendar(Options.HasDate ? Options.Date : kHarnessDate);
  CatchQuitSignals();
  if (!ClaimProgramFolder(exitCode)) return false;
  if (!Options.RecordFile.empty() && !StartKeyRecording(Options.RecordFile)) {
    std::fprintf(stderr, "skyrattler: cannot write recording '%s'\n", Options.RecordFile.c_str());
    exitCode = 2;
    return false;
  }
  SetKeyScript(Options.Keys);
  if (recordGames) StartRecorder();
  if (Options.HasSeed) SetRandomSeed(Options.Seed);
  LoadSettings(SettingsPath(Options.SettingsFile, Options.Headless, ProgramFolder()));
  SetDisplayOptions(DisplayOptionsFor(Options, Settings));
  SetSilentAudio(Options.Headless);
  SetFrameworkShutdown(ReleaseAfterError);
  SetWindowCloseHandler(OnWindowClose);
  SetWindowAwayHandler(PauseWhenAway);
  SetFramePresentedHook(OnFramePresented);
  return true;
}

void StartUp() {
  AudioAvailable = true;
  SoundEnabled = true;
  VoiceEnabled = true;
  Difficulty = 1;
  ApplySettings();

  std::string folder = ProgramFolder();
  RemoveLeftoverUnpacking(folder);
  ArchiveFailed = false;
  ExtractBRF(folder + "graphics.qpk", folder, ArchiveKey);
  if (ArchiveFailed) return;
  ExtractBRF(folder + "sound.qpk", folder, ArchiveKey);

  PrepareFramework();
  if (!lockFailure.empty())
    WriteConsole("The folder could not be locked (" + lockFailure + "): a second game started here is not stopped", 1);
  Initalize_D3D(1, 640, 480, 1);
  NoteStartingWindow();
  InitDirectSound();
  InitDirectInput();
  NoteStartingOptions();
  QuitRequested = false;

  LoadGraphics();
  LoadSounds();
  LoadMissionPacks();
  LoadHighScores();
  ReportSettingsNotes();
  // A web page closed by the player gets no further pass, nor may a
  // session's end on Windows: what a closed window saves at the end of its
  // pass is saved at once.
  SetPageClosingHandler(SaveWhatIsKept);
  SetSessionEndHandler(SaveWhatIsKept);
  // Nor may a page get word that it goes (a reload, another address), so
  // there each file is kept the moment it changes.
  KeepChangesEveryPass([] {
    SaveHighScoresIfChanged();
    SaveSettingsIfChanged();
  });
  CreateGameFonts();

  PrepareFrame();
  RenderFrame();
  DeleteExtractedFiles(1);

  Gravity = 0.5;
  MessageAlpha = 0;
  MessageRising = false;

  ShowCursor(false);
  PauseWithEvents(1000);
  ShowLogo();
}

// Looks at the keys without reading them: a read belongs to a frame's key
// handler.
bool LogoSkipped() {
  for (uint8_t key : {DIK_ESCAPE, DIK_RETURN, DIK_SPACE})
    if (KeyDownNow(key)) return true;
  return PadButtonWasPressed();
}

bool WaitOutTheLogo(uint32_t milliseconds) {
  ForgetPadButtons();
  while (milliseconds > 0) {
    ProcessWindowEvents();
    if (LogoSkipped()) return true;
    uint32_t step = milliseconds < 50 ? milliseconds : 50;
    Sleep(step);
    milliseconds -= step;
  }
  ProcessWindowEvents();
  return false;
}

// Only a running game pauses, and only if it is not paused already: the
// same P as the player's own, so that a recorded session replays it too.
void PauseWhenAway() {
  if (!Settings.PauseOnFocusLoss || Paused) return;
  bool modern = Screen == ScreenModern && !GameOver;
  bool classic = Screen == ScreenClassic && ClassicScreen == ClassicGameScreen && !ClassicOver;
  if (modern || classic) TapKey(DIK_P);
}

void CreateGameFonts() {
  FontTerminal9 = CreateFont("Terminal", 9, false, false, false, false);
  FontTerminal32 = CreateFont("Terminal", 32, false, false, false, false);
  FontArialBlack32 = CreateFont("Arial Black", 32, false, false, false, false);
  FontArialBlack12 = CreateFont("Arial Black", 12, false, false, false, false);
  FontArialBlack28 = CreateFont("Arial Black", 28, false, false, false, false);
  FontArialBlack8 = CreateFont("Arial Black", 8, false, false, false, false);
  FontVerdana8 = CreateFont("Verdana", 8, false, false, false, false);
}

bool ShutDown() {
  std::string failure, settingsFailure;
  bool saved = SaveHighScores(&failure);
  bool settingsSaved = SaveSettings(&settingsFailure);
  ShowCursor(true);
  DeleteExtractedFiles(2);
  // A failed save keeps the log: it is the only trace of what went wrong.
  if (saved && settingsSaved && EntryExists(AppFolder + "debug.txt")) DeleteFile(AppFolder + "debug.txt");
  ShutdownFramework();
  if (!saved)
    ShowMessage("The high scores could not be saved: " + failure +
                    ".\r\nThe scores of this run are lost; the high-score file keeps those of the last good save. "
                    "The log " + AppFolder + "debug.txt has the details.",
                "Skyrattler DX", MessageIcon::Critical);
  if (!settingsSaved)
    ShowMessage("The settings could not be saved: " + settingsFailure +
                    ".\r\nThe options changed in this run are lost; the settings file keeps those of the last good "
                    "save. The log " + AppFolder + "debug.txt has the details.",
                "Skyrattler DX", MessageIcon::Critical);
  return saved && settingsSaved;
}


void CloseWithoutSaving() {
  ShowCursor(true);
  DeleteExtractedFiles(2);
  if (EntryExists(AppFolder + "debug.txt")) DeleteFile(AppFolder + "debug.txt");
  ShutdownFramework();
}
