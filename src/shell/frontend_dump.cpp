// The front end's part of the harness state dump: menu pages and cursor,
// the mission pack shown in the chooser, and the console.
#include "shell/statedump.h"

#include "shell/console.h"
#include "shell/frontend.h"
#include "world/missions.h"

void DumpFrontEndState(StateJson& json) {
  json.Bool("InOptionsMenu", InOptionsMenu);
  json.Bool("InStyleMenu", InStyleMenu);
  json.Bool("InPackMenu", InPackMenu);
  json.Number("MenuCursor", MenuCursor);
  json.Bool("MenuMusicStarted", MenuMusicStarted);
  json.Number("PackIndex", PackIndex);
  json.Number("PackCount", PackCount);
  json.BeginArray("PackFiles");
  for (int16_t i = 0; i < PackCount && i < 256; ++i) json.TextValue(PackFiles[i]);
  json.EndArray();
  json.Text("PackName", PackName);
  json.Text("PackAuthor", PackAuthor);
  json.Text("PackComments", PackComments);
  json.Number("PackCompleted", PackCompleted);
  json.Bool("AboutPictureAlt", AboutPictureAlt);
  json.Bool("ConsoleOpen", ConsoleOpen);
  json.Bool("ConsoleClosing", ConsoleClosing);
  json.Text("ConsoleInput", ConsoleInput);
  json.Number("ConsoleBackPos", ConsoleBackPos);
  json.Number("ConsoleTextPos", ConsoleTextPos);
}
