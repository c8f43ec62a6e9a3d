// The frozen list of format 2's start state, and the start a verifier puts
// in from it. The list is the replays' own: the state dump may grow and
// change, this list never does, so that every file kept since 1.0 reads.
#include "replays/start_state.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <span>
#include <type_traits>

#include "classic/classic.h"
#include "core/loop.h"
#include "core/state.h"
#include "forces/crates.h"
#include "forces/popups.h"
#include "forces/soldiers.h"
#include "forces/tanks.h"
#include "replays/standing.h"
#include "screens/console.h"
#include "screens/frontend.h"
#include "screens/helpscreen.h"
#include "screens/highscore.h"
#include "world/bombs.h"
#include "world/chopper.h"
#include "world/level.h"
#include "world/missions.h"

namespace {

// What a value of the list is to a verifier:
enum class FieldUse : uint8_t {
  // Checked by Holdable, then put into the game as the file has it.
  Kept,    // left behind by earlier games and the menus: taken, held to what a run can hold
  // Gathered by NotePlace and judged as a whole by PlaceIsAStart, because one value alone does not
  // tell a start from the middle of a game.
  Start,   // the place a game begins from: must be that place's own value
  // Compared by AgreesWithTheHead, so the two copies in a file cannot tell different stories.
  Option,  // named by the replay's head as well: must agree with it
  // The file's own value is never put in: PutFresh writes the fresh one in its place. The two
  // scores are still read, for the wording of a refusal.
  Reset,   // set up by the game's own start: the verifier's is a fresh program's
};

struct StartFieldRec {
  // Names the live variable by address and type, so the same entry serves for keeping, checking
  // and putting back.
  DumpVariable Variable;
  FieldUse Use;
  // A kept number's range, a kept text's least and most letters; none: any value.
  double Low = 0, High = 0;
  // A reset array of records: every slot as a fresh program has it.
  void (*Fresh)() = nullptr;
};

// The array is a template argument, so each use is a plain function without parameters, which is
// what the Fresh pointer can hold.
template <auto& Slots>
void FreshSlots() {
  // Assigning a new record restores the members' own default values and handles text members
  // properly, where zeroing the bytes would do neither.
  for (auto& slot : Slots) slot = std::remove_reference_t<decltype(slot)>{};
}

// The order of a record's fields is the order of its values in the file. Adding, removing or
// moving one shifts all that follows, in this table and in the other field tables below.
constexpr DumpField kBombFields[] = {Field<&BombRec::Active>("Active"), Field<&BombRec::X>("X"),
                                     Field<&BombRec::Y>("Y"), Field<&BombRec::VelY>("VelY"),
                                     Field<&BombRec::Size>("Size")};
constexpr DumpField kBlastFields[] = {Field<&BlastRec::Active>("Active"), Field<&BlastRec::X>("X"),
                                      Field<&BlastRec::Y>("Y"), Field<&BlastRec::FrameX>("FrameX")};
constexpr DumpField kSoldierFields[] = {
    Field<&SoldierRec::Active>("Active"), Field<&SoldierRec::BounceVel>("BounceVel"), Field<&SoldierRec::X>("X"),
    Field<&SoldierRec::Y>("Y"),           Field<&SoldierRec::FrameY>("FrameY"),       Field<&SoldierRec::Angle>("Angle"),
    Field<&SoldierRec::VelX>("VelX"),     Field<&SoldierRec::VelY>("VelY")};
constexpr DumpField kTankFields[] = {
    Field<&TankRec::Active>("Active"),       Field<&TankRec::HitPoints>("HitPoints"),
    Field<&TankRec::X>("X"),                 Field<&TankRec::Y>("Y"),
    Field<&TankRec::FrameX>("FrameX"),       Field<&TankRec::Height>("Height"),
    Field<&TankRec::Width>("Width"),         Field<&TankRec::BulletActive>("BulletActive"),
    Field<&TankRec::BulletVelY>("BulletVelY"), Field<&TankRec::BulletVelX>("BulletVelX"),
    Field<&TankRec::BulletX>("BulletX"),     Field<&TankRec::BulletY>("BulletY"),
    Field<&TankRec::TintR>("TintR"),         Field<&TankRec::TintG>("TintG"),
    Field<&TankRec::TintB>("TintB")};
constexpr DumpField kCrateFields[] = {Field<&CrateRec::Active>("Active"), Field<&CrateRec::Kind>("Kind"),
                                      Field<&CrateRec::X>("X"), Field<&CrateRec::Y>("Y")};
// Text is kept among the start texts while the other fields go into the start bytes, so one slot
// takes from both lists.
constexpr DumpField kPopupFields[] = {Field<&PopupRec::X>("X"),           Field<&PopupRec::Y>("Y"),
                                      Field<&PopupRec::Alpha>("Alpha"),   Field<&PopupRec::FadingOut>("FadingOut"),
                                      Field<&PopupRec::Active>("Active"), Field<&PopupRec::Text>("Text")};
// The list's range of 12 to 12 for these tables applies to Name alone; Holdable leaves the numbers
// of a record unranged.
constexpr DumpField kHighScoreFields[] = {Field<&HighScoreRow::Name>("Name"), Field<&HighScoreRow::Score>("Score"),
                                          Field<&HighScoreRow::Medal>("Medal")};
constexpr DumpField kClassicBombFields[] = {
    Field<&ClassicBombRec::Active>("Active"), Field<&ClassicBombRec::X>("X"),
    Field<&ClassicBombRec::Y>("Y"),           Field<&ClassicBombRec::HitsLeft>("HitsLeft"),
    Field<&ClassicBombRec::Age>("Age"),       Field<&ClassicBombRec::FrameY>("FrameY"),
    Field<&ClassicBombRec::VelY>("VelY")};
constexpr DumpField kClassicSoldierFields[] = {Field<&ClassicSoldierRec::Active>("Active"),
                                               Field<&ClassicSoldierRec::X>("X"), Field<&ClassicSoldierRec::Y>("Y"),
                                               Field<&ClassicSoldierRec::FrameY>("FrameY")};

// The largest int32_t: a kept tick may be anything from 0 up, and a negative one is refused.
constexpr double kTick = 2147483647;

// In the order 1.0 wrote them: its shell's variables, the steady-messages
// setting, the menus, the mission pack shown and the console, the world,
// the forces, the high-score tables, the results and the classic mode.
const StartFieldRec kStartFields[] = {
    {Variable("Screen", Screen), FieldUse::Start},
    {Variable("FrameToggle", FrameToggle), FieldUse::Kept},
    {Variable("AnimTick", AnimTick), FieldUse::Kept, 0, kTick},
    {Variable("FlashTick", FlashTick), FieldUse::Kept, 0, kTick},
    {Variable("ClockTick", ClockTick), FieldUse::Kept, 0, kTick},
    {Variable("LastAnimTick", LastAnimTick), FieldUse::Kept, 0, kTick},
    {Variable("LastFlashTick", LastFlashTick), FieldUse::Kept, 0, kTick},
    {Variable("LastClockTick", LastClockTick), FieldUse::Kept, 0, kTick},
    {Variable("LoopIndex", LoopIndex), FieldUse::Kept, 0, 2},
    {Variable("Difficulty", Difficulty), FieldUse::Option},
    {Variable("SoundEnabled", SoundEnabled), FieldUse::Kept},
    {Variable("VoiceEnabled", VoiceEnabled), FieldUse::Kept},
    {Variable("Score", Score), FieldUse::Reset},
    {Variable("SoldiersMissed", SoldiersMissed), FieldUse::Reset},
    {Variable("Ammo", Ammo), FieldUse::Reset},
    {Variable("MaxAmmo", MaxAmmo), FieldUse::Reset},
    {Variable("Fuel", Fuel), FieldUse::Reset},
    {Variable("MaxFuel", MaxFuel), FieldUse::Reset},
    {Variable("SoldiersKilled", SoldiersKilled), FieldUse::Reset},
    {Variable("TanksKilled", TanksKilled), FieldUse::Reset},
    {Variable("CratesCaught", CratesCaught), FieldUse::Reset},
    {Variable("BombsDropped", BombsDropped), FieldUse::Reset},
    {Variable("BombsOnTarget", BombsOnTarget), FieldUse::Reset},
    {Variable("GameStyle", GameStyle), FieldUse::Start},
    {Variable("Paused", Paused), FieldUse::Kept},
    {Variable("GameOver", GameOver), FieldUse::Reset},
    {Variable("GetReadySoundPlayed", GetReadySoundPlayed), FieldUse::Reset},
    {Variable("Gravity", Gravity), FieldUse::Option},
    {Variable("CheatsUnlocked", CheatsUnlocked), FieldUse::Option},
    {Variable("CheatInvulnerable", CheatInvulnerable), FieldUse::Option},
    {Variable("CheatBounce", CheatBounce), FieldUse::Option},
    {Variable("CheatClassicPhysics", CheatClassicPhysics), FieldUse::Option},
    {Variable("CheatUpgradeCratesOnly", CheatUpgradeCratesOnly), FieldUse::Option},
    {Variable("NewScoreRank", NewScoreRank), FieldUse::Reset},
    {Variable("EnteringName", EnteringName), FieldUse::Start},
    {Variable("SteadyMessages", SteadyMessages), FieldUse::Kept},
    {Variable("InOptionsMenu", InOptionsMenu), FieldUse::Start},
    {Variable("InStyleMenu", InStyleMenu), FieldUse::Start},
    {Variable("InPackMenu", InPackMenu), FieldUse::Start},
    {Variable("MenuCursor", MenuCursor), FieldUse::Start},
    {Variable("MenuMusicStarted", MenuMusicStarted), FieldUse::Reset},
    {Variable("PackIndex", PackIndex), FieldUse::Kept, 0, 254},
    {Variable("PackCount", PackCount), FieldUse::Kept, 0, 255},
    {Variable("PackName", PackName), FieldUse::Kept, 0, 126},
    {Variable("PackAuthor", PackAuthor), FieldUse::Kept, 0, 126},
    {Variable("PackComments", PackComments), FieldUse::Kept, 0, 126},
    {Variable("PackCompleted", PackCompleted), FieldUse::Kept},
    {Variable("AboutPictureAlt", AboutPictureAlt), FieldUse::Kept},
    {Variable("ConsoleOpen", ConsoleOpen), FieldUse::Start},
    {Variable("ConsoleClosing", ConsoleClosing), FieldUse::Kept},
    {Variable("ConsoleInput", ConsoleInput), FieldUse::Kept, 0, 256},
    {Variable("ConsoleBackPos", ConsoleBackPos), FieldUse::Kept, -1000, 1000},
    {Variable("ConsoleTextPos", ConsoleTextPos), FieldUse::Kept, -1000, 1000},
    {Variable("ScrollX", ScrollX), FieldUse::Kept, 0, 1920},
    {Variable("CloudDrift", CloudDrift), FieldUse::Kept, 0, 399},
    {Variable("LevelTheme", LevelTheme), FieldUse::Reset},
    {Variable("LevelAdjectiveIndex", LevelAdjectiveIndex), FieldUse::Reset},
    {Variable("LevelNounIndex", LevelNounIndex), FieldUse::Reset},
    {Variable("ChopperX", ChopperX), FieldUse::Reset},
    {Variable("ChopperY", ChopperY), FieldUse::Reset},
    {Variable("ChopperVelX", ChopperVelX), FieldUse::Reset},
    {Variable("ChopperVelY", ChopperVelY), FieldUse::Reset},
    {Variable("ChopperFlying", ChopperFlying), FieldUse::Reset},
    {Variable("ChopperFacing", ChopperFacing), FieldUse::Kept, 0, 98},
    {Variable("ChopperFrameY", ChopperFrameY), FieldUse::Kept, 0, 144},
    {Variable("BombCooldown", BombCooldown), FieldUse::Kept, 0, 32767},
    {Variable("BombTexture", BombTexture), FieldUse::Reset},
    {Records("Bombs", Bombs, kBombFields), FieldUse::Reset, 0, 0, FreshSlots<Bombs>},
    {Records("Blasts", Blasts, kBlastFields), FieldUse::Reset, 0, 0, FreshSlots<Blasts>},
    {Records("Soldiers", Soldiers, kSoldierFields), FieldUse::Reset, 0, 0, FreshSlots<Soldiers>},
    {Records("Tanks", Tanks, kTankFields), FieldUse::Reset, 0, 0, FreshSlots<Tanks>},
    {Records("Crates", Crates, kCrateFields), FieldUse::Reset, 0, 0, FreshSlots<Crates>},
    {Records("Popups", Popups, kPopupFields), FieldUse::Reset, 0, 0, FreshSlots<Popups>},
    {Variable("LiveSoldiers", LiveSoldiers), FieldUse::Reset},
    {Variable("LiveTanks", LiveTanks), FieldUse::Reset},
    {Records("", HighScores[1], kHighScoreFields), FieldUse::Kept, 12, 12},
    {Records("", HighScores[2], kHighScoreFields), FieldUse::Kept, 12, 12},
    {Records("", HighScores[3], kHighScoreFields), FieldUse::Kept, 12, 12},
    {Values("HighScoreReserved", &HighScoreReserved[1], 3), FieldUse::Kept},
    {Variable("FadeAlpha", FadeAlpha), FieldUse::Reset},
    {Variable("GameOverSoundPlayed", GameOverSoundPlayed), FieldUse::Reset},
    {Variable("NameBuffer", NameBuffer), FieldUse::Kept, 0, 14},
    {Variable("ClassicScreen", ClassicScreen), FieldUse::Start},
    {Variable("ClassicOver", ClassicOver), FieldUse::Kept},
    {Variable("ClassicScore", ClassicScore), FieldUse::Reset},
    {Variable("ClassicMissed", ClassicMissed), FieldUse::Reset},
    {Variable("ClassicHits", ClassicHits), FieldUse::Reset},
    {Variable("ClassicLiveSoldiers", ClassicLiveSoldiers), FieldUse::Reset},
    {Variable("ClassicChopperX", ClassicChopperX), FieldUse::Reset},
    {Variable("ClassicChopperY", ClassicChopperY), FieldUse::Reset},
    {Variable("ClassicChopperFacing", ClassicChopperFacing), FieldUse::Reset},
    {Variable("ClassicChopperFrameY", ClassicChopperFrameY), FieldUse::Kept, 0, 147},
    {Variable("ClassicBackRed", ClassicBackRed), FieldUse::Kept, 0, 1},
    {Variable("ClassicBackGreen", ClassicBackGreen), FieldUse::Kept, 0, 1},
    {Variable("ClassicBackBlue", ClassicBackBlue), FieldUse::Kept, 0, 1},
    {Variable("MessageText", MessageText), FieldUse::Kept, 0, 256},
    {Variable("MessageAlpha", MessageAlpha), FieldUse::Kept, 0, 1},
    {Variable("MessageRising", MessageRising), FieldUse::Kept},
    {Records("ClassicBombs", ClassicBombs, kClassicBombFields), FieldUse::Reset, 0, 0, FreshSlots<ClassicBombs>},
    {Records("ClassicSoldiers", ClassicSoldiers, kClassicSoldierFields), FieldUse::Reset, 0, 0, FreshSlots<ClassicSoldiers>},
};

// A span of one, looking into the entry itself, so it is good only as long as the entry lives.
// Those of kStartFields last the whole run.
std::span<const DumpVariable> VariableOf(const StartFieldRec& field) { return {&field.Variable, 1}; }

}  // namespace

// Each field is kept by itself and added to the end, which is the same division TakePart makes on
// the way back. Numbers and texts land in two separate lists, each in the order of kStartFields.
KeptValues KeepStartState() {
  KeptValues all;
  for (const StartFieldRec& field : kStartFields) {
    KeptValues part = KeepVariables(VariableOf(field));
    all.Bytes.insert(all.Bytes.end(), part.Bytes.begin(), part.Bytes.end());
    all.Texts.insert(all.Texts.end(), part.Texts.begin(), part.Texts.end());
  }
  return all;
}

// A fingerprint of the list's shape, not of the game's values: it changes when an entry or record
// field is renamed, moved, retyped or resized. How a field is used and its range do not enter, so
// those can change without it showing here.
uint64_t StartLayoutHash() {
  uint64_t hash = 0xCBF29CE484222325ull;
  // The hash is captured by reference and carried from call to call, so the order of the entries
  // counts as well as their text.
  auto mix = [&hash](const std::string& text) {
    for (char c : text) hash = (hash ^ uint8_t(c)) * 0x100000001B3ull;
  };
  for (const StartFieldRec& field : kStartFields) {
    const DumpVariable& v = field.Variable;
    // The count is mixed in so that a longer array differs from a shorter one of the same name and
    // type. The type goes in as its number, so reordering DumpType changes the hash too.
    mix(std::string(v.Name) + ":" + std::to_string(int(v.Type)) + ":" + std::to_string(v.Count));
    for (const DumpField& f : v.Fields) mix(std::string(f.Name) + ":" + std::to_string(int(f.Type)));
  }
  return hash;
}

namespace {

// The file's start state, read field by field in the list's order.
struct CarriedRec {
  const ReplayRec& Replay;
  // Two cursors, since bytes and texts lie in separate lists and each field moves them on by
  // different amounts.
  size_t Byte = 0, Text = 0;
};

// Cuts the next field's share out of the file and moves the cursors past it. Fields must be taken
// in list order, as nothing in the file says where one ends.
bool TakePart(CarriedRec& carried, const StartFieldRec& field, KeptValues& part) {
  // The live values are kept only to learn how many bytes and texts the field takes; what they
  // hold is not used.
  KeptValues shape = KeepVariables(VariableOf(field));
  const ReplayRec& r = carried.Replay;
  // Tested before any iterator is made, since one beyond the vector's end is undefined. On failure
  // neither cursor has moved.
  if (carried.Byte + shape.Bytes.size() > r.StartBytes.size() || carried.Text + shape.Texts.size() > r.StartTexts.size())
    return false;
  part.Bytes.assign(r.StartBytes.begin() + long(carried.Byte), r.StartBytes.begin() + long(carried.Byte + shape.Bytes.size()));
  part.Texts.assign(r.StartTexts.begin() + long(carried.Text), r.StartTexts.begin() + long(carried.Text + shape.Texts.size()));
  carried.Byte += shape.Bytes.size();
  carried.Text += shape.Texts.size();
  return true;
}

// One value's bytes as a number (a Boolean as 0 or 1, anything else in its byte as 2).
double NumberAt(const unsigned char* at, DumpType type) {
  switch (type) {
    // The 2 stands for a byte that is no Boolean, such as 7, so that Holdable can refuse it and an
    // option with it agrees with neither on nor off.
    case DumpType::Bool: return *at <= 1 ? *at : 2;
    // Copied out rather than read through a cast pointer, because a value in the byte vector need
    // not be aligned for its type. Integers of 32 bits and floats fit a double exactly.
    case DumpType::Int16: { int16_t v; std::memcpy(&v, at, sizeof v); return v; }
    case DumpType::Int32: { int32_t v; std::memcpy(&v, at, sizeof v); return v; }
    case DumpType::Float: { float v; std::memcpy(&v, at, sizeof v); return v; }
    case DumpType::Double: { double v; std::memcpy(&v, at, sizeof v); return v; }
    default: return 0;
  }
}


// The types of a field's values in the order they are kept.
std::vector<DumpType> ValueTypes(const DumpVariable& v) {
  // A stride of 0 marks a single value, which counts once whatever Count says.
  size_t count = v.Stride == 0 ? 1 : v.Count;
  std::vector<DumpType> types;
  // Slot by slot, and field by field within a slot: two crates give Active, Kind, X, Y, Active,
  // Kind, X, Y. Holdable walks the bytes by this order, so it must match the order in which the
  // values were kept.
  for (size_t i = 0; i < count; ++i) {
    if (v.Type != DumpType::Records) types.push_back(v.Type);
    else for (const DumpField& f : v.Fields) types.push_back(f.Type);
  }
  return types;
}

// Every value within what a run can hold: Booleans are 0 or 1, numbers
// within the field's range, texts of the field's length.
bool Holdable(const StartFieldRec& field, const KeptValues& part) {
  // A range with both ends 0 means none was given, so a value that may only be 0 cannot be
  // expressed this way; 0 to 1 does count as a range.
  bool ranged = field.Low != 0 || field.High != 0;
  // One place in the bytes and one in the texts; each value moves only its own.
  size_t byte = 0, text = 0;
  for (DumpType type : ValueTypes(field.Variable)) {
    if (type == DumpType::Text) {
      size_t letters = part.Texts[text++].size();
      // With 12 to 12, as the high-score names have it, a name of 11 or 13 letters is refused.
      if (ranged && (letters < field.Low || letters > field.High)) return false;
      continue;
    }
    double value = NumberAt(&part.Bytes[byte], type);
    // Moved on before the tests, by the size of the type just read, so the next turn starts at the
    // next value.
    byte += DumpTypeSize(type);
    if (type == DumpType::Bool && value > 1) return false;
    bool records = field.Variable.Type == DumpType::Records;
    // Written as "not inside" so that a NaN is refused: each comparison with it is false, and a
    // test for "below or above" would let it through. Numbers in records are left out because the
    // range there is meant for texts; 12 to 12 would otherwise refuse a score of 1250.
    if (!records && ranged && !(value >= field.Low && value <= field.High)) return false;
  }
  return true;
}

// The first value of a part as a number. Only for fields that keep at least one byte, so never for
// a text.
double Scalar(const KeptValues& part, DumpType type) { return NumberAt(part.Bytes.data(), type); }

void PutFresh(const StartFieldRec& field) {
  const DumpVariable& v = field.Variable;
  // Arrays must leave here: the switch below clears a single value at the address, which would be
  // the first one only.
  if (field.Fresh) return field.Fresh();
  switch (v.Type) {
    // A string has to be assigned, since zeroing its bytes would destroy its inner state.
    case DumpType::Text: *static_cast<std::string*>(v.Address) = ""; break;
    // All bytes zero read as false, 0 or 0.0 for the number types in the list.
    default: std::memset(v.Address, 0, DumpTypeSize(v.Type)); break;
  }
}

// Where the file says its game began, by the places a run begins games at.
struct PlaceRec {
  // Doubles, because Scalar hands each value over as one; the small whole numbers of the screens
  // compare exactly.
  double Screen = 0, ClassicScreen = 0, MenuCursor = 0, GameStyle = 0;
  // Menus is true when one or more of the three menu pages were open.
  bool Menus = false, ConsoleOpen = false, EnteringName = false, ClassicOver = false;
  // Used only in the wording of a refusal, not in the judgement.
  int32_t Score = 0, ClassicScore = 0;
};

// Knows three starts: the main menu for a modern game, the classic title, and the classic end
// display for another round. The two mid-game cases come first so that they get a reason of their
// own with the score, instead of the general one further down.
bool PlaceIsAStart(const PlaceRec& p, ReplayMode mode, StartKind& kind, std::string& reason) {
  if (p.Screen == ScreenModern) {
    reason = "the replay starts in the middle of a modern game (score " + std::to_string(p.Score) + ")";
    return false;
  }
  // A classic game that is over goes on past this test, because its end display is where a
  // play-again start happens.
  if (p.Screen == ScreenClassic && p.ClassicScreen == ClassicGameScreen && !p.ClassicOver) {
    reason = "the replay starts in the middle of a classic game (score " + std::to_string(p.ClassicScore) + ")";
    return false;
  }
  // Shared by all three starts: no menu page, console or name entry in the way, and GameStyle at
  // 0.
  bool plain = !p.Menus && !p.ConsoleOpen && !p.EnteringName && p.GameStyle == 0;
  // The classic mode must stand at its title as well, even though the main menu is what shows.
  bool mainMenu = plain && p.Screen == ScreenFrontEnd && p.MenuCursor == 0 && p.ClassicScreen == ClassicTitleScreen;
  bool classic = plain && p.Screen == ScreenClassic && p.MenuCursor == 1;
  bool title = classic && p.ClassicScreen == ClassicTitleScreen;
  bool again = classic && p.ClassicScreen == ClassicGameScreen && p.ClassicOver;
  // At most one of the three can be true, as the screens they ask for exclude one another, so the
  // choice below is clear.
  if (!mainMenu && !title && !again) {
    reason = "the replay does not start where a game begins";
    return false;
  }
  kind = mainMenu ? StartKind::MainMenu : title ? StartKind::ClassicTitle : StartKind::PlayAgain;
  // Only the main menu starts a modern game and only the other two a classic one. A head that says
  // modern with a start at the classic title is refused here.
  if ((mode == ReplayMode::Modern) != mainMenu) {
    reason = "the replay's mode is not that of the game it starts";
    return false;
  }
  return true;
}

// An option of the start state agrees with the head's.
bool AgreesWithTheHead(const StartFieldRec& field, const KeptValues& part, const ReplayRec& r) {
  // The list's entry is recognised by its name, so renaming a variable there without changing
  // these comparisons would send it to the cheat test at the end.
  const char* name = field.Variable.Name;
  double value = Scalar(part, field.Variable.Type);
  if (std::strcmp(name, "Difficulty") == 0) return value == r.Difficulty;
  // Compared bit for bit, as the head holds the double's raw bits; even 0.0 and -0.0 count as
  // different.
  if (std::strcmp(name, "Gravity") == 0) return std::memcmp(part.Bytes.data(), &r.Gravity, sizeof r.Gravity) == 0;
  // What remains is a cheat, by its flag: with Cheats at 5, CheatBounce (4) must be 1 and
  // CheatInvulnerable (2) must be 0.
  return value == ((r.Cheats & CheatFlagNamed(name)) != 0 ? 1 : 0);
}

// The last branch takes each name not listed before it as a menu page, so a new field of use Start
// needs its own branch here. A stray Boolean byte counts against the file: it makes the console
// open, but a classic game not over.
void NotePlace(PlaceRec& place, const char* name, double value) {
  if (std::strcmp(name, "Screen") == 0) place.Screen = value;
  else if (std::strcmp(name, "ClassicScreen") == 0) place.ClassicScreen = value;
  else if (std::strcmp(name, "MenuCursor") == 0) place.MenuCursor = value;
  else if (std::strcmp(name, "GameStyle") == 0) place.GameStyle = value;
  else if (std::strcmp(name, "ConsoleOpen") == 0) place.ConsoleOpen = value != 0;
  else if (std::strcmp(name, "EnteringName") == 0) place.EnteringName = value != 0;
  else if (std::strcmp(name, "ClassicOver") == 0) place.ClassicOver = value == 1;
  else if (std::strcmp(name, "Score") == 0) place.Score = int32_t(value);
  else if (std::strcmp(name, "ClassicScore") == 0) place.ClassicScore = int32_t(value);
  else if (value != 0) place.Menus = true;  // one of the menu pages
}

// Reads the live variables and not the file's parts, so it must run after the start has been put
// in.
bool TheClocksFit(const ReplayRec& r) {
  // Without a reading there is nothing to come before, so the largest number lets the clocks pass.
  int64_t next = r.Clock.empty() ? INT64_MAX : int64_t(r.Clock.front());
  // The three ticks must rise in this order up to the first reading: 5000, 5000, 5016 fit before a
  // reading of 5032, but not before one of 5010. Each Last value may not be later than its own
  // tick.
  return AnimTick <= FlashTick && FlashTick <= ClockTick && ClockTick <= next && LastAnimTick <= AnimTick &&
         LastFlashTick <= FlashTick && LastClockTick <= ClockTick;
}

// What lies outside the list and a start leaves as a fresh run has it.
void PutFreshSurroundings() {
  // These are not in the list, so no file carries them; without this, what the program did before
  // would remain beside the new start.
  HelpOpen = false;
  HelpCapturing = -1;
  for (std::string& file : PackFiles) file.clear();
}

}  // namespace

// Works in three sweeps: cut the file into parts, check them, and only then write to the game. A
// refusal in the first two leaves the game's variables as they were. The two checks after the
// writing look at the live variables, so a false from them comes with the start already in place.
bool PutInTheStart(const ReplayRec& replay, StartKind& kind, std::string& reason) {
  CarriedRec carried{replay};
  // One part for each entry, at the same index as in kStartFields; the later loops rely on that.
  std::vector<KeptValues> parts;
  PlaceRec place;
  for (const StartFieldRec& field : kStartFields) {
    // The reference is good only until the next emplace_back may move the parts, so it is used
    // within this turn alone.
    KeptValues& part = parts.emplace_back();
    // The comma sets the reason first and then makes false the value returned; the other refusals
    // here do the same.
    if (!TakePart(carried, field, part)) return reason = "damaged file: the start state is cut short", false;
    const char* name = field.Variable.Name;
    // ClassicOver is Kept and the two scores are Reset, yet the place needs them: the first tells
    // a play-again from a game under way, the scores go into the reason.
    bool placeField = field.Use == FieldUse::Start || std::strcmp(name, "ClassicOver") == 0 ||
                      std::strcmp(name, "Score") == 0 || std::strcmp(name, "ClassicScore") == 0;
    if (placeField) NotePlace(place, name, Scalar(part, field.Variable.Type));
  }
  // Both lists must be used up exactly. Anything left means that the file was written by another
  // list, and its values may have landed in the wrong fields.
  if (carried.Byte != replay.StartBytes.size() || carried.Text != replay.StartTexts.size())
    return reason = "damaged file: the start state is longer than format 2 keeps", false;
  // Judged before the single values, so a replay begun in mid-game is told so rather than refused
  // over some detail.
  if (!PlaceIsAStart(place, replay.Mode, kind, reason)) return false;
  for (size_t i = 0; i < std::size(kStartFields); ++i) {
    const StartFieldRec& field = kStartFields[i];
    if (field.Use == FieldUse::Option && !AgreesWithTheHead(field, parts[i], replay))
      return reason = "damaged file: the options differ from the game's start", false;
    // The high-score tables have an empty name in the list, which is why the reason puts one in
    // for them.
    if (field.Use == FieldUse::Kept && !Holdable(field, parts[i]))
      return reason = std::string("the start state holds what no game leaves behind (") +
                      (field.Variable.Name[0] ? field.Variable.Name : "HighScores") + ")",
             false;
  }
  for (size_t i = 0; i < std::size(kStartFields); ++i) {
    const StartFieldRec& field = kStartFields[i];
    // The file's value for such a field is dropped here, so nothing in it can hand the game a
    // score or a bomb already falling.
    if (field.Use == FieldUse::Reset) PutFresh(field);
    else PutBackVariables(parts[i], VariableOf(field));
  }
  PutFreshSurroundings();
  // The two ranges in the list cannot see each other, so the pair is checked here: with PackCount
  // 3 the index may be 0 to 2, and with no packs only 0.
  if (PackCount == 0 ? PackIndex != 0 : PackIndex >= PackCount)
    return reason = "the start state holds what no game leaves behind (PackIndex)", false;
  if (!TheClocksFit(replay)) return reason = "the start state's clocks do not come before the game's", false;
  return true;
}
