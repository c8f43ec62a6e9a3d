// Writing JSON the way the state dump always has, and reading it strictly:
// what is read may come from a hostile program or server, so anything that
// is not plain JSON is refused rather than guessed at.
#include "core/json.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

std::string Escaped(const std::string& text, bool utf8) {
  std::string out = "\"";
  // The bytes must be unsigned: where char is signed, 0xE9 would be negative, pass the test for
  // control characters and print as more than four digits.
  for (unsigned char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20 || c == 0x7F || c == '<' || c == '>' || c == '&' || (c >= 0x80 && !utf8)) {
          char buffer[8];
          std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
          out += buffer;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  return out + "\"";
}

}  // namespace

std::string JsonText(const std::string& text) { return Escaped(text, false); }
std::string JsonUtf8Text(const std::string& text) { return Escaped(text, true); }

std::string JsonNumber(double value) {
  // JSON has no notation for NaN or the infinities.
  if (!std::isfinite(value)) return "null";
  if (value == std::floor(value) && std::fabs(value) < 1e15) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.0f", value);
    return buffer;
  }
  char buffer[40];
  // Tries more digits until the text reads back as the same double; 17 always suffice. 0.1 stops
  // at the first try, while a float's 0.1 widened to double needs all 17.
  for (int precision = 6; precision <= 17; ++precision) {
    std::snprintf(buffer, sizeof buffer, "%.*g", precision, value);
    if (std::strtod(buffer, nullptr) == value) break;
  }
  return buffer;
}

// Writes the comma owed by the value before, so every value and every opening bracket must go
// through here. An empty name writes no key, which is how array items are made.
void JsonWriter::Key(const std::string& name) {
  if (NeedComma) Out += ",";
  NeedComma = false;
  if (!name.empty()) Out += "\n" + JsonText(name) + ":";
}

void JsonWriter::Number(const std::string& name, double value) {
  Key(name);
  Out += JsonNumber(value);
  NeedComma = true;
}

void JsonWriter::Bool(const std::string& name, bool value) {
  Key(name);
  Out += value ? "true" : "false";
  NeedComma = true;
}

void JsonWriter::Text(const std::string& name, const std::string& value) {
  Key(name);
  Out += JsonText(value);
  NeedComma = true;
}

void JsonWriter::BeginObject(const std::string& name) {
  Key(name);
  Out += "{";
  // The first member must not be preceded by a comma; EndObject sets the flag again because the
  // finished object is itself a value that the next one must be parted from.
  NeedComma = false;
}

void JsonWriter::EndObject() {
  Out += "}";
  NeedComma = true;
}

void JsonWriter::BeginArray(const std::string& name) {
  Key(name);
  Out += "[";
  NeedComma = false;
}

void JsonWriter::EndArray() {
  Out += "]";
  NeedComma = true;
}

namespace {

// The one value that failed lookups return by reference, so they never refer to a temporary.
const JsonValue kMissing;
// ReadValue calls itself for each level, so this bounds the stack that a text can use. The
// outermost value has depth 0, and depth 64 is still read.
constexpr int kDeepest = 64;

// A cursor over a text that it only refers to, so the text must outlive it. Failed is never
// cleared: after a failure the reading functions return up the chain, and ParseJson discards
// whatever was built.
struct Reader {
  const std::string& Text;
  std::size_t At = 0;
  bool Failed = false;

  // Records the failure and yields false, so that a caller can do both in one return.
  bool Fail() { return !(Failed = true); }
  void SkipBlanks() {
    while (At < Text.size() && (Text[At] == ' ' || Text[At] == '\n' || Text[At] == '\r' || Text[At] == '\t')) ++At;
  }
  // Blanks are skipped even when the character is not found, so it must not be used inside a
  // string or a number.
  bool Take(char c) {
    SkipBlanks();
    if (At < Text.size() && Text[At] == c) return ++At, true;
    return false;
  }
  bool TakeWord(const char* word) {
    std::size_t length = std::strlen(word);
    if (Text.compare(At, length, word) != 0) return false;
    At += length;
    return true;
  }
  bool Hex4(unsigned& code) {
    if (At + 4 > Text.size()) return false;
    code = 0;
    for (int i = 0; i < 4; ++i) {
      char h = Text[At++];
      int digit = h >= '0' && h <= '9' ? h - '0' : h >= 'a' && h <= 'f' ? h - 'a' + 10 : h >= 'A' && h <= 'F' ? h - 'A' + 10 : -1;
      if (digit < 0) return false;
      code = code * 16 + unsigned(digit);
    }
    return true;
  }
  static void AppendUtf8(std::string& out, unsigned code) {
    if (code < 0x80) {
      out += char(code);
    } else if (code < 0x800) {
      out += char(0xC0 | (code >> 6));
      out += char(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
      out += char(0xE0 | (code >> 12));
      out += char(0x80 | ((code >> 6) & 0x3F));
      out += char(0x80 | (code & 0x3F));
    } else {
      out += char(0xF0 | (code >> 18));
      out += char(0x80 | ((code >> 12) & 0x3F));
      out += char(0x80 | ((code >> 6) & 0x3F));
      out += char(0x80 | (code & 0x3F));
    }
  }
  // \uXXXX, a surrogate pair as one character; a lone surrogate is no text.
  bool Unicode(std::string& out) {
    unsigned code = 0, low = 0;
    if (!Hex4(code)) return false;
    if (code >= 0xDC00 && code <= 0xDFFF) return false;
    if (code >= 0xD800 && code <= 0xDBFF) {
      if (!TakeWord("\\u") || !Hex4(low) || low < 0xDC00 || low > 0xDFFF) return false;
      // Each half carries ten bits: D83D and DE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600.
      code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
    }
    AppendUtf8(out, code);
    return true;
  }
  bool ReadString(std::string& out) {
    if (!Take('"')) return Fail();
    while (At < Text.size()) {
      char c = Text[At++];
      if (c == '"') return true;
      // A raw line break or other control character is refused inside a string; it must come as an
      // escape.
      if (static_cast<unsigned char>(c) < 0x20) return Fail();
      if (c != '\\') {
        out += c;
        continue;
      }
      if (At >= Text.size()) return Fail();
      char e = Text[At++];
      switch (e) {
        case '"': case '\\': case '/': out += e; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'u': if (!Unicode(out)) return Fail(); break;
        default: return Fail();
      }
    }
    return Fail();
  }
  bool Digits() {
    std::size_t from = At;
    while (At < Text.size() && Text[At] >= '0' && Text[At] <= '9') ++At;
    return At > from;
  }
  // -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?
  bool ReadNumber(JsonValue& value) {
    std::size_t from = At;
    if (At < Text.size() && Text[At] == '-') ++At;
    // Nothing more is read after a leading zero, so 012 gives 0 and leaves 12 behind, which the
    // caller then refuses.
    if (At < Text.size() && Text[At] == '0') ++At;
    else if (!Digits()) return Fail();
    if (At < Text.size() && Text[At] == '.' && (++At, !Digits())) return Fail();
    if (At < Text.size() && (Text[At] == 'e' || Text[At] == 'E')) {
      ++At;
      if (At < Text.size() && (Text[At] == '+' || Text[At] == '-')) ++At;
      if (!Digits()) return Fail();
    }
    value.What = JsonValue::Number;
    // The digits are kept as written because a double can't hold every whole number above 2 to the
    // 53rd.
    value.Chars = Text.substr(from, At - from);
    value.Value = std::strtod(value.Chars.c_str(), nullptr);
    return true;
  }
  JsonValue ReadValue(int depth) {
    JsonValue value;
    SkipBlanks();
    if (At >= Text.size() || depth > kDeepest) return Fail(), value;
    char c = Text[At];
    if (c == '{') {
      value.What = JsonValue::Object;
      ++At;
      // The empty object is settled first, so after a comma a member is required and {"a":1,}
      // fails.
      if (Take('}')) return value;
      do {
        std::string name;
        SkipBlanks();
        if (!ReadString(name) || !Take(':')) return Fail(), value;
        // A name that occurs twice keeps its last value.
        value.Fields[name] = ReadValue(depth + 1);
      } while (!Failed && Take(','));
      if (!Take('}')) Fail();
    } else if (c == '[') {
      value.What = JsonValue::Array;
      ++At;
      if (Take(']')) return value;
      do value.Items.push_back(ReadValue(depth + 1));
      while (!Failed && Take(','));
      if (!Take(']')) Fail();
    } else if (c == '"') {
      value.What = JsonValue::Text;
      // The result can be ignored here: a bad string has already set Failed.
      ReadString(value.Chars);
    } else if (TakeWord("true")) {
      value.What = JsonValue::Bool;
      value.Flag = true;
    } else if (TakeWord("false")) {
      value.What = JsonValue::Bool;
    } else if (TakeWord("null")) {
      value.What = JsonValue::Null;
    } else {
      ReadNumber(value);
    }
    return value;
  }
};

}  // namespace

// A value that is no object has no fields, so lookups can be chained, as in a["x"]["y"], and end
// in Missing without a check at each step.
const JsonValue& JsonValue::operator[](const std::string& name) const {
  auto found = Fields.find(name);
  return found == Fields.end() ? kMissing : found->second;
}

const JsonValue& JsonValue::operator[](std::size_t index) const {
  return index < Items.size() ? Items[index] : kMissing;
}

JsonValue ParseJson(const std::string& text) {
  Reader reader{text};
  JsonValue value = reader.ReadValue(0);
  reader.SkipBlanks();
  // Anything left after the value, as in 1 2, refuses the whole text. A plain null is different
  // from a refusal: it gives Null, which counts as present.
  if (reader.Failed || reader.At != text.size()) return JsonValue{};
  return value;
}
