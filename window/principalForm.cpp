// TODO
#include "window/principal.h"
