// getpwuid_r: the password database (files, LDAP or whatever NSS is set to) knows each user's home.
#include "platform/linux/HomeFolder.h"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

namespace platform::sys {

namespace {

std::string PasswordHome()
{
    long hint = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(hint > 0 ? static_cast<std::size_t>(hint) : 4096);
    passwd entry{};
    passwd* found = nullptr;
    int error = 0;
    // ERANGE: the entry (a long list of groups in LDAP, say) does not fit; the limit keeps a lying NSS bounded.
    while ((error = ::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found)) == ERANGE
           && buffer.size() < (1u << 20))
        buffer.resize(buffer.size() * 2);
    if (error != 0 || !found || !found->pw_dir)
        return {};
    return found->pw_dir;
}

}  // namespace

std::string HomeFolder()
{
    if (const char* home = std::getenv("HOME"); home && *home)
        return home;
    std::string home = PasswordHome();
    return home.empty() ? "/" : home;
}

std::string DataHome()
{
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data == '/')
        return data;
    std::string home = HomeFolder();
    if (home.empty() || home.back() != '/')
        home += '/';
    return home + ".local/share";
}

}  // namespace platform::sys
