// A small JSON writer for the harness's state dump.
#include "core/statedump.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

std::string NumberJson(double value) {
  if (!std::isfinite(value)) return "null";
  if (value == std::floor(value) && std::fabs(value) < 1e15) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.0f", value);
    return buffer;
  }
  // Shortest text that reads back as the same double.
  char buffer[40];
  for (int precision = 6; precision <= 17; ++precision) {
    std::snprintf(buffer, sizeof buffer, "%.*g", precision, value);
    if (std::strtod(buffer, nullptr) == value) break;
  }
  return buffer;
}

}  // namespace

std::string JsonEscape(const std::string& text) {
  std::string out = "\"";
  for (unsigned char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20 || c >= 0x7F) {
          // Texts are single-byte characters: write each byte as its own code point.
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

void StateJson::Key(const std::string& name) {
  if (NeedComma) Out += ",";
  NeedComma = false;
  if (!name.empty()) Out += "\n" + JsonEscape(name) + ":";
}

void StateJson::Number(const std::string& name, double value) {
  Key(name);
  Out += NumberJson(value);
  NeedComma = true;
}

void StateJson::Bool(const std::string& name, bool value) {
  Key(name);
  Out += value ? "true" : "false";
  NeedComma = true;
}

void StateJson::Text(const std::string& name, const std::string& value) {
  Key(name);
  Out += JsonEscape(value);
  NeedComma = true;
}

void StateJson::NumberValue(double value) { Number("", value); }
void StateJson::BoolValue(bool value) { Bool("", value); }
void StateJson::TextValue(const std::string& value) { Text("", value); }

void StateJson::BeginObject(const std::string& name) {
  Key(name);
  Out += "{";
  NeedComma = false;
}

void StateJson::EndObject() {
  Out += "}";
  NeedComma = true;
}

void StateJson::BeginArray(const std::string& name) {
  Key(name);
  Out += "[";
  NeedComma = false;
}

void StateJson::EndArray() {
  Out += "]";
  NeedComma = true;
}
