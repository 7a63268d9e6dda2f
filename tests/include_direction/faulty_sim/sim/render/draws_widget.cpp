// The renderer drawing a widget of the module itself rather than the module's draw calls: the
// include check must name it.
#include "sim/render/image.h"
#include "widgets/money_counter.h"
