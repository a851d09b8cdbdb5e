// Error entries go to syslog at error priority, tagged with the program's name.
#include "platform/linux/EventLog.h"

#include <syslog.h>

namespace platform::sys {

void LogErrorEvent(const std::string& text)
{
    // A null ident makes syslog use the program's own name.
    ::openlog(nullptr, LOG_PID, LOG_USER);
    ::syslog(LOG_ERR, "%s", text.c_str());
    ::closelog();
}

void LogNoticeEvent(const std::string& text)
{
    // syslog keeps the ident's pointer until closelog: a literal outlives it.
    ::openlog("Vindra", LOG_PID, LOG_USER);
    ::syslog(LOG_NOTICE, "%s", text.c_str());
    ::closelog();
}

}  // namespace platform::sys
