// The result rows: the three lists scroll as one whatever moves one of them, also while one is a row short, and
// hovering over any cell of a row tells that host's name, address, MAC, card maker and where its name came from.
#include <filesystem>
#include <fstream>

#include <QApplication>
#include <QHelpEvent>
#include <QScreen>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QToolTip>
#include <QWheelEvent>

#include "WindowTest.h"
#include "window/LookAlikes.h"
#include "window/RowDetails.h"

namespace {

using platform::NameSource;

class ResultRows : public WindowTest {
protected:
    void Fill(int count)
    {
        for (int row = 0; row < count; ++row) {
            window->ListMACH->addItem(QStringLiteral("host%1").arg(row));
            window->ListIP->addItem(QStringLiteral("198.18.0.%1").arg(row + 1));
            window->ListMAC->addItem(QStringLiteral("02-13-00-00-05-%1").arg(row, 2, 10, QChar(u'0')));
        }
        window->show();
        QApplication::processEvents();  // the lists lay their rows out
    }

    QListWidget* List(const std::string& name) const
    {
        return name == "ListIP" ? window->ListIP : name == "ListMAC" ? window->ListMAC : window->ListMACH;
    }

    static int TopRow(QListWidget* list) { return list->indexAt(QPoint(2, 2)).row(); }

    // The hover over the middle of a row's cell, as the toolkit sends it; the shown tip's text, or empty.
    static QString Hover(QListWidget* list, int row)
    {
        const QRect cell = list->visualItemRect(list->item(row));
        return HoverAt(list, cell.center());
    }
    static QString HoverAt(QListWidget* list, QPoint at)
    {
        QHelpEvent event(QEvent::ToolTip, at, list->viewport()->mapToGlobal(at));
        QApplication::sendEvent(list->viewport(), &event);
        // A hover that shows nothing is left unaccepted, and the tip of an earlier hover fades on its own.
        return event.isAccepted() && QToolTip::isVisible() ? QToolTip::text() : QString();
    }
    // The tip's text as the user reads it.
    static QString Read(const QString& tip)
    {
        QTextDocument document;
        document.setHtml(tip);
        return document.toPlainText();
    }
};

struct Scroll {
    const char* List;
    const char* How;
};

void PrintTo(const Scroll& s, std::ostream* out)
{
    *out << s.List << " by " << s.How;
}

class ScrollInStep : public ResultRows, public ::testing::WithParamInterface<Scroll> {};

TEST_P(ScrollInStep, EveryListShowsTheSameTopRow)
{
    Fill(30);
    QListWidget* moved = List(GetParam().List);
    const std::string how = GetParam().How;
    if (how == "wheel") {
        const QPoint at = moved->viewport()->rect().center();
        QWheelEvent wheel(at, moved->viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(moved->viewport(), &wheel);
    } else if (how == "keys") {
        moved->setFocus();
        QTest::keyClick(moved, Qt::Key_PageDown);
        QTest::keyClick(moved, Qt::Key_PageDown);
    } else if (how == "scrollBar") {
        moved->verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
    } else if (how == "toTheEnd") {
        moved->verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMaximum);
    }
    QApplication::processEvents();

    const int top = TopRow(moved);
    EXPECT_GT(top, 0) << "the list did not scroll";
    for (QListWidget* list : {window->ListMACH, window->ListIP, window->ListMAC}) {
        SCOPED_TRACE(list->objectName().toStdString());
        EXPECT_EQ(TopRow(list), top);
        EXPECT_EQ(list->verticalScrollBar()->value(), moved->verticalScrollBar()->value());
    }
    // The row at the top of each list is the same host's.
    EXPECT_EQ(window->ListIP->item(top)->text(), QStringLiteral("198.18.0.%1").arg(top + 1));

    // And back to the start from another list.
    QListWidget* other = moved == window->ListIP ? window->ListMAC : window->ListIP;
    other->verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMinimum);
    for (QListWidget* list : {window->ListMACH, window->ListIP, window->ListMAC})
        EXPECT_EQ(TopRow(list), 0) << list->objectName().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Lists, ScrollInStep,
    ::testing::Values(Scroll{"ListMACH", "wheel"}, Scroll{"ListIP", "wheel"}, Scroll{"ListMAC", "wheel"},
                      Scroll{"ListMACH", "keys"}, Scroll{"ListIP", "keys"}, Scroll{"ListMAC", "keys"},
                      Scroll{"ListMACH", "scrollBar"}, Scroll{"ListIP", "scrollBar"}, Scroll{"ListMAC", "scrollBar"},
                      Scroll{"ListIP", "toTheEnd"}),
    [](const auto& info) { return std::string(info.param.List) + "By" + info.param.How; });

// Qt asks the hover text of a widget only while its window is active, unless the window says otherwise: resting the
// pointer on a row must tell its host also while the user types in another window.
TEST_F(ResultRows, HoverTextIsAskedAlsoWhileAnotherWindowHasTheFocus)
{
    EXPECT_TRUE(window->testAttribute(Qt::WA_AlwaysShowToolTips));
    for (QListWidget* list : {window->ListMACH, window->ListIP, window->ListMAC})
        EXPECT_TRUE(list->window()->testAttribute(Qt::WA_AlwaysShowToolTips)) << list->objectName().toStdString();
}

TEST_F(ResultRows, ListsThatScrolledTogetherStayTogetherWhenRowsCome)
{
    Fill(30);
    window->ListMAC->verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMaximum);
    // A new scan clears the lists and fills them again, a host's three rows at a time.
    window->ListMACH->clear();
    window->ListIP->clear();
    window->ListMAC->clear();
    QApplication::processEvents();
    Fill(12);
    window->ListIP->verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMaximum);
    QApplication::processEvents();
    EXPECT_EQ(TopRow(window->ListIP), TopRow(window->ListMACH));
    EXPECT_EQ(TopRow(window->ListIP), TopRow(window->ListMAC));
    EXPECT_GT(TopRow(window->ListIP), 0);
}

// A sweep adds a host's address and MAC rows before it has looked up its name: for that moment the name list is a row
// short, and a list scrolled to its end must not show a name beside the next host's address.
TEST_F(ResultRows, ListsOfUnequalLengthScrollOnlyAsFarAsEveryOneReaches)
{
    Fill(30);
    window->ListIP->addItem(QStringLiteral("198.18.0.31"));
    window->ListMAC->addItem(QStringLiteral("02-13-00-00-05-30"));
    QApplication::processEvents();
    ASSERT_LT(window->ListMACH->verticalScrollBar()->maximum(), window->ListIP->verticalScrollBar()->maximum());

    for (QListWidget* moved : {window->ListIP, window->ListMAC, window->ListMACH}) {
        SCOPED_TRACE(moved->objectName().toStdString());
        window->ListMACH->verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMinimum);
        moved->verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMaximum);
        QApplication::processEvents();
        const int top = TopRow(window->ListMACH);
        EXPECT_EQ(top, window->ListMACH->verticalScrollBar()->maximum());
        EXPECT_EQ(TopRow(window->ListIP), top);
        EXPECT_EQ(TopRow(window->ListMAC), top);
        EXPECT_EQ(window->ListIP->item(top)->text(), QStringLiteral("198.18.0.%1").arg(top + 1));
    }

    // The name comes: now every list reaches the last host, together.
    window->ListMACH->addItem(QStringLiteral("host30"));
    QApplication::processEvents();
    const int shortTop = TopRow(window->ListMACH);
    window->ListIP->verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMaximum);
    QApplication::processEvents();
    EXPECT_EQ(TopRow(window->ListMACH), shortTop + 1);
    EXPECT_EQ(TopRow(window->ListIP), shortTop + 1);
    EXPECT_EQ(TopRow(window->ListMAC), shortTop + 1);
}

class Hovering : public ResultRows {
protected:
    Hovering()
    {
        std::ofstream(std::filesystem::path(registry.path().toStdString()) / "oui.csv")
            << "Registry,Assignment,Organization Name,Organization Address\r\n"
               "MA-L,001A2B,\"Ayecom Technology Co., Ltd.\",Taipei\r\n";
        // The window asks the platform where the registry is: each OS keeps it in a folder of its own.
        os.CardMakerFolderPath = registry.path();
    }
    QTemporaryDir registry;
};

TEST_F(Hovering, AnyCellOfARowTellsThatRowsHost)
{
    ChooseSweep();
    Host("192.168.1.20", {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E}, "impresora.oficina", NameSource::Mdns);
    Host("192.168.1.30", {0x02, 0x13, 0x00, 0x00, 0x05, 0x01});  // no name; a random address
    Press();
    window->show();
    QApplication::processEvents();

    const QString first = QStringLiteral(u"Nombre: impresora.oficina\n"
                                         u"Dirección IP: 192.168.1.20\n"
                                         u"MAC: 00-1A-2B-3C-4D-5E\n"
                                         u"Fabricante de la tarjeta: Ayecom Technology Co., Ltd.\n"
                                         u"Origen del nombre: mDNS");
    const QString second = QStringLiteral(u"Nombre: Router/AP\n"
                                          u"Dirección IP: 192.168.1.30\n"
                                          u"MAC: 02-13-00-00-05-01\n"
                                          u"Fabricante de la tarjeta: ninguno: MAC administrada localmente (los "
                                          u"teléfonos y portátiles la eligen al azar para cada red)\n"
                                          u"Origen del nombre: ninguno: ningún servicio dio su nombre");
    for (QListWidget* list : {window->ListMACH, window->ListIP, window->ListMAC}) {
        SCOPED_TRACE(list->objectName().toStdString());
        EXPECT_EQ(Read(Hover(list, 0)), first);
        EXPECT_EQ(Read(Hover(list, 1)), second);
        EXPECT_EQ(HoverAt(list, QPoint(5, list->viewport()->height() - 3)), QString());  // below the last row
    }
    // The report is not touched: the name row holds the name alone.
    EXPECT_EQ(Rows(window->ListMACH), (std::vector<std::string>{"impresora.oficina", "Router/AP"}));
}

TEST_F(Hovering, NamesFromTheNeighbourhoodTellTheServiceThatAnnouncedThem)
{
    os.Servers = {u"tablet-eva", u"nas"};
    os.ServerSources[u"nas"] = NameSource::WsDiscovery;
    os.ForwardNames["tablet-eva"] = {198, 18, 0, 64};
    os.ForwardNames["nas"] = {198, 18, 0, 31};
    Host("198.18.0.64");
    EchoOnly("198.18.0.31");
    Press();

    EXPECT_TRUE(window->RowDetailsOf(0).endsWith(QStringLiteral(u"\nOrigen del nombre: exploración DNS-SD")));
    EXPECT_EQ(window->RowDetailsOf(1), QStringLiteral(u"Nombre: nas\n"
                                                      u"Dirección IP: 198.18.0.31\n"
                                                      u"MAC: no encontrada\n"
                                                      u"Origen del nombre: WS-Discovery"));
    EXPECT_EQ(window->RowDetailsOf(2), QString());
}

TEST_F(Hovering, TheRegistryIsReadOnceAtTheFirstHover)
{
    os.CardMakerFolderPath = registry.path() + QStringLiteral("/later");
    const std::string later = os.CardMakerFolderPath.toStdString();
    ChooseSweep();
    Host("192.168.1.20");
    Press();
    // Written only after the window was built and the scan listed its rows: the first hover still finds it.
    std::filesystem::create_directory(later);
    std::filesystem::copy_file(registry.path().toStdString() + "/oui.csv", later + "/oui.csv");
    EXPECT_TRUE(window->RowDetailsOf(0).contains(QStringLiteral("Fabricante de la tarjeta: Ayecom")));
    // Gone afterwards: what was read stays.
    std::filesystem::remove_all(later);
    EXPECT_TRUE(window->RowDetailsOf(0).contains(QStringLiteral("Fabricante de la tarjeta: Ayecom")));
}

TEST_F(Hovering, WithoutTheRegistryThereIsNoMakerLine)
{
    os.CardMakerFolderPath = registry.path() + QStringLiteral("/absent");
    ChooseSweep();
    Host("192.168.1.20", {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E}, "pc.casa");
    Press();
    EXPECT_EQ(window->RowDetailsOf(0), QStringLiteral(u"Nombre: pc.casa\n"
                                                      u"Dirección IP: 192.168.1.20\n"
                                                      u"MAC: 00-1A-2B-3C-4D-5E\n"
                                                      u"Origen del nombre: archivo hosts o DNS"));
}

TEST_F(Hovering, RowsWhoseNamesReadAlikeSaySoOnEachOfThem)
{
    const QString latin = QStringLiteral("alpha-ws");
    const QString cyrillic = QStringLiteral(u"\u0430lpha-ws");
    const std::pair<QString, QString> rows[] = {
        {latin, QStringLiteral("198.18.0.5")},     {QStringLiteral("beta"), QStringLiteral("198.18.0.6")},
        {cyrillic, QStringLiteral("198.18.0.7")},  {QStringLiteral(u"\uFF41lpha-ws"), QStringLiteral("198.18.0.8")},
        {QStringLiteral("beta"), QStringLiteral("198.18.0.9")},
    };
    for (const auto& [name, address] : rows) {
        window->ListMACH->addItem(name);
        window->ListIP->addItem(address);
        window->ListMAC->addItem(QString());
    }
    const auto lookAlikes = [this](int row) {
        QStringList lines = window->RowDetailsOf(row).split(u'\n');
        lines.removeIf([](const QString& line) { return !line.startsWith(QStringLiteral("Se confunde con ")); });
        return lines;
    };
    EXPECT_EQ(lookAlikes(0), (QStringList{QStringLiteral(u"Se confunde con 198.18.0.7 «\u0430lpha-ws»"),
                                          QStringLiteral(u"Se confunde con 198.18.0.8 «\uFF41lpha-ws»")}));
    EXPECT_EQ(lookAlikes(2), (QStringList{QStringLiteral(u"Se confunde con 198.18.0.5 «alpha-ws»"),
                                          QStringLiteral(u"Se confunde con 198.18.0.8 «\uFF41lpha-ws»")}));
    // The same name twice is plain to see, and a name unlike the others has nothing to say.
    EXPECT_EQ(lookAlikes(1), QStringList());
    EXPECT_EQ(lookAlikes(4), QStringList());
    // The line stands after the row's own facts.
    EXPECT_TRUE(window->RowDetailsOf(0).startsWith(QStringLiteral("Nombre: alpha-ws\n")));
}

// "alpha-ws" with a no-break, en or ideographic space after it, or a no-break space before it, reads as
// "alpha-ws": the list draws each blank at an end as "␣" and the real row's hover names every such twin. The rows
// keep the names as given (the memory and the resolution use them).
TEST_F(Hovering, ABlankAtEitherEndIsDrawnAndThePaddedTwinIsNamed)
{
    const QString names[] = {QStringLiteral("alpha-ws"), QStringLiteral(u"alpha-ws\u00A0"),
                             QStringLiteral(u"alpha-ws\u2002"), QStringLiteral(u"alpha-ws\u3000"),
                             QStringLiteral(u"\u00A0alpha-ws"), QStringLiteral("alpha ws")};
    int last = 4;
    for (const QString& name : names)
        AddRow(name, QStringLiteral("198.18.0.%1").arg(++last), QString());
    const auto* cells = qobject_cast<const QStyledItemDelegate*>(window->ListMACH->itemDelegate());
    ASSERT_NE(cells, nullptr);
    QStringList drawn, kept;
    for (int row = 0; row < window->ListMACH->count(); ++row) {
        drawn << cells->displayText(window->ListMACH->item(row)->data(Qt::DisplayRole), QLocale());
        kept << window->ListMACH->item(row)->text();
    }
    EXPECT_EQ(drawn, (QStringList{QStringLiteral("alpha-ws"), QStringLiteral(u"alpha-ws\u2423"),
                                  QStringLiteral(u"alpha-ws\u2423"), QStringLiteral(u"alpha-ws\u2423"),
                                  QStringLiteral(u"\u2423alpha-ws"), QStringLiteral("alpha ws")}));
    EXPECT_EQ(kept, QStringList(std::begin(names), std::end(names)));
    EXPECT_TRUE(window->RowDetailsOf(0).endsWith(QStringLiteral(u"\nSe confunde con 198.18.0.6 «alpha-ws\u2423»\n"
                                                                u"Se confunde con 198.18.0.7 «alpha-ws\u2423»\n"
                                                                u"Se confunde con 198.18.0.8 «alpha-ws\u2423»\n"
                                                                u"Se confunde con 198.18.0.9 «\u2423alpha-ws»")))
        << window->RowDetailsOf(0).toStdString();
    EXPECT_TRUE(window->RowDetailsOf(1).startsWith(QStringLiteral(u"Nombre: alpha-ws\u2423\n")));
}

// Many rows whose names read alike, or a name of any length, make a hover of a few short lines: five look-alikes
// named, "y N más" for the rest, every name cut.
struct BoundCase {
    const char* Label;
    int Twins;          // rows besides the hovered one whose names read like its name
    int NameLength;     // of every name
    QStringList Tail;   // the hover's last lines, a name shown only as cut ("…") or not
};

void PrintTo(const BoundCase& c, std::ostream* out)
{
    *out << c.Label;
}

class HoverBound : public ResultRows, public ::testing::WithParamInterface<BoundCase> {};

TEST_P(HoverBound, NamesAFewLookAlikesAndCountsTheRest)
{
    const BoundCase& c = GetParam();
    const QString name(c.NameLength, u'o');
    QString twin = name;
    twin[0] = u'\u043E';  // Cyrillic "о"
    AddRow(name, QStringLiteral("198.18.0.1"), QString());
    for (int k = 0; k < c.Twins; ++k)
        AddRow(twin, QStringLiteral("198.18.%1.%2").arg(1 + k / 250).arg(1 + k % 250), QString());

    const QStringList lines = window->RowDetailsOf(0).split(u'\n');
    // Name, address, MAC and source, then the look-alikes.
    ASSERT_EQ(lines.size(), 4 + c.Tail.size());
    EXPECT_LE(lines[0].size(), QStringLiteral("Nombre: ").size() + MaxHoverName);
    QStringList tail = lines.mid(4);
    static const QRegularExpression named(QStringLiteral(u"^Se confunde con 198\\.18\\.[0-9.]+ «[oо]+(…?)»$"));
    for (QString& line : tail)
        line.replace(named, QStringLiteral(u"Se confunde con «\\1»"));
    EXPECT_EQ(tail, c.Tail);
}

const QString Named = QStringLiteral(u"Se confunde con «»");
const QString Cut = QStringLiteral(u"Se confunde con «…»");

INSTANTIATE_TEST_SUITE_P(
    Rows, HoverBound,
    ::testing::Values(BoundCase{"oneLookAlike", 1, 8, {Named}},
                      BoundCase{"fiveAllNamed", 5, 8, {Named, Named, Named, Named, Named}},
                      BoundCase{"sixAreFiveAndOneMore", 6, 8,
                                {Named, Named, Named, Named, Named, QStringLiteral(u"y 1 más")}},
                      BoundCase{"aThousandShareOneSkeleton", 1000, 8,
                                {Named, Named, Named, Named, Named, QStringLiteral(u"y 995 más")}},
                      BoundCase{"namesAtTheLimitKeptWhole", 2, MaxHoverName, {Named, Named}},
                      BoundCase{"longNamesCut", 7, 100000, {Cut, Cut, Cut, Cut, Cut, QStringLiteral(u"y 2 más")}}),
    [](const auto& info) { return std::string(info.param.Label); });

TEST_F(Hovering, AWholeLongNameShowsAndMarkupInItStaysText)
{
    // Hyphens would let a wrapping tip break the name.
    const QString name = QStringLiteral("<b>impresora-de-la-segunda-planta.oficina.example</b>");
    window->ListMACH->addItem(name);
    window->ListIP->addItem(QStringLiteral("198.18.0.1"));
    window->ListMAC->addItem(QStringLiteral("00-1A-2B-3C-4D-5E"));
    window->show();
    QApplication::processEvents();
    const QString tip = Hover(window->ListMACH, 0);
    EXPECT_TRUE(Read(tip).startsWith(QStringLiteral("Nombre: ") + name + QStringLiteral("\n"))) << tip.toStdString();
    EXPECT_FALSE(tip.contains(QStringLiteral("<b>")));
    // Wider than a quarter of the screen, the tip still keeps one line per fact: five lines, none wrapped.
    QWidget* shown = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->inherits("QTipLabel") && w->isVisible())
            shown = w;
    ASSERT_NE(shown, nullptr);
    EXPECT_GT(shown->width(), shown->screen()->geometry().width() / 4);
    EXPECT_LT(shown->height(), 6 * QFontMetrics(shown->font()).lineSpacing());
}

}  // namespace
