// A strict reader for one flat object: anything else is refused rather
// than guessed at, because the object comes from a program fed hostile input.
#include "json.h"

#include <cctype>
#include <cstdio>

namespace {

// Holds a reference, so the text must outlive the cursor. The position only moves forward.
struct Cursor {
  const std::string& text;
  size_t at = 0;
  void SkipSpace() {
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
  }
  // Leading space is consumed even on a mismatch, but the unexpected character stays, so the
  // caller can try another one.
  bool Take(char c) {
    SkipSpace();
    if (at < text.size() && text[at] == c) return ++at, true;
    return false;
  }
};

// Four hex digits reach at most 0xffff, so three bytes are enough. For example 0xe9 takes the
// middle branch and becomes c3 a9.
void AppendUtf8(std::string& out, unsigned code) {
  if (code < 0x80) {
    out += char(code);
  } else if (code < 0x800) {
    out += char(0xc0 | (code >> 6)), out += char(0x80 | (code & 0x3f));
  } else {
    out += char(0xe0 | (code >> 12)), out += char(0x80 | ((code >> 6) & 0x3f)), out += char(0x80 | (code & 0x3f));
  }
}

// Appends to out, so callers pass an empty string; after a failure it may hold part of the text.
bool ReadString(Cursor& c, std::string& out) {
  if (!c.Take('"')) return false;
  while (c.at < c.text.size()) {
    char ch = c.text[c.at++];
    if (ch == '"') return true;
    if (static_cast<unsigned char>(ch) < 0x20) return false;
    if (ch != '\\') {
      out += ch;
      continue;
    }
    if (c.at >= c.text.size()) return false;
    char e = c.text[c.at++];
    switch (e) {
      case '"': case '\\': case '/': out += e; break;
      case 'b': out += '\b'; break;
      case 'f': out += '\f'; break;
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      case 't': out += '\t'; break;
      case 'u': {
        if (c.at + 4 > c.text.size()) return false;
        unsigned code = 0;
        for (int i = 0; i < 4; ++i) {
          char h = c.text[c.at++];
          if (!std::isxdigit(static_cast<unsigned char>(h))) return false;
          // Each digit shifts the earlier ones up by four bits: "0041" runs 0, 0, 4, 65, which is
          // 'A'.
          code = code * 16 + unsigned(std::isdigit(static_cast<unsigned char>(h)) ? h - '0' : (std::tolower(h) - 'a' + 10));
        }
        AppendUtf8(out, code);
        break;
      }
      default: return false;
    }
  }
  return false;
}

// An opening brace or bracket is not among the accepted characters, so a nested value leaves the
// token empty and is refused.
bool ReadScalar(Cursor& c, std::string& out) {
  c.SkipSpace();
  size_t start = c.at;
  while (c.at < c.text.size() && (std::isalnum(static_cast<unsigned char>(c.text[c.at])) ||
                                  c.text[c.at] == '-' || c.text[c.at] == '+' || c.text[c.at] == '.'))
    ++c.at;
  out = c.text.substr(start, c.at - start);
  return !out.empty();
}

}  // namespace

// Use fields only after a true return, since pairs read before an error remain in it.
bool ParseFlatJson(const std::string& text, std::map<std::string, std::string>& fields) {
  Cursor c{text};
  fields.clear();
  if (!c.Take('{')) return false;
  if (c.Take('}')) return true;
  do {
    std::string key, value;
    if (!ReadString(c, key) || !c.Take(':')) return false;
    c.SkipSpace();
    // The quote is only peeked at, because ReadString must consume it itself.
    bool ok = c.at < text.size() && text[c.at] == '"' ? ReadString(c, value) : ReadScalar(c, value);
    if (!ok) return false;
    // A repeated key keeps its last value. After a comma the loop demands another key, so a
    // trailing comma is refused.
    fields[key] = value;
  } while (c.Take(','));
  if (!c.Take('}')) return false;
  c.SkipSpace();
  // Anything but space after the closing brace makes the whole text fail.
  return c.at == text.size();
}

std::string JsonString(const std::string& text) {
  std::string out = "\"";
  for (char ch : text) {
    unsigned char u = static_cast<unsigned char>(ch);
    if (ch == '"' || ch == '\\') {
      out += '\\', out += ch;
    } else if (u < 0x20 || ch == '<' || ch == '>' || ch == '&' || u == 0x7f) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", u);
      out += buf;
    } else {
      out += ch;
    }
  }
  return out + "\"";
}
