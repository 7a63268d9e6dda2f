// A header of the base that asks the zip layer above it for its names: the include check must
// name it.
#pragma once

#include "sim/zip/zip_reader.h"
