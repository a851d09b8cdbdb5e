// TODO(display)
#include "window/principal.h"
void principal::Command1_Click() {}
