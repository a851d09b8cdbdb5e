// The window opens centred, frame and all, on the screen that holds the mouse. ctest also runs this suite on two
// screens side by side.
#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

#include "WindowTest.h"

namespace {

class Placement : public WindowTest {};

TEST_F(Placement, OpensCentredWithItsFrameOnTheScreenThatHoldsTheMouse)
{
    for (QScreen* screen : QGuiApplication::screens()) {
        SCOPED_TRACE(screen->name().toStdString());
        // The offscreen platform keeps a pointer per screen, and the pointer's position is read from the primary
        // screen's: that one is moved, onto this screen.
        QCursor::setPos(QGuiApplication::primaryScreen(), screen->geometry().topLeft() + QPoint(5, 5));
        ASSERT_EQ(QGuiApplication::screenAt(QCursor::pos()), screen);
        principal opened(os);
        opened.show();

        const QRect area = screen->availableGeometry();
        const QRect frame = opened.frameGeometry();
        EXPECT_TRUE(area.contains(frame));
        EXPECT_LE(std::abs(frame.center().x() - area.center().x()), 1);
        EXPECT_LE(std::abs(frame.center().y() - area.center().y()), 1);
        // A frame was there to be counted: centring the client area alone would miss it.
        EXPECT_NE(frame, opened.geometry());
    }
}

}  // namespace
