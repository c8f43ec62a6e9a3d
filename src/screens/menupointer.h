// The mouse (and a tap in the page) on the menus: a click on a row becomes
// the very keys a player would press for it, so every menu rule holds.
#pragma once

// Once a main-loop pass, before its keys are read: takes the pointer's
// news, shows or hides the pointer, and taps the next key of a click.
void DrivePointer();
