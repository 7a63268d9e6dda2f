// The host reaching up to the scenario it is played by: the include check must name it.
#include "platform/host_framework.h"
#include "sim/base/utf8_path.h"
#include "sim/play/scenario.h"
#include "sim/render/image.h"
