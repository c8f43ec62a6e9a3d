// The "DRIVERINFO" report of the display device's capabilities.
#pragma once

void WriteVideoDriverInfo();
