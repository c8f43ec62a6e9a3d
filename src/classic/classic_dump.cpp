// The classic mode's part of the harness state dump: its counters, the
// chopper, the frame colour, the status line and every bomb and soldier slot.
#include "classic/classic_dump.h"

#include "classic/classic.h"
#include "core/statedump.h"

namespace {

void DumpClassicBombs(StateJson& json) {
  json.BeginArray("ClassicBombs");
  for (const ClassicBombRec& bomb : ClassicBombs) {
    json.BeginObject();
    json.Bool("Active", bomb.Active);
    json.Number("X", bomb.X);
    json.Number("Y", bomb.Y);
    json.Number("HitsLeft", bomb.HitsLeft);
    json.Number("Age", bomb.Age);
    json.Number("FrameY", bomb.FrameY);
    json.Number("VelY", bomb.VelY);
    json.EndObject();
  }
  json.EndArray();
}

void DumpClassicSoldiers(StateJson& json) {
  json.BeginArray("ClassicSoldiers");
  for (const ClassicSoldierRec& soldier : ClassicSoldiers) {
    json.BeginObject();
    json.Bool("Active", soldier.Active);
    json.Number("X", soldier.X);
    json.Number("Y", soldier.Y);
    json.Number("FrameY", soldier.FrameY);
    json.EndObject();
  }
  json.EndArray();
}

}  // namespace

void DumpClassicState(StateJson& json) {
  json.Number("ClassicScreen", ClassicScreen);
  json.Bool("ClassicOver", ClassicOver);
  json.Number("ClassicScore", ClassicScore);
  json.Number("ClassicMissed", ClassicMissed);
  json.Number("ClassicHits", ClassicHits);
  json.Number("ClassicLiveSoldiers", ClassicLiveSoldiers);
  json.Number("ClassicChopperX", ClassicChopperX);
  json.Number("ClassicChopperY", ClassicChopperY);
  json.Number("ClassicChopperFacing", ClassicChopperFacing);
  json.Number("ClassicChopperFrameY", ClassicChopperFrameY);
  json.Number("ClassicBackRed", ClassicBackRed);
  json.Number("ClassicBackGreen", ClassicBackGreen);
  json.Number("ClassicBackBlue", ClassicBackBlue);
  json.Text("MessageText", MessageText);
  json.Number("MessageAlpha", MessageAlpha);
  json.Bool("MessageRising", MessageRising);
  DumpClassicBombs(json);
  DumpClassicSoldiers(json);
}
