// What a screen reader hears of the window, what the report and help buttons say on hover, and F1.
#include <QAccessible>
#include <QApplication>
#include <QHelpEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>

#include "WindowTest.h"

namespace {

class Accessible : public WindowTest {
protected:
    static std::string Said(QWidget* control, QAccessible::Text what)
    {
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(control);
        return face ? face->text(what).toStdString() : "<no interface>";
    }
    // Every part of the window a screen reader walks that is not hidden, at any depth, with the name it says.
    std::vector<std::pair<std::string, std::string>> VisibleNames() const
    {
        std::vector<std::pair<std::string, std::string>> named;
        std::vector<QAccessibleInterface*> walk{QAccessible::queryAccessibleInterface(window.get())};
        while (!walk.empty()) {
            QAccessibleInterface* part = walk.back();
            walk.pop_back();
            if (part->state().invisible)
                continue;
            const QObject* object = part->object();
            named.emplace_back((object ? object->objectName() + QStringLiteral(" (") +
                                             QString::fromLatin1(object->metaObject()->className()) + u')'
                                       : QStringLiteral("role %1").arg(part->role()))
                                   .toStdString(),
                               part->text(QAccessible::Name).trimmed().toStdString());
            for (int i = 0; i < part->childCount(); ++i)
                if (QAccessibleInterface* child = part->child(i))
                    walk.push_back(child);
        }
        return named;
    }
    // The hover a control shows when the pointer rests on it, as the toolkit asks for it.
    static std::string Hover(QWidget* control)
    {
        QToolTip::hideText();
        const QPoint at = control->rect().center();
        QHelpEvent event(QEvent::ToolTip, at, control->mapToGlobal(at));
        QApplication::sendEvent(control, &event);
        return QToolTip::isVisible() ? QToolTip::text().toStdString() : std::string();
    }
};

TEST_F(Accessible, EveryVisibleControlHasANameTheListsTheirColumnsCaption)
{
    window->show();
    const auto named = VisibleNames();
    ASSERT_GE(named.size(), 20u);  // the form's controls, the lists' parts and the options, not an empty walk
    for (const auto& [control, name] : named)
        EXPECT_NE(name, "") << control;

    const struct {
        QWidget* control;
        const char* name;
    } expected[] = {
        {window->ListMACH, "Maquina"}, {window->ListIP, "IP"},       {window->ListMAC, "MAC"},
        {window->cmdCopiar, "Reporte"}, {window->Command1, "Ayuda"}, {window->cmdMac, "Buscar"},
        {window->opc_ap, "PC's  y AP's"},
    };
    for (const auto& e : expected)
        EXPECT_EQ(Said(e.control, QAccessible::Name), e.name);
    // The picture buttons show nothing but a picture: a description says what a press does.
    for (QWidget* button : {window->cmdMac, window->cmdCopiar, window->Command1})
        EXPECT_NE(Said(button, QAccessible::Description), "") << button->objectName().toStdString();
}

// The scan button's name follows its face through a scan: a press is a stop press while it shows the stop face.
TEST_F(Accessible, TheScanButtonIsNamedForWhatAPressWouldDoNow)
{
    window->show();
    ChooseSweep();
    std::string duringScan, describedDuringScan;
    os.At(InSweepPause(3), [&] {
        duringScan = Said(window->cmdMac, QAccessible::Name);
        describedDuringScan = Said(window->cmdMac, QAccessible::Description);
    });
    EXPECT_EQ(Said(window->cmdMac, QAccessible::Name), "Buscar");
    Press();
    EXPECT_EQ(duringScan, "Parar");
    EXPECT_EQ(describedDuringScan, "Para la búsqueda en curso");
    // After a natural end the stop face stays until the display's last tick: a press now is a stop press.
    ASSERT_TRUE(ShowsStopFace());
    EXPECT_EQ(Said(window->cmdMac, QAccessible::Name), "Parar");
    Press();
    ASSERT_TRUE(ShowsSearchFace());
    EXPECT_EQ(Said(window->cmdMac, QAccessible::Name), "Buscar");
}

// The report button's hover shows also while it cannot be pressed, when a newcomer most wonders what it is for.
TEST_F(Accessible, TheReportAndHelpButtonsSayWhatTheyDoOnHover)
{
    window->show();
    ASSERT_FALSE(window->cmdCopiar->isEnabled());
    EXPECT_EQ(Hover(window->cmdCopiar), principal::ReportButtonTip.toStdString());
    EXPECT_EQ(Hover(window->Command1), principal::HelpButtonTip.toStdString());
    AddRow(QStringLiteral("host"), QStringLiteral("192.168.1.20"), QStringLiteral("00-1A-2B-3C-4D-5E"));
    window->cmdCopiar->setEnabled(true);
    EXPECT_EQ(Hover(window->cmdCopiar), principal::ReportButtonTip.toStdString());
    QToolTip::hideText();
}

// F1 does what a press of the help button does, wherever the focus is and also in the middle of a scan, which goes on.
TEST_F(Accessible, F1OpensTheHelpAsTheHelpButtonDoes)
{
    QTemporaryDir folder;
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    const auto HelpBy = [&](const std::function<void()>& press) {
        os.Opened.clear();
        os.Messages.clear();
        press();
        std::vector<std::string> said;
        for (const auto& message : os.Messages)
            said.push_back(message.Text.toStdString());
        return std::pair{os.Opened, said};
    };
    const auto F1 = [&] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1); };
    const auto Button = [&] { window->Command1->click(); };

    for (bool helpThere : {false, true}) {
        SCOPED_TRACE(helpThere ? "help file there" : "no help file");
        os.ProgramFolderPath = folder.path();
        if (helpThere) {
            QFile chm(folder.filePath(QStringLiteral("vindra.chm")));
            ASSERT_TRUE(chm.open(QIODevice::WriteOnly));
        }
        for (QWidget* focus : std::initializer_list<QWidget*>{window->cmdMac, window->ListIP, window->opc_ap}) {
            focus->setFocus();
            const auto byKey = HelpBy(F1);
            EXPECT_EQ(byKey, HelpBy(Button)) << focus->objectName().toStdString();
            EXPECT_FALSE(byKey.first.empty() && byKey.second.empty()) << focus->objectName().toStdString();
        }
    }

    ChooseSweep();
    Host("192.168.1.30");
    os.Opened.clear();
    os.At(InSweepPause(5), F1);
    Press();
    EXPECT_EQ(os.Opened, std::vector<std::string>{folder.filePath(QStringLiteral("vindra.chm")).toStdString()});
    EXPECT_EQ(Echoes().size(), 255u);
    EXPECT_EQ(Rows(window->ListIP), std::vector<std::string>{"192.168.1.30"});
}

}  // namespace
