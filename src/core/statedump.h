// The writer of the harness's JSON picture of the game state: each
// subsystem writes its own variables with it, named as the game names them.
#pragma once

#include <cstdint>
#include <string>

struct StateJson {
  std::string Out;
  bool NeedComma = false;

  void Key(const std::string& name);
  void Number(const std::string& name, double value);
  void Bool(const std::string& name, bool value);
  void Text(const std::string& name, const std::string& value);
  // Unnamed values, for arrays.
  void NumberValue(double value);
  void BoolValue(bool value);
  void TextValue(const std::string& value);
  void BeginObject(const std::string& name = "");
  void EndObject();
  void BeginArray(const std::string& name);
  void EndArray();
};

std::string JsonEscape(const std::string& text);
