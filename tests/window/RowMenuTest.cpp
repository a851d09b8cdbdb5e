// The result lists' context menu: what it offers on a row, on a row without MAC and on an empty part of a list,
// reached by the mouse, the menu key and Shift+F10; and what its items do when the program keeps no memory.
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>

#include "WindowTest.h"
#include "window/KnownDevicesWindow.h"
#include "window/OwnNameDialog.h"

namespace {

enum class Reach { Mouse, MenuKey, MenuKeyAsKey, ShiftF10 };

struct MenuCase {
    const char* What;
    Reach How;
    int Row;  // the row under the pointer, or the row selected for a key; -1: none (below the rows, nothing chosen)
    std::vector<std::pair<std::string, bool>> Items;  // text, enabled
};

void PrintTo(const MenuCase& c, std::ostream* out)
{
    *out << c.What;
}

const std::pair<std::string, bool> Known{"Equipos conocidos…", true};

class RowMenu : public WindowTest, public ::testing::WithParamInterface<MenuCase> {
protected:
    RowMenu()
    {
        AddRow(QStringLiteral("impresora"), QStringLiteral("192.168.1.20"), QStringLiteral("00-1A-2B-00-00-20"));
        AddRow(QStringLiteral("alfa"), QStringLiteral("192.168.1.40"), QString());  // listed without a MAC
        window->show();
        QApplication::processEvents();
    }
    ~RowMenu() override { CloseMenu(); }

    // Opens the menu over list as the toolkit would for how, and returns it (null when none opened).
    QMenu* Open(QListWidget* list, Reach how, int row)
    {
        if (how == Reach::Mouse) {
            const QPoint at = row >= 0 ? list->visualItemRect(list->item(row)).center()
                                       : QPoint(5, list->viewport()->height() - 5);
            QContextMenuEvent event(QContextMenuEvent::Mouse, at, list->viewport()->mapToGlobal(at));
            QApplication::sendEvent(list->viewport(), &event);
        } else {
            list->setFocus();
            if (row >= 0)
                list->setCurrentRow(row);
            else
                list->clearSelection();
            if (how == Reach::MenuKey) {
                // What X11's toolkit makes of the menu key: a menu asked for by the keyboard, which the window hands
                // to the control that has the focus, and then the key itself.
                QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(), QPoint());
                QApplication::sendEvent(window->windowHandle(), &event);
                QTest::keyClick(list, Qt::Key_Menu);
            } else if (how == Reach::MenuKeyAsKey) {
                // Windows' toolkit hands the menu key to the control as a key, and asks for no menu itself.
                QTest::keyClick(list, Qt::Key_Menu);
            } else {
                QTest::keyClick(list, Qt::Key_F10, Qt::ShiftModifier);
            }
        }
        return qobject_cast<QMenu*>(QApplication::activePopupWidget());
    }
    static std::vector<std::pair<std::string, bool>> Items(const QMenu* menu)
    {
        std::vector<std::pair<std::string, bool>> items;
        for (const QAction* action : menu->actions())
            items.emplace_back(action->text().toStdString(), action->isEnabled());
        return items;
    }
    static void CloseMenu()
    {
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
    }
    QAction* Item(QMenu* menu, const char* text)
    {
        for (QAction* action : menu->actions())
            if (action->text() == QString::fromUtf8(text))
                return action;
        ADD_FAILURE() << "no item " << text;
        return nullptr;
    }
};

TEST_P(RowMenu, OffersTheRowsOwnNameWhereItHasAMacAndTheKnownDevicesAlways)
{
    for (QListWidget* list : {window->ListMACH, window->ListIP, window->ListMAC}) {
        SCOPED_TRACE(list->objectName().toStdString());
        QMenu* menu = Open(list, GetParam().How, GetParam().Row);
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(Items(menu), GetParam().Items);
        int shown = 0;
        for (const QMenu* any : window->findChildren<QMenu*>())
            shown += any->isVisible();
        EXPECT_EQ(shown, 1) << "one menu, whatever the desktop sends";
        CloseMenu();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Window, RowMenu,
    ::testing::Values(MenuCase{"a right click on a row with a MAC", Reach::Mouse, 0, {{"Nombre propio…", true}, Known}},
                      MenuCase{"a right click on a row without one", Reach::Mouse, 1, {{"Nombre propio…", false}, Known}},
                      MenuCase{"a right click below the rows", Reach::Mouse, -1, {Known}},
                      MenuCase{"the menu key on a selected row", Reach::MenuKey, 0, {{"Nombre propio…", true}, Known}},
                      MenuCase{"the menu key with nothing selected", Reach::MenuKey, -1, {Known}},
                      MenuCase{"the menu key, as a key, on a selected row", Reach::MenuKeyAsKey, 0,
                               {{"Nombre propio…", true}, Known}},
                      MenuCase{"Shift+F10 on a row without a MAC", Reach::ShiftF10, 1,
                               {{"Nombre propio…", false}, Known}},
                      MenuCase{"Shift+F10 with nothing selected", Reach::ShiftF10, -1, {Known}}));

// Without a data folder no memory is kept: the own name says so rather than seeming to be kept, and the window of
// known devices opens to say the same.
TEST_F(RowMenu, WithoutAMemoryTheItemsSaySoPlainly)
{
    ASSERT_TRUE(os.DataFolderPath.isEmpty());
    QMenu* menu = Open(window->ListIP, Reach::Mouse, 0);
    ASSERT_NE(menu, nullptr);
    Item(menu, "Nombre propio…")->trigger();
    CloseMenu();
    ASSERT_EQ(os.Messages.size(), 1u);
    EXPECT_EQ(os.Messages[0].Title, QStringLiteral("   Vindra"));
    EXPECT_TRUE(os.Messages[0].Text.startsWith(QStringLiteral("Vindra no guarda memoria de equipos conocidos")))
        << os.Messages[0].Text.toStdString();
    EXPECT_EQ(window->findChildren<OwnNameDialog*>().size(), 0) << "no dialog asks for a name that cannot be kept";

    menu = Open(window->ListIP, Reach::Mouse, 0);
    ASSERT_NE(menu, nullptr);
    Item(menu, "Equipos conocidos…")->trigger();
    CloseMenu();
    ASSERT_NE(window->KnownDevices, nullptr);
    EXPECT_TRUE(window->KnownDevices->isVisible());
    EXPECT_EQ(window->KnownDevices->Status->text().toStdString(),
              "Vindra no guarda memoria de equipos conocidos en este equipo: el sistema no le da una carpeta para sus "
              "datos.");
    // The lists, the report's rows and the hover are as they were.
    EXPECT_EQ(Rows(window->ListMACH), (std::vector<std::string>{"impresora", "alfa"}));
    EXPECT_EQ(window->RowDetailsOf(0).split(u'\n').first(), QStringLiteral("Nombre: impresora"));
}

}  // namespace
