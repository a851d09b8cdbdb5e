// The window opens centred, frame and all, on the screen that holds the mouse.
#include <QCursor>
#include <QGuiApplication>
#include <QMoveEvent>
#include <QScreen>
#include <QShowEvent>
#include <QWindow>

#include "window/principal.h"

namespace {

// The frame's size is known only once the window manager has framed the window, which happens after it is first
// shown; until then Qt sees no frame (or guesses one).
QMargins FrameMargins(const QWidget* window)
{
    const QWindow* handle = window->windowHandle();
    return handle ? handle->frameMargins() : QMargins();
}

}  // namespace

void principal::CentreOnScreen()
{
    QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QMargins frame = FrameMargins(this);
    const QSize outer = size().grownBy(frame);
    const QRect area = screen->availableGeometry();
    // A window's position is that of its frame's top-left corner.
    move(area.x() + (area.width() - outer.width()) / 2, area.y() + (area.height() - outer.height()) / 2);
    m_centredWith = frame;
    m_placed = !frame.isNull();
}

void principal::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (event->spontaneous() || m_centredWith)
        return;
    CentreOnScreen();
    // The window manager frames the window before it first shows it on screen; the frame is known from then on.
    if (QWindow* handle = windowHandle())
        handle->installEventFilter(this);
}

void principal::CentreAgainWithFrame()
{
    // Once centred with a real frame, a move is the user's and the window stays where it is put.
    if (m_centredWith && !m_placed && FrameMargins(this) != *m_centredWith)
        CentreOnScreen();
}

void principal::moveEvent(QMoveEvent* event)
{
    QDialog::moveEvent(event);
    CentreAgainWithFrame();  // a window manager that moves the window as it frames it
}
