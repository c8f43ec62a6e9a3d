// The harness's JSON picture of the game state at the end of a run. Each
// subsystem writes its own variables, named as the game names them.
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

std::string DumpGameState();
void DumpShellState(StateJson& json);     // shell/shell_dump.cpp
void DumpFrontEndState(StateJson& json);  // shell/frontend_dump.cpp (menus, console, packs)
void DumpWorldState(StateJson& json);     // world/world_dump.cpp
void DumpForcesState(StateJson& json);    // forces/forces_dump.cpp
void DumpClassicState(StateJson& json);   // classic/classic_dump.cpp
