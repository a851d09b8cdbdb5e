// Qt D-Bus speaks the protocol itself: no display library, so the command line's program stays free of them. Plain
// method calls with a time-out rather than QDBusInterface, whose introspection would block without one.
#include "platform/linux/DesktopNotice.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QStringList>
#include <QVariantMap>

namespace platform::sys {

namespace {

const QString Service = QStringLiteral("org.freedesktop.Notifications");
const QString Path = QStringLiteral("/org/freedesktop/Notifications");
const QString Interface = QStringLiteral("org.freedesktop.Notifications");

}  // namespace

bool ShowDesktopNotice(const QString& title, const QString& text, int timeoutMs)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    // A service that reads the body as markup would take a host's name "<b>" for its own: escaped for those alone,
    // as the others show the text as it is.
    const QDBusMessage capabilities =
        bus.call(QDBusMessage::createMethodCall(Service, Path, Interface, QStringLiteral("GetCapabilities")),
                 QDBus::Block, timeoutMs);
    const bool markup = capabilities.type() == QDBusMessage::ReplyMessage && !capabilities.arguments().isEmpty() &&
                        capabilities.arguments().front().toStringList().contains(QStringLiteral("body-markup"));
    QDBusMessage notify = QDBusMessage::createMethodCall(Service, Path, Interface, QStringLiteral("Notify"));
    QVariantMap hints;
    hints.insert(QStringLiteral("desktop-entry"), QStringLiteral("vindra"));
    notify << QStringLiteral("Vindra") << 0u << QStringLiteral("vindra") << title
           << (markup ? text.toHtmlEscaped() : text) << QStringList() << hints << -1;
    const QDBusMessage reply = bus.call(notify, QDBus::Block, timeoutMs);
    return reply.type() == QDBusMessage::ReplyMessage;
}

}  // namespace platform::sys
