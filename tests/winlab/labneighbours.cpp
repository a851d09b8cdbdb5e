// The neighbourhood enumeration on the real Windows platform, each name resolved as the window resolves it, printed
// as the Linux lab's labprobe neighbours prints it (tests/lab/NeighbourLines.h), for lab_windows_forgers.py.
#include <QCoreApplication>

#include "platform/windows/WindowsPlatform.h"
#include "tests/lab/NeighbourLines.h"

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    platform::win::WindowsPlatform os;
    PrintNeighbours(os);
    return 0;
}
