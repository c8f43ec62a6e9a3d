// The classic mode's part of the harness state dump: its counters, the
// chopper, the frame colour, the status line and every bomb and soldier slot.
#include "classic/classic_dump.h"

#include "classic/classic.h"

namespace {

// Lists every member of ClassicBombRec. A member added to the struct needs a row here, or neither
// the dump nor a KeepVariables over this table will see it.
constexpr DumpField kClassicBombFields[] = {
    Field<&ClassicBombRec::Active>("Active"),
    Field<&ClassicBombRec::X>("X"),
    Field<&ClassicBombRec::Y>("Y"),
    Field<&ClassicBombRec::HitsLeft>("HitsLeft"),
    Field<&ClassicBombRec::Age>("Age"),
    Field<&ClassicBombRec::FrameY>("FrameY"),
    Field<&ClassicBombRec::VelY>("VelY"),
};

// The same rule holds for ClassicSoldierRec: a row for each member, in the order they are written.
constexpr DumpField kClassicSoldierFields[] = {
    Field<&ClassicSoldierRec::Active>("Active"),
    Field<&ClassicSoldierRec::X>("X"),
    Field<&ClassicSoldierRec::Y>("Y"),
    Field<&ClassicSoldierRec::FrameY>("FrameY"),
};

// The rows refer to the live variables, so a dump shows their values at the time of the call. The
// row order is the order of the output and also of kept values, so values kept with this table
// must be put back with the same one.
constexpr DumpVariable kClassicVariables[] = {
    Variable("ClassicScreen", ClassicScreen),
    Variable("ClassicOver", ClassicOver),
    Variable("ClassicScore", ClassicScore),
    Variable("ClassicMissed", ClassicMissed),
    Variable("ClassicHits", ClassicHits),
    Variable("ClassicLiveSoldiers", ClassicLiveSoldiers),
    Variable("ClassicChopperX", ClassicChopperX),
    Variable("ClassicChopperY", ClassicChopperY),
    Variable("ClassicChopperFacing", ClassicChopperFacing),
    Variable("ClassicChopperFrameY", ClassicChopperFrameY),
    Variable("ClassicBackRed", ClassicBackRed),
    Variable("ClassicBackGreen", ClassicBackGreen),
    Variable("ClassicBackBlue", ClassicBackBlue),
    Variable("MessageText", MessageText),
    Variable("MessageAlpha", MessageAlpha),
    Variable("MessageRising", MessageRising),
    Records("ClassicBombs", ClassicBombs, kClassicBombFields),
    Records("ClassicSoldiers", ClassicSoldiers, kClassicSoldierFields),
};

}  // namespace

// The span views a table that lives as long as the program, so callers may hold on to it.
std::span<const DumpVariable> ClassicDumpTable() { return kClassicVariables; }

void DumpClassicState(JsonWriter& json) { WriteVariables(json, kClassicVariables); }
