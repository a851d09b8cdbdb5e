// Builds the report's text; writing it is the report button's job.
#include "outputs/ReportText.h"

#include "outputs/Maker.h"

namespace {

// Every line of the report ends in CR LF, whatever system writes it.
const QString LineEnd = QStringLiteral("\r\n");

// The locale's long time format carries a time-zone name that a desktop clock format does not; drop it.
QString TimeFormatWithoutZone(const QLocale& locale)
{
    const QString format = locale.timeFormat(QLocale::LongFormat);
    QString out;
    bool quoted = false;
    for (QChar c : format) {
        // A quote flips the quoted state and is kept, so a literal 't' inside quotes survives;
        // only an unquoted 't', the pattern letter Qt fills with the zone's name, is dropped.
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        if (quoted || c != QLatin1Char('t'))
            out += c;
    }
    // Dropping the letter can leave empty parentheses and a trailing blank: "HH:mm:ss (t)" becomes
    // "HH:mm:ss ()", then "HH:mm:ss " and, simplified, "HH:mm:ss".
    out.remove(QStringLiteral("()"));
    return out.simplified();
}

}  // namespace

QString ReportDateTime(const QDateTime& when, const QLocale& locale)
{
    const QString date = locale.toString(when.date(), QLocale::ShortFormat);
    const QTime time = when.time();
    if (time.hour() == 0 && time.minute() == 0 && time.second() == 0)
        return date;
    return date + QLatin1Char(' ') + locale.toString(time, TimeFormatWithoutZone(locale));
}

QString ReportText(const QStringList& names, const QStringList& ips, const QStringList& macs, const QDateTime& when,
                   const QLocale& locale)
{
    QString text;
    // names sets the count; ips and macs are read with value(), so a shorter list yields empty
    // text rather than an out-of-range read.
    for (qsizetype k = 0; k < names.size(); ++k) {
        text += QStringLiteral("PcName: ") + QLatin1Char(' ') + names[k] + LineEnd;
        text += QStringLiteral("PcIp  : ") + QLatin1Char(' ') + ips.value(k) + LineEnd;
        text += QStringLiteral("PcMac : ") + QLatin1Char(' ') + macs.value(k) + LineEnd + LineEnd;
    }
    text += QLatin1Char(' ') + LineEnd + LineEnd;
    text += ReportDateTime(when, locale) + LineEnd;
    text += maker::Name + QStringLiteral("  ~  ") + maker::WebAddress + LineEnd;
    return text;
}
