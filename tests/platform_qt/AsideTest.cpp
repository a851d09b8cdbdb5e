// The store's visit runs aside while the window handles its events: these are the promises it relies on, on the
// program's own platform and real threads (the fake platform waits for each work in place).
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QSemaphore>
#include <QThread>

#include <gtest/gtest.h>

#include "platform/SystemPlatform.h"

namespace {

// Handles the application's events until ready says so; at most 10 s, so a fault fails instead of hanging.
void HandleEventsUntil(const std::function<bool()>& ready)
{
    QElapsedTimer waited;
    waited.start();
    while (!ready() && waited.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

}  // namespace

TEST(Aside, WorkRunsOffTheCallersThreadOneAtATimeInOrderAndItsDoneComesBackToIt)
{
    const std::unique_ptr<platform::Platform> os = platform::MakeSystemPlatform();
    QObject context;
    QThread* const caller = QThread::currentThread();
    std::atomic<int> running{0};
    std::atomic<bool> overlapped{false};
    std::atomic<bool> workedOnCaller{false};
    std::mutex worksLock;
    std::vector<int> works;  // under worksLock
    std::vector<int> dones;
    bool doneOffCaller = false;

    for (int k = 0; k < 3; ++k)
        os->RunAside(
            &context,
            [&, k] {
                workedOnCaller = workedOnCaller || QThread::currentThread() == caller;
                ++running;
                // Long enough for a second thread to take the next work meanwhile, were there one.
                QElapsedTimer busy;
                busy.start();
                while (running < 2 && busy.elapsed() < 100)
                    QThread::yieldCurrentThread();
                overlapped = overlapped || running > 1;
                {
                    std::lock_guard<std::mutex> hold(worksLock);
                    works.push_back(k);
                }
                --running;
            },
            [&, k] {
                doneOffCaller = doneOffCaller || QThread::currentThread() != caller;
                dones.push_back(k);
            });
    HandleEventsUntil([&] { return dones.size() == 3; });

    EXPECT_FALSE(workedOnCaller);
    EXPECT_FALSE(overlapped);
    EXPECT_FALSE(doneOffCaller);
    std::lock_guard<std::mutex> hold(worksLock);
    EXPECT_EQ(works, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(dones, (std::vector<int>{0, 1, 2}));
}

// The program ends with its window gone and a scan's record maybe still being written: the record is written
// whole, and nothing is shown on the window that is gone.
TEST(Aside, ThePlatformEndsAfterItsWorkAndNoDoneRunsOnceItsContextIsGone)
{
    QSemaphore started;
    std::atomic<bool> written{false};
    bool done = false;
    std::unique_ptr<platform::Platform> os = platform::MakeSystemPlatform();
    auto context = std::make_unique<QObject>();
    os->RunAside(
        context.get(),
        [&] {
            started.release();
            QThread::msleep(100);  // the rest of the write, while the program begins to end
            written = true;
        },
        [&] { done = true; });

    started.acquire();
    context.reset();
    os.reset();
    EXPECT_TRUE(written);
    QCoreApplication::processEvents();
    EXPECT_FALSE(done);
}
