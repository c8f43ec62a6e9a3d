// The ground forces, supplies and pop-ups as the harness sees them at the
// end of a run.
#include "forces/forces_dump.h"

#include "forces/crates.h"
#include "forces/popups.h"
#include "forces/soldiers.h"
#include "forces/tanks.h"

namespace {

// One entry for each of SoldierRec's eight members, matching the count that Records stores in
// RecordMembers; a member added to the record needs a line here too.
constexpr DumpField kSoldierFields[] = {
    Field<&SoldierRec::Active>("Active"),
    Field<&SoldierRec::BounceVel>("BounceVel"),
    Field<&SoldierRec::X>("X"),
    Field<&SoldierRec::Y>("Y"),
    Field<&SoldierRec::FrameY>("FrameY"),
    Field<&SoldierRec::Angle>("Angle"),
    Field<&SoldierRec::VelX>("VelX"),
    Field<&SoldierRec::VelY>("VelY"),
};

// Height and Width read 0 in a slot until its first UpdateTank sets them to 64 and 88. The
// bullet's position and speed stay from the last shot while BulletActive is false.
constexpr DumpField kTankFields[] = {
    Field<&TankRec::Active>("Active"),
    Field<&TankRec::HitPoints>("HitPoints"),
    Field<&TankRec::X>("X"),
    Field<&TankRec::Y>("Y"),
    Field<&TankRec::FrameX>("FrameX"),
    Field<&TankRec::Height>("Height"),
    Field<&TankRec::Width>("Width"),
    Field<&TankRec::BulletActive>("BulletActive"),
    Field<&TankRec::BulletVelY>("BulletVelY"),
    Field<&TankRec::BulletVelX>("BulletVelX"),
    Field<&TankRec::BulletX>("BulletX"),
    Field<&TankRec::BulletY>("BulletY"),
    Field<&TankRec::TintR>("TintR"),
    Field<&TankRec::TintG>("TintG"),
    Field<&TankRec::TintB>("TintB"),
};

constexpr DumpField kCrateFields[] = {
    Field<&CrateRec::Active>("Active"),
    Field<&CrateRec::Kind>("Kind"),
    Field<&CrateRec::X>("X"),
    Field<&CrateRec::Y>("Y"),
};

// Text is a std::string, so it has no fixed byte size, unlike the fields above it.
constexpr DumpField kPopupFields[] = {
    Field<&PopupRec::X>("X"),
    Field<&PopupRec::Y>("Y"),
    Field<&PopupRec::Alpha>("Alpha"),
    Field<&PopupRec::FadingOut>("FadingOut"),
    Field<&PopupRec::Active>("Active"),
    Field<&PopupRec::Text>("Text"),
};

// Entries hold addresses, so values are read when the table is used. The live counts belong beside
// the records: RunSpawnSchedule compares against them, not against the Active flags.
constexpr DumpVariable kForcesVariables[] = {
    Records("Soldiers", Soldiers, kSoldierFields),
    Records("Tanks", Tanks, kTankFields),
    Records("Crates", Crates, kCrateFields),
    Records("Popups", Popups, kPopupFields),
    Variable("LiveSoldiers", LiveSoldiers),
    Variable("LiveTanks", LiveTanks),
};

}  // namespace

// The span stays valid for the whole run, since the table has static storage.
std::span<const DumpVariable> ForcesDumpTable() { return kForcesVariables; }

void DumpForcesState(JsonWriter& json) { WriteVariables(json, kForcesVariables); }
