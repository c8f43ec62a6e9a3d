// The single per-frame keyboard handler with every binding in its order.
#pragma once

void HandleKeys();
