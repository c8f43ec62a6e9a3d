// The display device's capability report.
#include "graphics/driverinfo.h"

void WriteVideoDriverInfo() {}
