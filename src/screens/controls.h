// Every key and controller button of every screen, once: the help screen's
// Controls page draws this list and the README's table is this list, so
// the two cannot disagree (a test compares them).
#pragma once

#include <string>
#include <vector>

struct ControlRec {
  const char* Key;
  const char* Pad;      // the controller's button for it, "" for none
  const char* Menus;    // what it does in the menus, "" for nothing
  const char* Modern;   // ... in a modern game
  const char* Classic;  // ... in the classic mode
};

const std::vector<ControlRec>& ControlRows();

// The list as the README's Markdown table, header line first.
std::string ControlsTable();
