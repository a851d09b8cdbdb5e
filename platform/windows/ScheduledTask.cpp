// COM on this thread for the length of one call; every interface released on every path.
#include "platform/windows/ScheduledTask.h"

#include <initguid.h>
#include <windows.h>
#include <taskschd.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>

#include "platform/windows/TaskXml.h"

namespace platform::win {

namespace {

// Owns one interface pointer: Out gives a creating call the slot to fill, and the destructor
// releases whatever was put there.
template <typename T>
struct Held {
    T* Pointer = nullptr;
    ~Held()
    {
        if (Pointer)
            Pointer->Release();
    }
    T** Out() { return &Pointer; }
    T* operator->() const { return Pointer; }
};

// A BSTR copied from a QString for the scheduler's calls and freed at scope end; if allocation
// fails Text is null, which SysFreeString accepts.
struct Bstr {
    BSTR Text;
    explicit Bstr(const QString& text) : Text(::SysAllocString(reinterpret_cast<const wchar_t*>(text.utf16()))) {}
    ~Bstr() { ::SysFreeString(Text); }
};

QString Hresult(HRESULT result)
{
    // Eight hex digits with leading zeros, the usual way HRESULTs are written: E_ACCESSDENIED
    // gives 0x80070005.
    return QStringLiteral("0x%1").arg(static_cast<unsigned long>(result), 8, 16, QLatin1Char('0'));
}

// COM for this thread while it lives: made before the interfaces, ended after they are released.
struct ComScope {
    // S_FALSE, for a thread already in this apartment, also counts as started and is balanced; a
    // failure, such as a thread in another apartment model, is not.
    bool Started = SUCCEEDED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
    ~ComScope()
    {
        if (Started)
            ::CoUninitialize();
    }
};

// The scheduler's root folder, or why not.
struct Scheduler {
    // Member order matters: Com is built first and destroyed last, so Service and Root are
    // released while COM still runs.
    ComScope Com;
    Held<ITaskService> Service;
    Held<ITaskFolder> Root;
    QString Failure;

    Scheduler()
    {
        // Each step runs only after the previous ones succeeded, so result holds the first
        // failure; then Root may stay null and Failure is set, which every caller checks before
        // touching Root.
        HRESULT result = ::CoCreateInstance(CLSID_TaskScheduler, nullptr, CLSCTX_INPROC_SERVER, IID_ITaskService,
                                            reinterpret_cast<void**>(Service.Out()));
        if (SUCCEEDED(result)) {
            // Empty variants connect to the local machine as the current user.
            VARIANT none;
            ::VariantInit(&none);
            result = Service->Connect(none, none, none, none);
        }
        if (SUCCEEDED(result)) {
            Bstr root(QStringLiteral("\\"));
            result = Service->GetFolder(root.Text, Root.Out());
        }
        if (FAILED(result))
            Failure = QStringLiteral("No he podido usar el Programador de tareas (") + Hresult(result) +
                      QStringLiteral(").\n");
    }
};

// vindra.exe beside this program: the one that opens no console, for a task that must show nothing.
QString WindowlessProgram()
{
    const QDir folder(QCoreApplication::applicationDirPath());
    return QDir::toNativeSeparators(folder.filePath(QStringLiteral("vindra.exe")));
}

}  // namespace

// TASK_CREATE_OR_UPDATE makes a second call replace the existing task; the interactive token runs
// it as the signed-in user, only while logged on, with no stored password.
ScheduleAnswer SetScheduledTask(const ScheduledScan& scan)
{
    Scheduler scheduler;
    if (!scheduler.Failure.isEmpty())
        return {false, scheduler.Failure};
    const QString program = WindowlessProgram();
    Bstr name(ScheduledTaskName);
    // The current time goes into the definition; what it sets there is decided in
    // ScheduledTaskXml.
    Bstr xml(ScheduledTaskXml(program, scan, QDateTime::currentDateTime()));
    VARIANT none;
    ::VariantInit(&none);
    Held<IRegisteredTask> task;
    const HRESULT result = scheduler.Root->RegisterTask(name.Text, xml.Text, TASK_CREATE_OR_UPDATE, none, none,
                                                        TASK_LOGON_INTERACTIVE_TOKEN, none, task.Out());
    if (FAILED(result))
        return {false, QStringLiteral("El Programador de tareas no aceptó la tarea «Vindra» (") + Hresult(result) +
                           QStringLiteral(").\n")};
    // With Minutes 15 the line reads "... cada 15 minutos, en la tarea «Vindra» ...", followed by
    // the program's path.
    return {true, QStringLiteral("Programado: vindra ") + scan.Arguments.join(u' ') + QStringLiteral(" cada ") +
                      QString::number(scan.Minutes) + QStringLiteral(" minutos, en la tarea «Vindra» del Programador "
                                                                     "de tareas (") +
                      program + QStringLiteral(").\n")};
}

ScheduleAnswer RemoveScheduledTask()
{
    Scheduler scheduler;
    if (!scheduler.Failure.isEmpty())
        return {false, scheduler.Failure};
    Bstr name(ScheduledTaskName);
    const HRESULT result = scheduler.Root->DeleteTask(name.Text, 0);
    // A task that is not there counts as success, so removing twice is not an error.
    if (result == HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND))
        return {true, QStringLiteral("No había nada programado.\n")};
    if (FAILED(result))
        return {false, QStringLiteral("No he podido quitar la tarea «Vindra» (") + Hresult(result) +
                           QStringLiteral(").\n")};
    return {true, QStringLiteral("Desprogramado: quitada la tarea «Vindra» del Programador de tareas.\n")};
}

ScheduleAnswer DescribeScheduledTask()
{
    Scheduler scheduler;
    if (!scheduler.Failure.isEmpty())
        return {false, scheduler.Failure};
    Bstr name(ScheduledTaskName);
    Held<IRegisteredTask> task;
    HRESULT result = scheduler.Root->GetTask(name.Text, task.Out());
    // Any failure to fetch the task, not only a missing one, is reported as nothing scheduled,
    // with success.
    if (FAILED(result))
        return {true, QStringLiteral("No hay nada programado (vindra --programar lo programa).\n")};
    BSTR xml = nullptr;
    result = task->get_Xml(&xml);
    QString text = QStringLiteral("Tarea «Vindra» del Programador de tareas.\n");
    // When get_Xml fails, the answer is still success with just the heading line.
    if (SUCCEEDED(result) && xml) {
        const QString definition = QString::fromWCharArray(xml);
        ::SysFreeString(xml);
        // Text between the first <tag> and the first </tag>: for "<Interval>PT15M</Interval>" from
        // is 0 and to is 15, so mid(10, 5) gives "PT15M"; empty when either tag is missing or the
        // closing one comes first.
        const auto between = [&](const QString& tag) {
            const qsizetype from = definition.indexOf(u'<' + tag + u'>');
            const qsizetype to = definition.indexOf(QStringLiteral("</") + tag + u'>');
            return from < 0 || to < from ? QString() : definition.mid(from + tag.size() + 2, to - from - tag.size() - 2);
        };
        const QString every = between(QStringLiteral("Interval"));
        const QString command = between(QStringLiteral("Command"));
        // A scheduler that keeps less than it was given (wine's keeps neither trigger nor program) is told as such.
        if (every.isEmpty() || command.isEmpty())
            text += QStringLiteral("Su definición guardada no dice cada cuánto ni qué ejecuta.\n");
        else
            text += QStringLiteral("Cada ") + every + QStringLiteral(": ") + command + u' ' +
                    between(QStringLiteral("Arguments")) + u'\n';
    }
    return {true, text};
}

}  // namespace platform::win
