// The file services on a hostile folder: links of both kinds, dangling
// links, folders and FIFOs standing where the game reads, writes or appends
// must never redirect a write, block, or touch a file outside; a failed
// replace keeps the old file. Also the folder lock and the quit signals.
#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <csignal>
#include <filesystem>

#include "platform/events.h"
#include "platform/process.h"
#include "platform/system.h"
#include "test_support.h"

namespace fs = std::filesystem;

namespace {

// Every scene's victim starts with these bytes, so any other content at the end means that a write
// reached it.
const std::string kVictimBytes = "the player's own file outside the game folder\n";

// What stands at the path before the file service is called. Both link kinds to a victim are
// needed: a symbolic link can be recognised by its own type, while a hard link looks like a
// regular file.
enum class Planted { Nothing, Regular, SymLink, DanglingLink, HardLink, Folder, Fifo };

const char* NameOf(Planted kind) {
  switch (kind) {
    case Planted::Nothing: return "nothing";
    case Planted::Regular: return "regular file";
    case Planted::SymLink: return "link to a victim";
    case Planted::DanglingLink: return "dangling link";
    case Planted::HardLink: return "hard link to a victim";
    case Planted::Folder: return "folder";
    case Planted::Fifo: return "FIFO";
  }
  // The switch has no default, so a compiler that warns about missing enumerators points here when
  // a kind is added.
  return "";
}

// A game folder with one planted entry at "f", and outside it a victim file
// and the name a dangling link points at.
struct Scene {
  // Root and Folder end in a slash, so names are simply appended. Created is only a name: nothing
  // makes it, and if it appears something wrote through the dangling link.
  std::string Root, Folder, Path, Victim, Created;
  explicit Scene(const std::string& name, Planted kind) {
    Root = MakeTempFolder(name);
    Folder = Root + "game/";
    fs::create_directories(Folder);
    Path = Folder + "f";
    Victim = Root + "victim";
    Created = Root + "created";
    // The victim has to exist before the switch, because a hard link can only be made to an
    // existing file.
    WriteFile(Victim, kVictimBytes);
    switch (kind) {
      case Planted::Nothing: break;
      case Planted::Regular: WriteFile(Path, "old"); break;
      case Planted::SymLink: fs::create_symlink(Victim, Path); break;
      case Planted::DanglingLink: fs::create_symlink(Created, Path); break;
      case Planted::HardLink: fs::create_hard_link(Victim, Path); break;
      case Planted::Folder: fs::create_directory(Path); break;
      case Planted::Fifo:
#ifndef _WIN32
        EXPECT_EQ(mkfifo(Path.c_str(), 0644), 0);
#endif
        break;
    }
  }
  // The listing of Root also catches stray files under names nobody thought of. The kind only
  // labels the messages, so a test may pass the nearest one.
  void ExpectOutsideUntouched(Planted kind) const {
    EXPECT_EQ(ReadFile(Victim), kVictimBytes) << NameOf(kind);
    EXPECT_FALSE(PathExists(Created)) << NameOf(kind);
    EXPECT_EQ(FolderNames(Root), (std::vector<std::string>{"game", "victim"})) << NameOf(kind);
  }
  // symlink_status looks at the entry itself. Plain status would follow a link to the victim and
  // call it a regular file.
  bool IsPlainFile() const { return fs::is_regular_file(fs::symlink_status(Path)); }
  // Counts the entry at "f" as well, so 1 after a call means that nothing was left beside it.
  size_t Entries() const { return FolderNames(Folder).size(); }
};

#ifdef _WIN32
// Windows has no FIFOs, and the tests' run-time cannot make links there.
const Planted kAll[] = {Planted::Nothing, Planted::Regular, Planted::HardLink, Planted::Folder};
const Planted kScratch[] = {Planted::HardLink};
#else
const Planted kAll[] = {Planted::Nothing, Planted::Regular, Planted::SymLink, Planted::DanglingLink,
                        Planted::HardLink, Planted::Folder, Planted::Fifo};
// The kinds where simply opening the path for writing would reach another file, create one outside
// or wait for a reader.
const Planted kScratch[] = {Planted::SymLink, Planted::DanglingLink, Planted::HardLink, Planted::Fifo};
#endif

}  // namespace

TEST(HostileFiles, ReplacingPutsAFreshFileInPlaceOrFailsWithoutHarm) {
  for (Planted kind : kAll) {
    Scene scene("files-replace", kind);
    std::string why;
    bool replaced = ReplaceFileContents(scene.Path, "new bytes", &why);
    scene.ExpectOutsideUntouched(kind);
    if (kind == Planted::Folder) {
      EXPECT_FALSE(replaced);
      EXPECT_EQ(why, "is a folder, not a file");
      EXPECT_TRUE(fs::is_directory(scene.Path));
    } else {
      EXPECT_TRUE(replaced) << NameOf(kind) << ": " << why;
      EXPECT_TRUE(scene.IsPlainFile()) << NameOf(kind);
      // For the hard link both checks matter: the path has the new bytes while the victim keeps
      // the old, so the name was given to a new file instead of the shared one being rewritten.
      EXPECT_EQ(ReadFile(scene.Path), "new bytes") << NameOf(kind);
    }
    // Holds for every kind: with nothing planted the one entry is the new file, and in the refused
    // case it is the folder itself.
    EXPECT_EQ(scene.Entries(), 1u) << NameOf(kind) << ": a temporary was left behind";
  }
}

TEST(HostileFiles, ScratchFilesAreWrittenTheSameSafeWay) {
  for (Planted kind : kScratch) {
    Scene scene("files-scratch", kind);
    EXPECT_TRUE(WriteScratchFile(scene.Path, "picture"));
    scene.ExpectOutsideUntouched(kind);
    EXPECT_EQ(ReadFile(scene.Path), "picture");
  }
}

// The temporary's name is never one that something standing in the folder
// can take over: an old-style "f.tmp" link is simply not used.
TEST(HostileFiles, APlantedTemporaryNameIsNeverWrittenThrough) {
#ifdef _WIN32
  GTEST_SKIP() << "the tests' run-time cannot make symbolic links on Windows";
#else
  Scene scene("files-planted-tmp", Planted::Regular);
  fs::create_symlink(scene.Victim, scene.Path + ".tmp");
  ASSERT_TRUE(ReplaceFileContents(scene.Path, "new"));
  scene.ExpectOutsideUntouched(Planted::SymLink);
  // The link must still be a link. Had it been used as the temporary, it would have been moved to
  // "f" or removed.
  EXPECT_TRUE(fs::is_symlink(scene.Path + ".tmp"));
  EXPECT_EQ(ReadFile(scene.Path), "new");
#endif
}

TEST(HostileFiles, TemporariesLeftByACutOffSaveAreRemovedNothingElse) {
#ifdef _WIN32
  GTEST_SKIP() << "the tests' run-time cannot make symbolic links on Windows";
#else
  Scene scene("files-leftovers", Planted::Regular);
  // No process has a number past the kernel's largest (4194304); a small
  // number may well be a running kernel thread.
  for (const char* name : {"f.4194305-0.tmp", "f.99999999-17.tmp", "f.tmp", "g.1-0.tmp", "f.notes"})
    WriteFile(scene.Folder + name, "x");
  fs::create_symlink(scene.Victim, scene.Folder + "f.5-5.tmp");
  // Two of the names go, f.4194305-0.tmp and f.99999999-17.tmp. The rest stay: f.tmp has no
  // numbers, g.1-0.tmp belongs to another file, f.notes is no temporary, and f.5-5.tmp is a link.
  RemoveLeftoverTemporaries(scene.Path);
  EXPECT_EQ(FolderNames(scene.Folder), (std::vector<std::string>{"f", "f.5-5.tmp", "f.notes", "f.tmp", "g.1-0.tmp"}));
  scene.ExpectOutsideUntouched(Planted::SymLink);
#endif
}

TEST(HostileFiles, AFailedReplaceKeepsTheOldFileAndSaysWhy) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows has no file-size limit to stand in for a full disk";
#else
  Scene scene("files-full", Planted::Regular);
  std::string why;
  {
    // The limit of 4 bytes holds only inside these braces, so that the test's later work is not
    // cut short too. The 100 bytes cannot fit, and the 3 bytes of "old" must survive.
    FileSizeLimit fullDisk(4);
    EXPECT_FALSE(ReplaceFileContents(scene.Path, std::string(100, 'x'), &why));
  }
  EXPECT_FALSE(why.empty());
  EXPECT_EQ(ReadFile(scene.Path), "old");
  EXPECT_EQ(scene.Entries(), 1u);
  // A different failure: the folder itself is missing, so there is nowhere to put the file, and
  // the reason is the system's own text.
  EXPECT_FALSE(ReplaceFileContents(scene.Folder + "missing/f", "x", &why));
  EXPECT_EQ(why, "No such file or directory");
#endif
}

TEST(HostileFiles, ReadingTakesOnlyRegularFilesAndNeverWaits) {
  for (Planted kind : kAll) {
    Scene scene("files-read", kind);
    std::string bytes = "stale", why;
    bool read = ReadFileContents(scene.Path, bytes, 1 << 20, &why);
    // A hard link may be read, since reading cannot change the victim; appending to one is refused
    // further down.
    EXPECT_EQ(read, kind == Planted::Regular || kind == Planted::HardLink) << NameOf(kind) << ": " << why;
    if (!read) {
      EXPECT_FALSE(why.empty()) << NameOf(kind);
    }
    if (kind == Planted::SymLink) {
      EXPECT_EQ(why, "is a link, not a file");
    }
    if (kind == Planted::Folder) {
      EXPECT_EQ(why, "is a folder, not a file");
    }
    // Opening a FIFO for reading normally waits until somebody writes, so a mistake here shows as
    // a test that hangs, not as one that fails.
    if (kind == Planted::Fifo) {
      EXPECT_EQ(why, "is a FIFO, not a file");
    }
    // A file named on the command line may be reached through a link.
    bool chosen = ReadChosenFile(scene.Path, bytes, 1 << 20, &why);
    // Following the link helps only where it leads to a file: the dangling one still fails, and so
    // do the folder and the FIFO.
    EXPECT_EQ(chosen, kind == Planted::Regular || kind == Planted::HardLink || kind == Planted::SymLink)
        << NameOf(kind);
    if (kind == Planted::SymLink) {
      EXPECT_EQ(bytes, kVictimBytes);
    }
    scene.ExpectOutsideUntouched(kind);
  }
}

TEST(HostileFiles, AppendingCreatesOrExtendsOnlyTheGamesOwnFile) {
  for (Planted kind : kAll) {
    Scene scene("files-append", kind);
    std::string why;
    bool appended = AppendToFile(scene.Path, "line\r\n", &why);
    scene.ExpectOutsideUntouched(kind);
    // Stricter than reading and replacing: appending changes the file in place, so with a hard
    // link the line would land in the victim too.
    EXPECT_EQ(appended, kind == Planted::Nothing || kind == Planted::Regular) << NameOf(kind);
    if (!appended) {
      EXPECT_FALSE(why.empty()) << NameOf(kind);
    }
    if (kind == Planted::HardLink) {
      EXPECT_EQ(why, "has a second name elsewhere (a hard link)");
    }
    if (kind == Planted::Nothing) {
      EXPECT_EQ(ReadFile(scene.Path), "line\r\n");
    }
    if (kind == Planted::Regular) {
      // The three old bytes stay in front and the new line follows them directly, with its \r\n
      // unchanged.
      EXPECT_EQ(ReadFile(scene.Path), "oldline\r\n");
    }
  }
}

TEST(HostileFiles, DeletingRemovesTheEntryNeverWhatALinkPointsAtNorAFolder) {
  for (Planted kind : kAll) {
    Scene scene("files-delete", kind);
    bool deleted = DeleteFile(scene.Path);
    // Removing a hard link takes away one name only, so the victim must still be there under its
    // own.
    scene.ExpectOutsideUntouched(kind);
    EXPECT_EQ(deleted, kind != Planted::Nothing && kind != Planted::Folder) << NameOf(kind);
    // The folder is the only entry left afterwards. EntryExists also sees a link whose target is
    // missing, so a dangling link that was not deleted would show up here.
    EXPECT_EQ(EntryExists(scene.Path), kind == Planted::Folder) << NameOf(kind);
  }
}

TEST(HostileFiles, OnlyRealFilesExistOrAreListed) {
  for (Planted kind : kAll) {
    Scene scene("files-list", kind);
    bool plain = kind == Planted::Regular || kind == Planted::HardLink;
    EXPECT_EQ(FileExists(scene.Path), plain) << NameOf(kind);
    // The two questions differ on purpose: a dangling link, a folder or a FIFO occupies the name
    // although FileExists says no.
    EXPECT_EQ(EntryExists(scene.Path), kind != Planted::Nothing) << NameOf(kind);
    EXPECT_EQ(ListFiles(scene.Folder, "f").size(), plain ? 1u : 0u) << NameOf(kind);
  }
}

TEST(HostileFiles, AReadOnlyFolderIsSeenWithoutWritingToIt) {
  std::string why;
  EXPECT_TRUE(FolderWritable(MakeTempFolder("files-writable"), &why));
  // The kernel lets nobody create files under /proc, not even root, so this answer does not depend
  // on who runs the tests.
  EXPECT_FALSE(FolderWritable("/proc/self/", &why));
  EXPECT_FALSE(why.empty());
}

TEST(FolderLock, OneHolderAtATimeAndReleasedWhenTheHolderDies) {
#ifdef _WIN32
  GTEST_SKIP() << "no fork on Windows: the Wine test checks the lock between two games";
#else
  std::string folder = MakeTempFolder("lock-folder");
  // The first child takes the lock and exits before the parent tries, so the parent can only
  // succeed if the child's death released it. That is why waitpid comes in between.
  pid_t child = fork();
  // _exit ends the child without running the exit handlers or flushing the output it copied from
  // the test program. Status 0 stands for the expected answer.
  if (child == 0) _exit(LockProgramFolder(folder) == FolderLock::Taken ? 0 : 1);
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  // The child is gone and so is its lock.
  ASSERT_EQ(LockProgramFolder(folder), FolderLock::Taken);
  child = fork();
  // Now the parent holds the lock, and a child forked from it must still be told InUse: being its
  // child gives no share in the lock.
  if (child == 0) _exit(LockProgramFolder(folder) == FolderLock::InUse ? 0 : 1);
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a second holder got the lock";
  EXPECT_EQ(FolderNames(folder).size(), 0u) << "the lock wrote into the folder";
  std::string why;
  // A folder that cannot be locked at all is told apart from one that another game holds.
  EXPECT_EQ(LockProgramFolder(folder + "missing/", &why), FolderLock::Unavailable);
  EXPECT_FALSE(why.empty());
#endif
}

namespace {
// A plain function serves as the handler, so the flag it sets lives outside the test.
bool closeRequested = false;
void OnClose() { closeRequested = true; }
}  // namespace

TEST(QuitSignals, ATerminationSignalBecomesTheCloseRequest) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows closes the game by console and window events, not POSIX signals";
#else
  for (int signal : {SIGTERM, SIGINT}) {
    // The statement runs in a process of its own, so the handlers and the flag set there do not
    // reach the other signal's turn. An uncaught signal would kill that process, which does not
    // count as exiting with 0. The request must be absent before the signal and present after the
    // next ProcessWindowEvents.
    EXPECT_EXIT(
        {
          SetWindowCloseHandler(OnClose);
          CatchQuitSignals();
          ProcessWindowEvents();
          bool before = closeRequested;
          std::raise(signal);
          ProcessWindowEvents();
          std::exit(!before && closeRequested && QuitSignalled() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "")
        << signal;
  }
#endif
}
