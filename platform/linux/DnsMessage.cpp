// TODO(names): ldns message building and parsing.
#include "platform/linux/DnsMessage.h"
