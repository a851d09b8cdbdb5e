/*
 * Drives the main window through two optional lab flows: giving a device its own name through the
 * address list's context menu and the own-name dialog, then opening the known-devices window and
 * exporting it through the file dialog. TakeDeviceOption fills a DeviceSteps from command-line
 * pairs, and RunDeviceSteps runs the naming before the export, each only when its option was
 * given. Each step prints tagged lines to stdout for a reader to check and, when a shots folder is
 * set, saves pictures of the widgets it touched. Input goes through synthesized mouse and key
 * events, with waits that keep handling events.
 */
#include "tests/lab/DeviceSteps.h"

#include <cstdio>
#include <functional>

#include <QAbstractItemModel>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QtWidgets/qtwidgets-config.h>
#if QT_CONFIG(filedialog)
#include <QFileDialog>
#endif
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolTip>

#include "window/KnownDevicesWindow.h"
#include "window/OwnNameDialog.h"
#include "window/principal.h"

namespace {

// Newlines are escaped so each record stays on one line, and output is flushed at once so a reader
// sees it even if the process dies later.
void Print(const char* kind, const QString& text)
{
    QString line = text;
    line.replace(u'\n', QStringLiteral("\\n"));
    std::printf("%s %s\n", kind, line.toUtf8().constData());
    std::fflush(stdout);
}

// Returns false so callers can end a step with return Fail(...).
bool Fail(const QString& why)
{
    Print("FAIL", why);
    return false;
}

// Does nothing without a shots folder or a widget; pending events are handled first so the grab
// shows the latest paint, and the file's extension picks the image format.
void Shoot(const DeviceSteps& steps, QWidget* widget, const char* name)
{
    if (steps.Shots.isEmpty() || !widget)
        return;
    QApplication::processEvents();
    widget->grab().save(QDir(steps.Shots).filePath(QString::fromLatin1(name)));
}

// Waits, handling events, until found gives a widget or a few seconds have gone.
template <typename T>
T* WaitFor(const std::function<T*()>& found)
{
    // Polls every 20 ms while handling events, for at most 5000 ms; null on timeout.
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 5000) {
        if (T* widget = found())
            return widget;
        QTest::qWait(20);
    }
    return nullptr;
}

// First row whose text equals address exactly, or -1 when none does.
int RowOf(const principal& window, const QString& address)
{
    for (int row = 0; row < window.ListIP->count(); ++row)
        if (window.ListIP->item(row)->text() == address)
            return row;
    return -1;
}

// A right click on a row of the address list, through the window, and the item chosen with a click on it.
bool ChooseFromMenu(principal& window, int row, const QString& item, const DeviceSteps& steps, const char* shot)
{
    // The row is scrolled into view first so its rectangle is on screen, and the point is mapped
    // into window coordinates because the press goes to the window's handle, as a real click
    // would.
    QListWidget* list = window.ListIP;
    list->scrollToItem(list->item(row));
    const QPoint inList = list->viewport()->mapTo(&window, list->visualItemRect(list->item(row)).center());
    QTest::mousePress(window.windowHandle(), Qt::RightButton, {}, inList);
    QTest::mouseRelease(window.windowHandle(), Qt::RightButton, {}, inList);
    // The context menu is taken to be whatever popup becomes active.
    QMenu* menu = WaitFor<QMenu>([] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); });
    if (!menu)
        return Fail(QStringLiteral("no menu after a right click on row %1").arg(row));
    Shoot(steps, menu, shot);
    for (QAction* action : menu->actions())
        if (action->text() == item) {
            if (!action->isEnabled())
                return Fail(item + QStringLiteral(" is disabled"));
            // Clicks the centre of the action's own rectangle in the menu.
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
            return true;
        }
    return Fail(QStringLiteral("no item ") + item);
}

bool NameDevice(principal& window, const DeviceSteps& steps)
{
    // The same row index is also used on ListMACH and for RowDetailsOf.
    const int row = RowOf(window, steps.OwnNameAddress);
    if (row < 0)
        return Fail(steps.OwnNameAddress + QStringLiteral(" is not listed"));
    if (!ChooseFromMenu(window, row, QStringLiteral("Nombre propio…"), steps, "menu.png"))
        return false;
    // The dialog is looked up as a child of the window.
    OwnNameDialog* dialog = WaitFor<OwnNameDialog>([&] { return window.findChild<OwnNameDialog*>(); });
    if (!dialog)
        return Fail(QStringLiteral("no own-name dialog"));
    Print("DIALOG", dialog->windowTitle() + u'|' + dialog->Line->text());
    // A key at a time, each carrying its character: QTest's own typing knows only the keys of ASCII.
    for (const QChar c : steps.OwnName)
        QTest::sendKeyEvent(QTest::Click, dialog->Line, Qt::Key_unknown, QString(c), Qt::NoModifier);
    Shoot(steps, dialog, "own-name-dialog.png");
    // Events are handled after the click so the dialog's answer reaches the window before the
    // row's details are read.
    QTest::mouseClick(dialog->Aceptar, Qt::LeftButton);
    QApplication::processEvents();
    Print("OWNTIP", steps.OwnNameAddress + u'|' + window.RowDetailsOf(row));

    // The hover as the toolkit shows it, for the picture.
    QListWidget* list = window.ListMACH;
    const QPoint at = list->visualItemRect(list->item(row)).center();
    // A tooltip event sent straight to the viewport, with local and global positions; the tip
    // shows as a top-level widget whose class is found by name.
    QHelpEvent hover(QEvent::ToolTip, at, list->viewport()->mapToGlobal(at));
    QApplication::sendEvent(list->viewport(), &hover);
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->inherits("QTipLabel") && top->isVisible())
            Shoot(steps, top, "hover.png");
    // Hidden so the tip is not left over in the window's picture.
    QToolTip::hideText();
    Shoot(steps, &window, "window.png");
    return true;
}

bool ExportKnownDevices(principal& window, const DeviceSteps& steps)
{
    // Any row opens the menu, so row 0 is used.
    if (window.ListIP->count() == 0)
        return Fail(QStringLiteral("no row to open the menu on"));
    if (!ChooseFromMenu(window, 0, QStringLiteral("Equipos conocidos…"), steps, "menu-known.png"))
        return false;
    // Waits until the window has created its KnownDevices window and shown it.
    KnownDevicesWindow* known = WaitFor<KnownDevicesWindow>([&] {
        return window.KnownDevices && window.KnownDevices->isVisible() ? window.KnownDevices : nullptr;
    });
    if (!known)
        return Fail(QStringLiteral("no known-devices window"));
    const QAbstractItemModel* table = known->Table->model();
    // Prints every cell of every row as text, one KNOWN line per row.
    for (int row = 0; row < table->rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < table->columnCount(); ++column)
            cells << table->index(row, column).data().toString();
        Print("KNOWN", cells.join(u'|'));
    }
    Print("KNOWNSTATUS", known->Status->text());
    Shoot(steps, known, "known-devices.png");

#if QT_CONFIG(filedialog)
    // The file dialog runs its own loop inside the press: it is answered from a timer, as a user types the name.
    QTimer answer;
    // Polls every 50 ms until a visible modal file dialog appears, then stops at once so it
    // answers only one dialog.
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        answer.stop();
        Print("FILEDIALOG", dialog->windowTitle() + u'|' + dialog->selectedFiles().value(0));
        Shoot(steps, dialog, "export-dialog.png");
        // Typed into its name box, then Enter, as a user does.
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        // Without the name box the dialog is rejected, so the export's click returns instead of
        // waiting for a user.
        if (!name) {
            Fail(QStringLiteral("the file dialog has no name box"));
            dialog->reject();
            return;
        }
        name->setText(steps.ExportFile);
        QTest::keyClick(name, Qt::Key_Return);
    });
    answer.start(50);
    QTest::mouseClick(known->Exportar, Qt::LeftButton);
    // Stops the timer in case no dialog ever appeared.
    answer.stop();
#else
    // A toolkit built without its own file dialog saves through the system's, which no step of ours can answer.
#endif
    Print("EXPORTED", known->Status->text());
    known->close();
    return true;
}

}  // namespace

bool TakeDeviceOption(const std::string& arg, const char* value, DeviceSteps& steps)
{
    if (!value)
        return false;
    const QString text = QString::fromUtf8(value);
    if (arg == "--own-name" && text.contains(u'=')) {
        steps.OwnNameAddress = text.section(u'=', 0, 0);
        steps.OwnName = text.section(u'=', 1);
    } else if (arg == "--known-devices") {
        steps.ExportFile = text;
    } else if (arg == "--shots") {
        steps.Shots = text;
    } else {
        return false;
    }
    return true;
}

bool RunDeviceSteps(principal& window, const DeviceSteps& steps)
{
    // The window is made active and events handled before any synthesized input; a failed naming
    // stops the run before the export.
    window.activateWindow();
    QApplication::processEvents();
    if (!steps.OwnNameAddress.isEmpty() && !NameDevice(window, steps))
        return false;
    return steps.ExportFile.isEmpty() || ExportKnownDevices(window, steps);
}
