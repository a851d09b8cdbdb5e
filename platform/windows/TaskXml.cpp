/*
 * Builds the Task Scheduler's XML definition for the scheduled scan, together with the command
 * line it runs. ScheduledTaskXml writes the elements in one pass with QXmlStreamWriter into a
 * QString, so each start element must be closed in the order it was opened. The Arguments element
 * comes from CommandLineOf, which quotes each argument with Quoted and joins them with single
 * spaces. The first run's time is derived from the caller's now, so the same inputs always give
 * the same text.
 */
#include "platform/windows/TaskXml.h"

#include <QRegularExpression>
#include <QXmlStreamWriter>

namespace platform::win {

namespace {

// The quoting rule of CommandLineToArgvW: backslashes are literal unless a quote follows them, where each pair
// stands for one; so backslashes before a quote, or before the closing quote, are doubled.
QString Quoted(const QString& argument)
{
    // An argument without space, tab, newline, vertical tab or quote goes out as it is; an empty
    // one still gets quotes, since bare it would vanish from the line.
    if (!argument.isEmpty() && !argument.contains(QRegularExpression(QStringLiteral("[ \t\n\v\"]"))))
        return argument;
    QString out = QStringLiteral("\"");
    int backslashes = 0;
    for (const QChar c : argument) {
        // Backslashes are only counted here; how many get written depends on the character that
        // follows them.
        if (c == u'\\') {
            ++backslashes;
            continue;
        }
        if (c == u'"') {
            // Before a quote each backslash is doubled and one more escapes the quote: two
            // backslashes then a quote come out as five backslashes and the quote, which splits
            // back into two and a literal quote.
            out += QString(backslashes * 2 + 1, u'\\') + c;
        } else {
            // Before any other character backslashes are literal, so they are written as counted.
            out += QString(backslashes, u'\\') + c;
        }
        backslashes = 0;
    }
    return out + QString(backslashes * 2, u'\\') + u'"';
}

}  // namespace

QString CommandLineOf(const QStringList& arguments)
{
    QStringList quoted;
    for (const QString& argument : arguments)
        quoted << Quoted(argument);
    // An empty list gives an empty command line.
    return quoted.join(u' ');
}

QString ScheduledTaskXml(const QString& program, const ScheduledScan& scan, const QDateTime& now)
{
    QString xml;
    QXmlStreamWriter out(&xml);
    out.setAutoFormatting(true);
    out.writeStartDocument(QStringLiteral("1.0"));
    out.writeStartElement(QStringLiteral("Task"));
    out.writeAttribute(QStringLiteral("version"), QStringLiteral("1.2"));
    // The default namespace is declared on Task, so Task and every element below it belong to the
    // task schema without a prefix.
    out.writeDefaultNamespace(QStringLiteral("http://schemas.microsoft.com/windows/2004/02/mit/task"));

    out.writeStartElement(QStringLiteral("RegistrationInfo"));
    out.writeTextElement(QStringLiteral("Description"),
                         QStringLiteral("Vindra: búsqueda de la red local cada %1 minutos (vindra --programar)")
                             .arg(scan.Minutes));
    out.writeEndElement();

    out.writeStartElement(QStringLiteral("Triggers"));
    out.writeStartElement(QStringLiteral("TimeTrigger"));
    // Local time without an offset: the scheduler keeps it in the user's time zone.
    out.writeTextElement(QStringLiteral("StartBoundary"),
                         now.addSecs(60).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")));
    out.writeStartElement(QStringLiteral("Repetition"));
    // ISO 8601 duration: a scan every 15 minutes gives PT15M.
    out.writeTextElement(QStringLiteral("Interval"), QStringLiteral("PT%1M").arg(scan.Minutes));
    out.writeEndElement();
    out.writeTextElement(QStringLiteral("Enabled"), QStringLiteral("true"));
    out.writeEndElement();
    out.writeEndElement();

    out.writeStartElement(QStringLiteral("Principals"));
    out.writeStartElement(QStringLiteral("Principal"));
    out.writeAttribute(QStringLiteral("id"), QStringLiteral("Author"));
    out.writeTextElement(QStringLiteral("LogonType"), QStringLiteral("InteractiveToken"));
    // The task runs without elevation, with the user's ordinary rights.
    out.writeTextElement(QStringLiteral("RunLevel"), QStringLiteral("LeastPrivilege"));
    out.writeEndElement();
    out.writeEndElement();

    out.writeStartElement(QStringLiteral("Settings"));
    // A run that falls due while the previous one is still going is not started.
    out.writeTextElement(QStringLiteral("MultipleInstancesPolicy"), QStringLiteral("IgnoreNew"));
    out.writeTextElement(QStringLiteral("DisallowStartIfOnBatteries"), QStringLiteral("false"));
    out.writeTextElement(QStringLiteral("StopIfGoingOnBatteries"), QStringLiteral("false"));
    // A run missed while the machine was off or asleep starts as soon as it can.
    out.writeTextElement(QStringLiteral("StartWhenAvailable"), QStringLiteral("true"));
    // The scheduler stops a run that lasts longer than an hour.
    out.writeTextElement(QStringLiteral("ExecutionTimeLimit"), QStringLiteral("PT1H"));
    out.writeTextElement(QStringLiteral("Enabled"), QStringLiteral("true"));
    out.writeEndElement();

    out.writeStartElement(QStringLiteral("Actions"));
    // Author must match the Principal id written above; it ties the action to that principal.
    out.writeAttribute(QStringLiteral("Context"), QStringLiteral("Author"));
    out.writeStartElement(QStringLiteral("Exec"));
    // The program path goes alone in Command; its arguments go separately, already quoted, in
    // Arguments.
    out.writeTextElement(QStringLiteral("Command"), program);
    out.writeTextElement(QStringLiteral("Arguments"), CommandLineOf(scan.Arguments));
    out.writeEndElement();
    out.writeEndElement();

    // Closes Task; every other element was closed in its own section.
    out.writeEndElement();
    out.writeEndDocument();
    return xml;
}

}  // namespace platform::win
