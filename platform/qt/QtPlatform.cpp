// The desktop half of the platform, on Qt alone.
#include "platform/qt/QtPlatform.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>

#include "platform/qt/Desktop.h"
#include "platform/qt/QtTicker.h"

namespace platform::qt {

QtPlatform::QtPlatform()
{
    m_monotonic.start();
    m_aside.setMaxThreadCount(1);
}

QtPlatform::~QtPlatform()
{
    m_aside.waitForDone();
}

std::string QtPlatform::Environment(const std::string& name)
{
    return qgetenv(name.c_str()).toStdString();
}

QDateTime QtPlatform::Now()
{
    QDateTime now = QDateTime::currentDateTime();
    return now.addMSecs(-now.time().msec());
}

double QtPlatform::MonotonicMs()
{
    return static_cast<double>(m_monotonic.nsecsElapsed()) / 1e6;
}

void QtPlatform::WaitForEvents(double maxMs)
{
    if (maxMs <= 0)
        return;
    // Sleeping in a nested event loop handles the window's events as they come and burns no CPU.
    QEventLoop loop;
    QTimer::singleShot(static_cast<int>(maxMs + 0.999), Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

void QtPlatform::RunAside(QObject* context, std::function<void()> work, std::function<void()> done)
{
    QCoreApplication* application = QCoreApplication::instance();
    if (!application) {
        work();
        done();
        return;
    }
    // The guard is made here, on context's own thread, and only read there again, when done is due.
    m_aside.start(
        [application, guard = QPointer<QObject>(context), work = std::move(work), done = std::move(done)] {
            work();
            QMetaObject::invokeMethod(
                application,
                [guard, done] {
                    if (guard)
                        done();
                },
                Qt::QueuedConnection);
        });
}

std::unique_ptr<Ticker> QtPlatform::CreateTicker()
{
    return std::make_unique<QtTicker>();
}

bool QtPlatform::OpenDocument(const QString& path, const QString&)
{
    // The working folder only mattered to the launcher of old.
    return OpenWithDesktopServices(path);
}

void QtPlatform::ShowMessage(QWidget* parent, const QString& text, const QString& title)
{
    ShowInformation(parent, text, title);
}

bool QtPlatform::Ask(QWidget* parent, const QString& text, const QString& title, const QString& yes,
                     const QString& no)
{
    return AskYesNo(parent, text, title, yes, no);
}

QString QtPlatform::ProgramFolder()
{
    return QCoreApplication::applicationDirPath();
}

QString QtPlatform::ReportFolder()
{
    return QDir::homePath();
}

}  // namespace platform::qt
