// The scheduled scan's task definition on Windows: the Task Scheduler's XML, read back by Qt's parser, and the
// command line its arguments become.
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include "platform/windows/TaskXml.h"

namespace {

using platform::win::CommandLineOf;

// Each case pairs an argument list with the exact line expected, covering the quoting rules the
// line must follow to split back: an argument with a blank is quoted; a trailing backslash inside
// quotes is doubled so the closing quote still closes; an embedded quote gets a backslash, and the
// backslashes before it are doubled; an empty argument becomes two quotes; an argument with no
// blank keeps its backslashes exactly as written.
TEST(CommandLineOf, EachArgumentComesBackWholeFromCommandLineToArgvW)
{
    const struct {
        QStringList Arguments;
        QString Line;
    } cases[] = {
        {{"--recorrer", "--avisar"}, "--recorrer --avisar"},
        {{"--salida", "C:\\Users\\Ana\\Mis datos\\último.json"},
         "--salida \"C:\\Users\\Ana\\Mis datos\\último.json\""},
        {{"C:\\carpeta con blancos\\"}, "\"C:\\carpeta con blancos\\\\\""},  // the closing quote stays one
        {{"a\"b"}, "\"a\\\"b\""},
        {{"a\\\"b"}, "\"a\\\\\\\"b\""},
        {{""}, "\"\""},
        {{"C:\\sin\\blancos\\"}, "C:\\sin\\blancos\\"},  // no quotes, so the backslashes are literal
    };
    // Joining with '|' in the failure message makes an empty argument or one that holds blanks
    // visible.
    for (const auto& c : cases)
        EXPECT_EQ(CommandLineOf(c.Arguments), c.Line) << c.Arguments.join(u'|').toStdString();
}

TEST(ScheduledTaskXml, ATaskOfTheUsersOwnEveryFewMinutesNeverTwoAtOnce)
{
    // The start is given as 10:00, but the expected StartBoundary below is 10:01:00, so the
    // trigger begins one minute after it. The 30 becomes the PT30M interval, and the output path
    // carries <, > and &, which the XML must escape.
    const QString xml = platform::win::ScheduledTaskXml(
        "C:\\Program Files\\Vindra\\vindra.exe", {30, {"--recorrer", "--salida", "C:\\a b\\<x>&.json"}},
        QDateTime(QDate(2026, 3, 14), QTime(10, 0, 0)));
    // Each non-blank text run is stored under the slash-joined names of its enclosing elements,
    // e.g. Task/Actions/Exec/Command, and compared after the parser has unescaped it; a path that
    // repeats keeps only its last text.
    QXmlStreamReader reader(xml);
    QMap<QString, QString> texts;
    QStringList path;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement())
            path << reader.name().toString();
        else if (reader.isEndElement())
            path.removeLast();
        else if (reader.isCharacters() && !reader.isWhitespace())
            texts[path.join(u'/')] = reader.text().toString();
    }
    // A parse error would leave the map half filled, so it fails here before any field is
    // compared.
    ASSERT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    EXPECT_EQ(texts["Task/Triggers/TimeTrigger/StartBoundary"], "2026-03-14T10:01:00");
    EXPECT_EQ(texts["Task/Triggers/TimeTrigger/Repetition/Interval"], "PT30M");
    EXPECT_EQ(texts["Task/Principals/Principal/LogonType"], "InteractiveToken");
    EXPECT_EQ(texts["Task/Principals/Principal/RunLevel"], "LeastPrivilege");
    EXPECT_EQ(texts["Task/Settings/MultipleInstancesPolicy"], "IgnoreNew");
    EXPECT_EQ(texts["Task/Actions/Exec/Command"], "C:\\Program Files\\Vindra\\vindra.exe");
    EXPECT_EQ(texts["Task/Actions/Exec/Arguments"], "--recorrer --salida \"C:\\a b\\<x>&.json\"");
    // The namespace is checked on the raw text because reader.name() gives local names only, so
    // the path map cannot show it.
    EXPECT_TRUE(xml.contains("xmlns=\"http://schemas.microsoft.com/windows/2004/02/mit/task\""));
}

}  // namespace
