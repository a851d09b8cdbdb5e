// TODO(display)
#include "window/principal.h"
void principal::cmdCopiar_Click() {}
