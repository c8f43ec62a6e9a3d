// The world's part of the harness state dump: camera, level, chopper, and
// the bomb and blast slots as arrays of records.
#include "world/world_dump.h"

#include "world/bombs.h"
#include "world/chopper.h"
#include "world/level.h"

namespace {

void DumpBombs(StateJson& json) {
  json.BeginArray("Bombs");
  for (const BombRec& bomb : Bombs) {
    json.BeginObject();
    json.Bool("Active", bomb.Active);
    json.Number("X", bomb.X);
    json.Number("Y", bomb.Y);
    json.Number("VelY", bomb.VelY);
    json.Number("Size", bomb.Size);
    json.EndObject();
  }
  json.EndArray();
}

void DumpBlasts(StateJson& json) {
  json.BeginArray("Blasts");
  for (const BlastRec& blast : Blasts) {
    json.BeginObject();
    json.Bool("Active", blast.Active);
    json.Number("X", blast.X);
    json.Number("Y", blast.Y);
    json.Number("FrameX", blast.FrameX);
    json.EndObject();
  }
  json.EndArray();
}

}  // namespace

void DumpWorldState(StateJson& json) {
  json.Number("ScrollX", ScrollX);
  json.Number("CloudDrift", CloudDrift);
  json.Number("LevelTheme", LevelTheme);
  json.Number("LevelAdjectiveIndex", LevelAdjectiveIndex);
  json.Number("LevelNounIndex", LevelNounIndex);
  json.Number("ChopperX", ChopperX);
  json.Number("ChopperY", ChopperY);
  json.Number("ChopperVelX", ChopperVelX);
  json.Number("ChopperVelY", ChopperVelY);
  json.Bool("ChopperFlying", ChopperFlying);
  json.Number("ChopperFacing", ChopperFacing);
  json.Number("ChopperFrameY", ChopperFrameY);
  json.Number("BombCooldown", BombCooldown);
  json.Text("BombTexture", BombTexture);
  DumpBombs(json);
  DumpBlasts(json);
}
