// --asemanari: the solutions compared with each other, not graded.
#pragma once

#include "oprire.h"
#include "optiuni.h"

// Prints the pairs of solutions that look alike, one line each; the exit status: 0 when none
// is named, 1 when some are, 3 when the comparison could not be made.
int print_alike(const Options& o, Scratches& scratches);
