// The display after a scan: the result lists blink, then the scan button and the report button come back and the
// scan's duration is shown.
#include <QListWidget>
#include <QPushButton>

#include "lnrc/lnrc.h"
#include "window/DurationText.h"
#include "window/principal.h"

namespace {

const QColor BlinkEven(255, 255, 0);
const QColor BlinkOdd(0, 255, 0);
const QColor Resting(224, 224, 224);
constexpr int FinalTick = 8;

// Only the viewport, which the rows are drawn on, takes the colour. A palette set on the list itself would reach its
// scroll bars too, each time as a new palette; the style keys the scroll bars' cached pictures by palette, so every
// blink of a long list would leave new pictures in Qt's pixmap cache, about 60 KB a scan until the cache is full.
void SetBackColour(QListWidget* list, const QColor& colour)
{
    QWidget* rows = list->viewport();
    QPalette palette = rows->palette();
    palette.setColor(QPalette::Base, colour);
    rows->setPalette(palette);
}

// Holds the busy flag for the length of one tick, whichever way the tick ends.
class BusyTick {
public:
    explicit BusyTick(bool& busy) : m_busy(busy) { m_busy = true; }
    ~BusyTick() { m_busy = false; }
    BusyTick(const BusyTick&) = delete;
    BusyTick& operator=(const BusyTick&) = delete;

private:
    bool& m_busy;
};

}  // namespace

void principal::TimerShow_Timer()
{
    // A tick can wait in a message box or in a scan started from here, with events still flowing; a tick arriving
    // then must not stack a second box on the open one.
    if (m_tickBusy || m_closed)
        return;
    BusyTick busy(m_tickBusy);

    ++TickCount;
    if (TickCount < 2 && ListMACH->count() == 0) {
        cmdMac->click();
        // A press that started a fresh scan which listed hosts has re-armed the timer for that scan's own display;
        // stopping it here would leave those rows with the stop face and no report button.
        if (ListMACH->count() == 0)
            TimerShow->SetEnabled(false);
        return;
    }
    if (ListMACH->count() == 0) {
        m_os.ShowMessage(this, QStringLiteral("No he podido analizar la red !"), QStringLiteral("   Vindra"));
        TimerShow->SetEnabled(false);
        return;
    }
    // Eight empty displays in a row leave the counter past the final count; such a display still has to end.
    if (TickCount < FinalTick) {
        const QColor& colour = TickCount % 2 == 0 ? BlinkEven : BlinkOdd;
        SetBackColour(ListMAC, colour);
        SetBackColour(ListIP, colour);
        SetBackColour(ListMACH, colour);
        return;
    }

    SetBackColour(ListMACH, Resting);
    SetBackColour(ListIP, Resting);
    SetBackColour(ListMAC, Resting);
    TickCount = 0;
    TimerShow->SetEnabled(false);
    SetFace(bbuscaPicture);
    cmdCopiar->setEnabled(ListIP->count() > 0);
    const QString duration = DurationText(ElapsedSeconds(lnrc::ScanStarted, lnrc::ScanEnded));
    m_os.ShowMessage(this, QStringLiteral("Red procesada...\r\n\r\nDemore solo: ") + duration,
                     QStringLiteral("  VINDRA"));
}
