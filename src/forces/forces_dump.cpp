// The ground forces, supplies and pop-ups as the harness sees them at the
// end of a run.
#include "forces/forces_dump.h"

#include "forces/crates.h"
#include "forces/popups.h"
#include "forces/soldiers.h"
#include "forces/tanks.h"

namespace {

void DumpSoldiers(StateJson& json) {
  json.BeginArray("Soldiers");
  for (const SoldierRec& s : Soldiers) {
    json.BeginObject();
    json.Bool("Active", s.Active);
    json.Number("BounceVel", s.BounceVel);
    json.Number("X", s.X);
    json.Number("Y", s.Y);
    json.Number("FrameY", s.FrameY);
    json.Number("Angle", s.Angle);
    json.Number("VelX", s.VelX);
    json.Number("VelY", s.VelY);
    json.EndObject();
  }
  json.EndArray();
}

void DumpTanks(StateJson& json) {
  json.BeginArray("Tanks");
  for (const TankRec& t : Tanks) {
    json.BeginObject();
    json.Bool("Active", t.Active);
    json.Number("HitPoints", t.HitPoints);
    json.Number("X", t.X);
    json.Number("Y", t.Y);
    json.Number("FrameX", t.FrameX);
    json.Number("Height", t.Height);
    json.Number("Width", t.Width);
    json.Bool("BulletActive", t.BulletActive);
    json.Number("BulletVelY", t.BulletVelY);
    json.Number("BulletVelX", t.BulletVelX);
    json.Number("BulletX", t.BulletX);
    json.Number("BulletY", t.BulletY);
    json.Number("TintR", t.TintR);
    json.Number("TintG", t.TintG);
    json.Number("TintB", t.TintB);
    json.EndObject();
  }
  json.EndArray();
}

void DumpCrates(StateJson& json) {
  json.BeginArray("Crates");
  for (const CrateRec& c : Crates) {
    json.BeginObject();
    json.Bool("Active", c.Active);
    json.Number("Kind", c.Kind);
    json.Number("X", c.X);
    json.Number("Y", c.Y);
    json.EndObject();
  }
  json.EndArray();
}

void DumpPopups(StateJson& json) {
  json.BeginArray("Popups");
  for (const PopupRec& p : Popups) {
    json.BeginObject();
    json.Number("X", p.X);
    json.Number("Y", p.Y);
    json.Number("Alpha", p.Alpha);
    json.Bool("FadingOut", p.FadingOut);
    json.Bool("Active", p.Active);
    json.Text("Text", p.Text);
    json.EndObject();
  }
  json.EndArray();
}

}  // namespace

void DumpForcesState(StateJson& json) {
  DumpSoldiers(json);
  DumpTanks(json);
  DumpCrates(json);
  DumpPopups(json);
  json.Number("LiveSoldiers", LiveSoldiers);
  json.Number("LiveTanks", LiveTanks);
}
