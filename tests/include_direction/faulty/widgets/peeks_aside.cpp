// A widget that includes another widget: the include check must name it.
#include "widgets/peeks_aside.h"
#include "widgets/other_widget.h"
