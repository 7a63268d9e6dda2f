// A source left in sim/ itself, outside every layer: the include check must name it.
#pragma once

#include <filesystem>
