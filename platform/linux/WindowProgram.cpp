// execv keeps the process, so whoever started `vindra` (a desktop menu, a terminal, a test) holds the window's.
#include "platform/WindowProgram.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include <unistd.h>

#include <climits>

namespace platform {

namespace {

// The window program's file name beside the command line's.
constexpr const char* WindowProgramName = "vindra-ventana";

// The folder of this program's own file, links resolved (bin/vindra is a link into libexec/vindra).
std::string OwnFolder()
{
    char path[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0)
        return {};
    const std::string file(path, static_cast<std::size_t>(length));
    return file.substr(0, file.rfind('/'));
}

}  // namespace

int OpenWindowProgram(char** argv)
{
    const std::string program = OwnFolder() + '/' + WindowProgramName;
    ::execv(program.c_str(), argv);
    const int error = errno;
    std::fprintf(stderr, "No he podido abrir la ventana de Vindra (%s): %s\n", program.c_str(), std::strerror(error));
    return 2;
}

}  // namespace platform
