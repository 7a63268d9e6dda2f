// The simulator's library taking the command line's options: the folder cycle the include
// check must name (cli/ includes play/, so play/ must not include cli/).
#pragma once

#include "sim/cli/options.h"
#include "sim/host/host.h"
