// When soldiers, tanks and crates enter the modern game.
#pragma once

void RunSpawnSchedule();
