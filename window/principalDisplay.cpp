// TODO(display)
#include "window/principal.h"
void principal::TimerShow_Timer() {}
