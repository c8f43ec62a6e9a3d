// Builds every picture and sound of the game from the sources in assets/:
//   assetgen ASSETS_FOLDER OUTPUT_FOLDER
// Writes the archive members into OUTPUT_FOLDER, the desktop and web icons into
// OUTPUT_FOLDER/icons, and scratch files into OUTPUT_FOLDER/work. The same
// sources always give the same bytes.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <stdexcept>

#include "effects.h"
#include "pictures.h"

namespace fs = std::filesystem;

namespace {
// Turns an assets folder into finished game files in two passes: pictures are drawn from the
// palette and named pixel maps gathered in one Art, then sounds are made from text parameters,
// speech lines and tunes. main creates the work folder, and with it the output folder around it,
// before either pass writes. Errors travel up as exceptions to main, which ends with status 1;
// files written before the error stay behind.
Art LoadArt(const fs::path& assets) {
  Art art;
  art.Pal = LoadPalette((assets / "palette.txt").string());
  std::vector<fs::path> files;
  for (const auto& e : fs::directory_iterator(assets / "pixmaps"))
    if (e.path().extension() == ".txt") files.push_back(e.path());
  // Directory iteration has no promised order, so sorting makes the load order the same on each
  // run.
  std::sort(files.begin(), files.end());
  for (const fs::path& f : files)
    for (auto& [name, img] : LoadPixelMaps(f.string(), art.Pal)) {
      // Names are shared across all the files, so a repeat stops the build instead of silently
      // replacing the earlier map.
      if (art.Maps.count(name)) throw std::runtime_error("pixel map " + name + " defined twice");
      art.Maps[name] = img;
    }
  return art;
}

void WritePictures(const Art& art, const fs::path& out) {
  // The whole table is drawn before the first BMP is saved, so an exception while drawing one of
  // these leaves none of them written by this run. The first item of each pair becomes the file
  // name.
  const std::pair<const char*, Image> pictures[] = {
      {"chopper", ChopperSheet(art)},        {"bomb", BombPicture(art)},
      {"blast", BlastStrip(art)},            {"soldier", SoldierSheet(art)},
      {"tank", TankSheet(art)},              {"bullet", BulletPicture(art)},
      {"crate", CratePicture(art)},          {"chute", ChutePicture(art)},
      {"missstar", StarPicture(art)},        {"bgcloud", CloudTile(art)},
      {"bg", HillsTile(art)},                {"bg2", MountainsTile(art)},
      {"ground1", SnowGround(art)},          {"ground2", GrassGround(art)},
      {"logo", LogoPicture(art)},            {"crewshot", CrewShot(art)},
      {"crewshot2", CrewShot2(art)},         {"classic_bg", ClassicBackground(art)},
      {"classic_chopper", ClassicChopperSheet(art)}, {"classic_bomb", ClassicBombSheet(art)},
      {"classic_soldier", ClassicSoldierSheet(art)},
  };
  for (const auto& [name, img] : pictures) SaveBmp(img, (out / (std::string(name) + ".bmp")).string());
  SavePng(ConsolePicture(art), (out / "console.png").string());
  for (int size : {64, 128, 192, 512}) {
    fs::path dir = out / "icons" / (std::to_string(size) + "x" + std::to_string(size));
    // An existing folder is no error here, so the tool can run again over its own output.
    fs::create_directories(dir);
    SavePng(IconPicture(art, size), (dir / "skyrattler.png").string());
  }
}

void WriteSounds(const fs::path& assets, const fs::path& out, const fs::path& work) {
  Params params = LoadParams((assets / "sounds.txt").string());
  for (const NamedWave& nw : MakeEffects(params)) SaveWav(nw.W, (out / nw.Name).string());
  for (const NamedWave& nw : MakeAnnouncements(LoadLines((assets / "speech.txt").string()), params, work.string()))
    SaveWav(nw.W, (out / nw.Name).string());

  double tempo = 0;
  Tune tune = LoadTune((assets / "tunes.txt").string(), "title", tempo);
  Wave title = MakeTune(tune, tempo, EffectRate);
  Reverb(title, 0.12, 1.2, 0.4);
  Finish(title, params, Param(params, "mix", "music_rms_db"));
  SaveWav(title, (out / "title.wav").string());

  // The jingle is cut to four seconds, its ring faded into the cut.
  tune = LoadTune((assets / "tunes.txt").string(), "logo", tempo);
  Wave logo = MakeTune(tune, tempo, 44100);
  Reverb(logo, 0.15, 1.4, 0.2);
  // Resizing cuts a longer tune and pads a shorter one with silence; at 44100 samples a second the
  // length becomes 176400. The fades must follow, since they need the final end.
  logo.S.resize(4 * logo.Rate, 0.0f);
  Fades(logo, 0.004, 0.6);
  Finish(logo, params, Param(params, "mix", "music_rms_db"));
  fs::path jingle = work / "logo.wav";
  // The encoder reads from a file, so the WAV goes to the work folder and only the MP3 lands
  // beside the other sounds.
  SaveWav(logo, jingle.string());
  RunTool({"lame", "--quiet", "--noreplaygain", "-m", "m", "-b", "128", jingle.string(), (out / "logo.mp3").string()});
}
}  // namespace

int main(int argc, char** argv) {
  // argc counts the program name too, so 3 means two arguments. Wrong usage returns 2, apart from
  // the 1 of a failed build.
  if (argc != 3) {
    std::fprintf(stderr, "usage: assetgen ASSETS_FOLDER OUTPUT_FOLDER\n");
    return 2;
  }
  try {
    fs::path assets = argv[1], out = argv[2], work = out / "work";
    // Checked before any folder is created, so a mistyped assets path leaves no empty output
    // behind.
    if (!fs::is_directory(assets)) throw std::runtime_error("no assets folder " + assets.string());
    fs::create_directories(work);
    WritePictures(LoadArt(assets), out);
    WriteSounds(assets, out, work);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "assetgen: %s\n", e.what());
    return 1;
  }
  return 0;
}
