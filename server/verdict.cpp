// What the verifier said, read strictly: a board shows only figures that a
// real game can have, whatever the program printed.
#include <cstdlib>
#include <map>

#include "core/json.h"
#include "verifier.h"

namespace {

// Turns the verifier's exit status and JSON output into a verdict that is either fully checked or
// a refusal. ReadVerdict flattens the object into text fields, lets a refusal through with its
// reason, and otherwise checks each figure before it marks the verdict valid. All verdicts made
// here are final, so the submission is settled and not tried again.
constexpr const char* kTypeable =
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"
    "!@#$%^&*(),<.>;:-_=+[{]}'\"\\|/? ";
constexpr size_t kMostPackName = 64;

// The text must be a whole number to its end: "3.0" and "1e3" are refused. Nineteen digits can
// still exceed an int64; strtoll then gives its largest value, which the callers' upper bounds
// refuse.
bool ReadWhole(const std::string& text, int64_t low, int64_t high, int64_t& value) {
  if (text.empty() || text.size() > 19) return false;
  char* end = nullptr;
  long long v = std::strtoll(text.c_str(), &end, 10);
  if (*end != '\0' || v < low || v > high) return false;
  value = v;
  return true;
}

// The cast lets bytes from 0x80 up, as in UTF-8 text, pass; as signed chars they would be negative
// and count as control characters.
bool IsPlainText(const std::string& text) {
  for (char ch : text)
    if (static_cast<unsigned char>(ch) < 0x20 || ch == 0x7f) return false;
  return true;
}

VerdictRec Refused(const std::string& reason) {
  VerdictRec verdict;
  verdict.Final = true;
  verdict.Reason = reason;
  return verdict;
}

// The verdict is one object of plain values, each kept as its text (a
// string's characters, a number as written): anything nested is no verdict.
bool FlatFields(const std::string& output, std::map<std::string, std::string>& fields) {
  JsonValue verdict = ParseJson(output);
  if (verdict.What != JsonValue::Object) return false;
  for (const auto& [key, value] : verdict.Fields) {
    switch (value.What) {
      case JsonValue::Text:
      case JsonValue::Number: fields[key] = value.Chars; break;
      case JsonValue::Bool: fields[key] = value.Flag ? "true" : "false"; break;
      case JsonValue::Null: fields[key] = "null"; break;
      default: return false;
    }
  }
  return true;
}

// Only lowercase digits pass, so a game has one spelling and the store's comparison of identities
// finds it. An empty identity, which the unique index leaves out, cannot get through.
bool IsGameIdentity(const std::string& text) {
  return text.size() == 64 && text.find_first_not_of("0123456789abcdef") == std::string::npos;
}

}  // namespace

// The empty name is allowed.
bool IsEnterableName(const std::string& name) {
  if (name.size() > 12 || (!name.empty() && name[0] == ' ')) return false;
  for (char ch : name)
    if (ch == '\0' || std::string(kTypeable).find(ch) == std::string::npos) return false;
  return true;
}

VerdictRec ReadVerdict(int exitStatus, const std::string& output) {
  // Looking up a missing field gives an empty text. The checks below refuse that for all but the
  // name and the pack, which may be empty.
  std::map<std::string, std::string> f;
  if (!FlatFields(output, f) || !f.count("valid")) return Refused("the verifier gave no verdict");
  bool valid = f["valid"] == "true";
  // Looked at before the exit status, so a verifier that exits with an error for a bad replay
  // still has its reason kept.
  if (!valid) {
    std::string reason = IsPlainText(f["reason"]) && !f["reason"].empty() ? f["reason"] : "the replay is not valid";
    return Refused(reason.substr(0, 200));
  }
  if (exitStatus != 0) return Refused("the verifier gave no verdict");
  VerdictRec v = Refused("");
  int64_t difficulty = 0;
  // "ANN  " becomes "ANN", and a name of spaces alone becomes empty; without this the padding
  // would count towards the 12 characters.
  std::string name = f["name"];
  while (!name.empty() && name.back() == ' ') name.pop_back();
  if (f["mode"] != "modern" && f["mode"] != "classic") return Refused("the replay's mode is unknown");
  if (!ReadWhole(f["difficulty"], 1, 3, difficulty)) return Refused("the replay's difficulty is out of range");
  if (!ReadWhole(f["score"], 0, INT32_MAX, v.Score)) return Refused("the replay's score is out of range");
  if (!ReadWhole(f["passes"], 1, INT32_MAX, v.Passes)) return Refused("the replay's length is out of range");
  if (!IsEnterableName(name)) return Refused("the name is not one the game lets a player enter");
  if (f["pack"].size() > kMostPackName || !IsPlainText(f["pack"])) return Refused("the mission pack's name is not allowed");
  if (!IsGameIdentity(f["game"])) return Refused("the verifier named no game");
  // Set once all checks have passed; each refusal above returns a fresh verdict, without the
  // figures read so far.
  v.Valid = true;
  v.Mode = f["mode"];
  v.Difficulty = int32_t(difficulty);
  v.Pack = f["pack"];
  v.Name = name;
  v.Game = f["game"];
  return v;
}
