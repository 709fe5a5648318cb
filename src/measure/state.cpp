/*
 * 300 DPI gives 25.4 / 300, about 0.0847 mm per pixel, computed in extended precision.
 */
#include "measure/state.h"

#include "common/extended.h"

namespace tolvara {

double densityScale(int dpi) { return ext::toDouble(ext::div(25.4L, dpi)); }

}  // namespace tolvara
