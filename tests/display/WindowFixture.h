// A window on the fake platform, with helpers to fill the result lists and to watch their colours change.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <QEvent>
#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

#include "lnrc/lnrc.h"
#include "platform/fake/FakePlatform.h"
#include "window/principal.h"

// Records, in order, every back-colour change of the three result lists.
class ColourLog : public QObject {
public:
    // A change is the list's object name and its new Base colour. The defaulted equality lets
    // whole logs be compared with EXPECT_EQ.
    struct Change {
        std::string List;
        QColor Colour;
        bool operator==(const Change&) const = default;
    };

    void Watch(QListWidget* list)
    {
        list->installEventFilter(this);
    }
    // The Base colour is read back from the list itself. Returning false lets the list still
    // handle the event.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::PaletteChange) {
            auto* list = static_cast<QListWidget*>(watched);
            Changes.push_back({list->objectName().toStdString(), list->palette().color(QPalette::Base)});
        }
        return false;
    }

    std::vector<Change> Changes;
};

// Google Test uses PrintTo to show each change as the name and "#rrggbb" when a comparison fails.
inline void PrintTo(const ColourLog::Change& c, std::ostream* os)
{
    *os << c.List << " " << c.Colour.name().toStdString();
}

class WindowTest : public ::testing::Test {
protected:
    // The lnrc scan flags and stamps outlive each test in the process, so they are cleared before
    // the next one.
    void SetUp() override
    {
        lnrc::ScanStarted = QDateTime();
        lnrc::ScanEnded = QDateTime();
        lnrc::StopRequested = false;
        lnrc::Closing = false;
    }

    // The window is built on first use, with os. The watchers are installed only after
    // construction, so colour changes the constructor makes are not logged.
    principal& Window()
    {
        if (!m_window) {
            m_window = std::make_unique<principal>(os);
            for (QListWidget* list : {m_window->ListMAC, m_window->ListIP, m_window->ListMACH})
                colours.Watch(list);
        }
        return *m_window;
    }

    // One item goes into each of the three lists, so row i of each list belongs to the same host.
    void AddRow(const QString& name, const QString& ip, const QString& mac)
    {
        Window().ListMACH->addItem(name);
        Window().ListIP->addItem(ip);
        Window().ListMAC->addItem(mac);
    }

    static QColor Back(const QListWidget* list)
    {
        return list->palette().color(QPalette::Base);
    }

    bool ShowsSearchFace()
    {
        // Equal cache keys mean the button's icon shares bbuscaPicture's image data.
        return Window().cmdMac->icon().cacheKey() == Window().bbuscaPicture.cacheKey();
    }

    platform::FakePlatform os;
    ColourLog colours;

private:
    // Declared last, the window is destroyed before colours and os, which it was built with and is
    // watched by.
    std::unique_ptr<principal> m_window;
};
