// The world's part of the harness state dump: camera, level, chopper, and
// the bomb and blast slots as arrays of records.
#include "world/world_dump.h"

#include "world/bombs.h"
#include "world/chopper.h"
#include "world/level.h"

namespace {

// Pairs names with the world's variables and with the fields of its bomb and blast records, so the
// state dump can walk them as data. The two field tables describe one record each, and the world
// table attaches them to the slot arrays. Both functions below use that one table, so an entry
// added there reaches the dump and the callers that list it alike.
constexpr DumpField kBombFields[] = {
    Field<&BombRec::Active>("Active"),
    Field<&BombRec::X>("X"),
    Field<&BombRec::Y>("Y"),
    Field<&BombRec::VelY>("VelY"),
    Field<&BombRec::Size>("Size"),
};

constexpr DumpField kBlastFields[] = {
    Field<&BlastRec::Active>("Active"),
    Field<&BlastRec::X>("X"),
    Field<&BlastRec::Y>("Y"),
    Field<&BlastRec::FrameX>("FrameX"),
};

// Built at compile time, so it can only refer to the globals, not hold their values. The field
// tables it names must stand above it.
constexpr DumpVariable kWorldVariables[] = {
    Variable("ScrollX", ScrollX),
    Variable("CloudDrift", CloudDrift),
    Variable("LevelTheme", LevelTheme),
    Variable("LevelAdjectiveIndex", LevelAdjectiveIndex),
    Variable("LevelNounIndex", LevelNounIndex),
    Variable("ChopperX", ChopperX),
    Variable("ChopperY", ChopperY),
    Variable("ChopperVelX", ChopperVelX),
    Variable("ChopperVelY", ChopperVelY),
    Variable("ChopperFlying", ChopperFlying),
    Variable("ChopperFacing", ChopperFacing),
    Variable("ChopperFrameY", ChopperFrameY),
    Variable("BombCooldown", BombCooldown),
    Variable("BombTexture", BombTexture),
    Records("Bombs", Bombs, kBombFields),
    Records("Blasts", Blasts, kBlastFields),
};

}  // namespace

// The span views a table that lives as long as the program, so callers may keep it.
std::span<const DumpVariable> WorldDumpTable() { return kWorldVariables; }

void DumpWorldState(JsonWriter& json) { WriteVariables(json, kWorldVariables); }
