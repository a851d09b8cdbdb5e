// The user's home folder, where the report goes.
#pragma once

#include <string>

namespace platform::sys {

// HOME when it is set and not empty; else the home folder the password database gives the user running the
// program (a session started without a login, by a service or with env -i, has no HOME); else "/".
std::string HomeFolder();

// The XDG data folder: XDG_DATA_HOME when it is an absolute path (the base directory rules ignore a relative one),
// else .local/share in the home folder.
std::string DataHome();

}  // namespace platform::sys
