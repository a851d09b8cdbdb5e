// TODO(names): NBSTAT.
#include "platform/linux/NetbiosStatus.h"
