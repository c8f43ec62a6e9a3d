/*
 * Reads a JSON state dump into a tree of DumpValue nodes for tests to look things up in. ReadDump
 * loads the file and hands its text to ParseDump, which runs a recursive-descent Reader over it.
 * The Reader moves one position forward through the text and notes trouble in a flag that is never
 * cleared, so ParseDump checks it once at the end. Lookups never fail either: an absent name or
 * index yields a shared empty value, so they can be chained freely.
 */
#include "state_dump.h"

#include <cstdlib>

#include "test_support.h"

namespace {

const DumpValue kMissing;

// Holds a reference to the text, which must outlive the Reader.
struct Reader {
  const std::string& Text;
  size_t At = 0;
  bool Failed = false;

  void SkipBlanks() {
    while (At < Text.size() && (Text[At] == ' ' || Text[At] == '\n' || Text[At] == '\r' || Text[At] == '\t')) ++At;
  }
  // Blanks are skipped even when the character does not match, so a failed Take may still move the
  // position.
  bool Take(char c) {
    SkipBlanks();
    if (At < Text.size() && Text[At] == c) { ++At; return true; }
    return false;
  }
  // Does not check what follows the word: "truex" is taken as true, and the left-over x then makes
  // the parse fail.
  bool TakeWord(const char* word) {
    size_t length = std::char_traits<char>::length(word);
    if (Text.compare(At, length, word) != 0) return false;
    At += length;
    return true;
  }
  std::string ReadString() {
    std::string out;
    if (!Take('"')) { Failed = true; return out; }
    while (At < Text.size() && Text[At] != '"') {
      char c = Text[At++];
      if (c != '\\') { out += c; continue; }
      // A backslash as the very last character ends the loop, and the missing closing quote then
      // sets Failed.
      if (At >= Text.size()) break;
      char e = Text[At++];
      switch (e) {
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        case 'r': out += '\r'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'u': {
          // Near the end of the text substr returns fewer than four characters, which the size
          // check catches.
          std::string digits = Text.substr(At, 4);
          if (digits.size() != 4 || digits.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) {
            Failed = true;
            return out;
          }
          unsigned code = static_cast<unsigned>(std::strtoul(digits.c_str(), nullptr, 16));
          At += 4;
          // The code is written out as UTF-8 in one, two or three bytes: 00e9 becomes C3 A9.
          if (code < 0x80) {
            out += static_cast<char>(code);
          } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
          } else {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
          }
          break;
        }
        // Covers the escaped quote, backslash and slash, which stand for themselves.
        default: out += e;
      }
    }
    if (!Take('"')) Failed = true;
    return out;
  }
  DumpValue ReadValue() {
    DumpValue value;
    SkipBlanks();
    if (At >= Text.size()) { Failed = true; return value; }
    char c = Text[At];
    if (c == '{') {
      value.What = DumpValue::Object;
      ++At;
      if (Take('}')) return value;
      do {
        std::string name = ReadString();
        if (!Take(':')) { Failed = true; return value; }
        // If a name occurs twice in an object, the later value replaces the earlier one.
        value.Fields[name] = ReadValue();
      } while (!Failed && Take(','));
      if (!Take('}')) Failed = true;
    } else if (c == '[') {
      value.What = DumpValue::Array;
      ++At;
      if (Take(']')) return value;
      do value.Items.push_back(ReadValue());
      while (!Failed && Take(','));
      if (!Take(']')) Failed = true;
    } else if (c == '"') {
      value.What = DumpValue::Text;
      value.Chars = ReadString();
    } else if (TakeWord("true")) {
      value.What = DumpValue::Bool;
      value.Flag = true;
    } else if (TakeWord("false")) {
      value.What = DumpValue::Bool;
    } else if (TakeWord("null")) {
      value.What = DumpValue::Null;
    } else {
      char* end = nullptr;
      value.Value = std::strtod(Text.c_str() + At, &end);
      // When strtod finds no number it leaves end at the start, so this also catches any character
      // that cannot begin a value.
      if (end == Text.c_str() + At) Failed = true;
      value.What = DumpValue::Number;
      At = static_cast<size_t>(end - Text.c_str());
    }
    return value;
  }
};

}  // namespace

// The value returned for an unknown name has no fields or items itself, so a further lookup on it
// gives the same empty value.
const DumpValue& DumpValue::operator[](const std::string& name) const {
  auto found = Fields.find(name);
  return found == Fields.end() ? kMissing : found->second;
}

const DumpValue& DumpValue::operator[](size_t index) const { return index < Items.size() ? Items[index] : kMissing; }

DumpValue ParseDump(const std::string& json) {
  Reader reader{json};
  DumpValue value = reader.ReadValue();
  reader.SkipBlanks();
  // Text left over after the first value counts as a failure too, and a failed parse gives an
  // empty value, not a half-filled one.
  if (reader.Failed || reader.At != json.size()) return DumpValue{};
  return value;
}

DumpValue ReadDump(const std::string& path) { return ParseDump(ReadFile(path)); }

// Gives one number per record in slot order, so an index in the result is the slot's index. A
// record without the field still takes its place, and a value that is not an array gives an empty
// list.
std::vector<double> SlotValues(const DumpValue& records, const std::string& field) {
  std::vector<double> values;
  for (const DumpValue& record : records.Items) values.push_back(record[field].Value);
  return values;
}
