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
    bool OpenDocument(const QString& path, const QString& workingFolder) override;
    void ShowMessage(QWidget* parent, const QString& text, const QString& title) override;
    bool Ask(QWidget* parent, const QString& text, const QString& title, const QString& yes,
             const QString& no) override;
    QString ProgramFolder() override;
    QString ReportFolder() override;

private:
    QElapsedTimer m_monotonic;
};

}  // namespace platform::qt
