// What Qt gives every desktop OS alike: clock, event wait, ticker, desktop calls and folders. Each OS's platform derives from it.
#pragma once

#include <QElapsedTimer>

#include "platform/Platform.h"

namespace platform::qt {

class QtPlatform : public Platform {
public:
    QtPlatform();

    std::string Environment(const std::string& name) override;
    QDateTime Now() override;
    double MonotonicMs() override;
    void WaitForEvents(double maxMs) override;
    std::unique_ptr<Ticker> CreateTicker() override;
    // On Qt's global thread pool, which the application waits for as it ends.
    void RunAside(QObject* context, std::function<void()> work, std::function<void()> done) override;
    bool OpenDocument(const QString& path, const QString& workingFolder) override;
    void ShowMessage(QWidget* parent, const QString& text, const QString& title) override;
    QString ProgramFolder() override;
    QString ReportFolder() override;

private:
    QElapsedTimer m_monotonic;
};

}  // namespace platform::qt
