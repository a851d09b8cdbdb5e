// What Qt gives every desktop OS alike: clock, event wait, ticker, desktop calls and folders. Each OS's platform derives from it.
#pragma once

#include <QElapsedTimer>
#include <QThreadPool>

#include "platform/Platform.h"

namespace platform::qt {

class QtPlatform : public Platform {
public:
    QtPlatform();
    // Waits for the work still running aside: a file it is writing is written whole.
    ~QtPlatform() override;

    std::string Environment(const std::string& name) override;
    QDateTime Now() override;
    double MonotonicMs() override;
    void WaitForEvents(double maxMs) override;
    std::unique_ptr<Ticker> CreateTicker() override;
    // One work at a time, in the order handed, on a thread of this platform's own; done through the application's
    // event queue, so the platform must be made after the application and ended before it, as main does.
    void RunAside(QObject* context, std::function<void()> work, std::function<void()> done) override;
    bool OpenDocument(const QString& path, const QString& workingFolder) override;
    void ShowMessage(QWidget* parent, const QString& text, const QString& title) override;
    bool Ask(QWidget* parent, const QString& text, const QString& title, const QString& yes,
             const QString& no) override;
    QString ProgramFolder() override;
    QString ReportFolder() override;

private:
    QElapsedTimer m_monotonic;
    // One thread: two scans' visits to the store never overlap, and each is recorded in the order the scans ended.
    QThreadPool m_aside;
};

}  // namespace platform::qt
