// Qt writes the document; the controls it leaves as themselves are escaped after.
#include "outputs/JsonText.h"

#include "outputs/ChangeLog.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

namespace outputs {

namespace {

QJsonValue Time(const QDateTime& when)
{
    return when.isValid() ? QJsonValue(JsonTime(when)) : QJsonValue(QJsonValue::Null);
}

QJsonValue EchoValue(const QString& echo)
{
    if (echo == EchoYes)
        return true;
    if (echo == EchoNo)
        return false;
    return QJsonValue::Null;
}

QJsonObject Device(const DeviceRow& row)
{
    return {{QStringLiteral("nombre"), row.Name},
            {QStringLiteral("direccion_ip"), row.Address},
            {QStringLiteral("mac"), row.Mac},
            {QStringLiteral("fabricante"), row.Maker},
            {QStringLiteral("origen_del_nombre"), row.NameSource},
            {QStringLiteral("eco"), EchoValue(row.Echo)},
            {QStringLiteral("estado"), row.State},
            {QStringLiteral("visto_primera_vez"), row.FirstSeen},
            {QStringLiteral("visto_ultima_vez"), row.LastSeen},
            {QStringLiteral("nombre_propio"), row.OwnName},
            {QStringLiteral("mac_privada"), EchoValue(row.PrivateMac)}};
}

}  // namespace

QJsonObject ChangeObject(const ChangeRow& change)
{
    QJsonObject object{{QStringLiteral("tipo"), change.Kind},
                       {QStringLiteral("mac"), change.Mac},
                       {QStringLiteral("direccion_ip"), change.Address},
                       {QStringLiteral("nombre"), change.Name},
                       {QStringLiteral("nombre_propio"), change.OwnName},
                       {QStringLiteral("antes"), change.Before}};
    // Since when a device is gone, and how long one that is back was away.
    if (change.Kind == ChangeAbsent || change.Kind == ChangeReturned)
        object.insert(QStringLiteral("visto_ultima_vez"),
                      change.LastSeen.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(change.LastSeen));
    // A newcomer at a private MAC that may be a known phone under a new random address.
    if (change.Kind == ChangeNew)
        object.insert(QStringLiteral("posible_mismo_equipo"),
                      change.SameAsMac.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(change.SameAsMac));
    if (change.Kind == ChangeReturned)
        object.insert(QStringLiteral("segundos_fuera"), change.AwaySeconds < 0
                                                            ? QJsonValue(QJsonValue::Null)
                                                            : QJsonValue(static_cast<double>(change.AwaySeconds)));
    return object;
}

namespace {

QJsonValue Changes(const std::optional<ChangeList>& changes)
{
    if (!changes)
        return QJsonValue::Null;
    QJsonArray list;
    for (const ChangeRow& change : changes->List)
        list.append(ChangeObject(change));
    return QJsonObject{
        {QStringLiteral("desde"), changes->Since.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(changes->Since)},
        {QStringLiteral("lista"), list}};
}

}  // namespace

// Qt escapes the C0 controls, quotes and backslashes; the other controls and the two separators reach the text as
// UTF-8. They only ever stand inside strings (the document's own syntax is ASCII), so each is replaced where found.
QByteArray EscapedJson(const QByteArray& json)
{
    const QString text = QString::fromUtf8(json);
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t unit = c.unicode();
        if (unit == 0x7F || (unit >= 0x80 && unit <= 0x9F) || unit == 0x2028 || unit == 0x2029)
            out += QStringLiteral("\\u%1").arg(unit, 4, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out.toUtf8();
}

QByteArray JsonBytes(const ScanDocument& scan)
{
    QJsonArray rows;
    for (const DeviceRow& row : scan.Rows)
        rows.append(Device(row));
    const QJsonObject document{
        {QStringLiteral("red"), QJsonObject{{QStringLiteral("subred"), scan.Network.Subnet},
                                            {QStringLiteral("puerta_de_enlace"), scan.Network.Gateway},
                                            {QStringLiteral("adaptador"), scan.Network.Adapter}}},
        {QStringLiteral("modo"), scan.Mode},
        {QStringLiteral("inicio"), Time(scan.Started)},
        {QStringLiteral("fin"), Time(scan.Ended)},
        {QStringLiteral("detenido"), scan.Stopped},
        {QStringLiteral("equipos"), rows},
        {QStringLiteral("cambios"), Changes(scan.Changes)},
    };
    return EscapedJson(QJsonDocument(document).toJson(QJsonDocument::Indented));
}

}  // namespace outputs
