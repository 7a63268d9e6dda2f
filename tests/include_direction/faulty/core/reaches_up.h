// A core file that reaches up to the spine: the include check must name it.
#pragma once

#include "spine/plugin.h"
