// Runs a program directly, as every OS's console does for the command line.
#pragma once

#include <functional>

#include <QString>
#include <QStringList>

#include "platform/Console.h"

class QProcess;

namespace platform::qt {

// What an OS holds a program's whole process tree by (a process group on Linux, a job object on Windows), so what
// the program starts and leaves behind ends with it.
class ProcessTree {
public:
    virtual ~ProcessTree() = default;
    // Before the start: how the program is to be started into the tree.
    virtual void Prepare(QProcess& process) = 0;
    // Once it has started; false when the tree could not be had (the program is then ended at once).
    virtual bool Hold(QProcess& process) = 0;
    // Ends every process of the tree that still runs.
    virtual void End() = 0;
};

// QProcess starts program itself (the system's own search of PATH, no shell that could read its arguments), with
// this process's standard output and error, and no input, in tree. Waits at most timeoutMs, or until stopped()
// says the user asked this program to stop; then, and whenever it ends, its whole tree is ended.
ProgramRun RunDirectly(const QString& program, const QStringList& arguments, int timeoutMs, ProcessTree& tree,
                       const std::function<bool()>& stopped);

}  // namespace platform::qt
