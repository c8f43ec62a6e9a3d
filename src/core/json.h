// The one JSON of the game, its score server and its tests: a writer (the
// state dump, a replay's verdict, the server's answers) and a strict reader
// for what comes in (the verdict the server reads from the game, a server's
// answer the game reads, a dump the tests read).
#pragma once

#include <cstddef>
#include <limits>
#include <map>
#include <string>
#include <vector>

// A text quoted and escaped, so that it can never end a string nor a page's
// script block: quotes, backslashes, control characters and < > & escaped.
// The game's texts are single-byte characters, each byte written as the
// code point of its value...
std::string JsonText(const std::string& text);
// ...the server's are UTF-8, written as they are.
std::string JsonUtf8Text(const std::string& text);
// The shortest text that reads back as the same number; whole numbers plain.
std::string JsonNumber(double value);

struct JsonWriter {
  std::string Out;
  bool NeedComma = false;

  // A member's name; none for an array's items.
  void Key(const std::string& name);
  void Number(const std::string& name, double value);
  void Bool(const std::string& name, bool value);
  void Text(const std::string& name, const std::string& value);
  void BeginObject(const std::string& name = "");
  void EndObject();
  void BeginArray(const std::string& name);
  void EndArray();
};

struct JsonValue {
  enum Kind { Missing, Null, Bool, Number, Text, Array, Object } What = Missing;
  bool Flag = false;
  // NaN unless this is a number, so a missing field equals no value.
  double Value = std::numeric_limits<double>::quiet_NaN();
  // A text's characters (UTF-8), or a number as it was written.
  std::string Chars;
  std::vector<JsonValue> Items;
  std::map<std::string, JsonValue> Fields;

  // A member by name; a Missing value when there is none (or this is no object).
  const JsonValue& operator[](const std::string& name) const;
  // An array item; Missing beyond the end.
  const JsonValue& operator[](std::size_t index) const;
  bool Present() const { return What != Missing; }
};

// Reads one JSON value and nothing after it; a Missing value for anything
// that is not JSON, or that nests deeper than any of ours.
JsonValue ParseJson(const std::string& text);
