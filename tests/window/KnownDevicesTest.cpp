// Own names and the window of known devices over a real memory that the window's own sweeps wrote: the dialog that
// names a device and the hover that shows it, the table of every device known on a network, its sort, filter,
// export and forgetting, the keyboard and the accessible names, and the memory failing in each way said plainly.
#include <algorithm>
#include <filesystem>
#include <fstream>

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include <sqlite3.h>

#include "MemoryWindowTest.h"
#include "window/ChangesModel.h"
#include "window/ChangesView.h"
#include "window/KnownDevicesModel.h"
#include "window/KnownDevicesWindow.h"
#include "window/OwnNameDialog.h"

namespace {

const std::string Net = "192.168.1.";
const std::vector<std::uint8_t> Router = {0x00, 0x1A, 0x2B, 0x00, 0x00, 0x01};
const std::vector<std::uint8_t> Printer = {0x00, 0x1A, 0x2B, 0x00, 0x00, 0x20};
const std::vector<std::uint8_t> Laptop = {0x00, 0x1A, 0x2B, 0x00, 0x00, 0x30};
const std::vector<std::uint8_t> Phone = {0x00, 0x1A, 0x2B, 0x00, 0x00, 0x40};
const QString Reception = QStringLiteral("impresora de recepción");

using Table = std::vector<std::vector<std::string>>;

// Types text into widget a key at a time, each key carrying its character as a keyboard's does: QTest's own typing
// knows only the keys of ASCII.
void Type(QWidget* widget, const QString& text)
{
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

class KnownDevices : public MemoryWindowTest {
protected:
    KnownDevices()
    {
        os.ReportFolderPath = dir.path();
        window->show();
        Host(Net + "1", Router);
        Host(Net + "20", Printer, "impresora");
        Host(Net + "30", Laptop, "portatil");
    }
    ~KnownDevices() override
    {
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
    }

    // The program started anew, on the same machine and memory.
    void Restart()
    {
        window = std::make_unique<principal>(os);
        window->TimerShow->SetHandler(nullptr);
        ChooseSweep();
        window->show();
    }

    // The row of the address list that shows address.
    int RowOf(const std::string& dotted) const
    {
        for (int row = 0; row < window->ListIP->count(); ++row)
            if (window->ListIP->item(row)->text().toStdString() == dotted)
                return row;
        ADD_FAILURE() << dotted << " is not listed";
        return -1;
    }

    // A right click on a row of the address list, then the item chosen from the menu.
    void Choose(int row, const char* item)
    {
        QListWidget* list = window->ListIP;
        const QPoint at = list->visualItemRect(list->item(row)).center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, list->viewport()->mapToGlobal(at));
        QApplication::sendEvent(list->viewport(), &event);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        QAction* chosen = nullptr;
        for (QAction* action : menu->actions())
            if (action->text() == QString::fromUtf8(item))
                chosen = action;
        ASSERT_NE(chosen, nullptr) << item;
        menu->close();
        chosen->trigger();
    }
    OwnNameDialog* Dialog() const { return window->findChild<OwnNameDialog*>(); }
    // The own name typed into the dialog as the user types it, then Aceptar or Cancelar.
    void Answer(const QString& typed, bool accept = true)
    {
        OwnNameDialog* dialog = Dialog();
        ASSERT_NE(dialog, nullptr);
        dialog->Line->selectAll();
        if (typed.isEmpty())
            QTest::keyClick(dialog->Line, Qt::Key_Delete);
        else
            Type(dialog->Line, typed);
        QTest::mouseClick(accept ? dialog->Aceptar : dialog->Cancelar, Qt::LeftButton);
        QApplication::processEvents();  // the dialog closes and goes
    }
    void Name(const std::string& dotted, const QString& typed)
    {
        Choose(RowOf(dotted), "Nombre propio…");
        Answer(typed);
    }
    QString FirstHoverLine(const std::string& dotted)
    {
        return window->RowDetailsOf(RowOf(dotted)).split(u'\n').first();
    }

    KnownDevicesWindow* Open()
    {
        Choose(0, "Equipos conocidos…");
        // The closed menu hands the keys back to the main window after the new window asked for them; a window
        // system gives them to the window shown last, as this does.
        QApplication::processEvents();
        if (window->KnownDevices) {
            window->KnownDevices->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(window->KnownDevices));
        }
        return window->KnownDevices;
    }
    static Table Cells(const KnownDevicesWindow* known)
    {
        Table rows;
        const QAbstractItemModel* model = known->Table->model();
        for (int row = 0; row < model->rowCount(); ++row) {
            rows.emplace_back();
            for (int column = 0; column < model->columnCount(); ++column)
                rows.back().push_back(model->index(row, column).data().toString().toStdString());
        }
        return rows;
    }
    static std::vector<std::string> Column(const KnownDevicesWindow* known, int column)
    {
        std::vector<std::string> cells;
        for (const auto& row : Cells(known))
            cells.push_back(row[static_cast<std::size_t>(column)]);
        return cells;
    }
};

TEST_F(KnownDevices, AnOwnNameGivenInTheDialogIsKeptByMacAndLeadsTheHoverOnly)
{
    Scan();
    const int printer = RowOf(Net + "20");
    const QString hoverBefore = window->RowDetailsOf(printer);
    Choose(printer, "Nombre propio…");
    OwnNameDialog* dialog = Dialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Nombre propio"));
    EXPECT_EQ(dialog->Line->text(), QString());  // none yet
    EXPECT_TRUE(dialog->Device->text().contains(QStringLiteral("impresora (192.168.1.20, 00-1A-2B-00-00-20)")))
        << dialog->Device->text().toStdString();
    EXPECT_EQ(dialog->Aceptar->text(), QStringLiteral("Aceptar"));
    EXPECT_EQ(dialog->Cancelar->text(), QStringLiteral("Cancelar"));
    Answer(QStringLiteral("  ") + Reception + QStringLiteral("  "));

    EXPECT_EQ(window->RowDetailsOf(printer), QStringLiteral("Nombre propio: ") + Reception + u'\n' + hoverBefore);
    // The lists keep the names the network gave; the report is written from them.
    EXPECT_EQ(Rows(window->ListMACH), (std::vector<std::string>{"Router/AP", "impresora", "portatil"}));
    EXPECT_EQ(FirstHoverLine(Net + "30"), QStringLiteral("Nombre: portatil"));

    // The memory keeps it: the next scan, and a program started anew, show it again.
    Scan();
    EXPECT_EQ(FirstHoverLine(Net + "20"), QStringLiteral("Nombre propio: ") + Reception);
    Restart();
    Scan();
    EXPECT_EQ(FirstHoverLine(Net + "20"), QStringLiteral("Nombre propio: ") + Reception);

    // The dialog starts from it; Cancelar changes nothing, an empty line takes it away.
    Choose(RowOf(Net + "20"), "Nombre propio…");
    ASSERT_NE(Dialog(), nullptr);
    EXPECT_EQ(Dialog()->Line->text(), Reception);
    Answer(QStringLiteral("otro"), false);
    EXPECT_EQ(FirstHoverLine(Net + "20"), QStringLiteral("Nombre propio: ") + Reception);
    Name(Net + "20", QString());
    EXPECT_EQ(FirstHoverLine(Net + "20"), QStringLiteral("Nombre: impresora"));
    Scan();
    EXPECT_EQ(FirstHoverLine(Net + "20"), QStringLiteral("Nombre: impresora"));
}

TEST_F(KnownDevices, EveryRowOfTheDeviceTakesItsOwnName)
{
    // A neighbourhood host listed under two names has one MAC, so one own name on both rows.
    window->opc_pc->setChecked(true);
    os.Servers = {u"impresora", u"IMPRESORA-NB"};
    os.ForwardNames["impresora"] = {192, 168, 1, 20};
    os.ForwardNames["IMPRESORA-NB"] = {192, 168, 1, 20};
    Scan();
    ASSERT_EQ(Rows(window->ListIP), (std::vector<std::string>{Net + "20", Net + "20"}));
    Choose(1, "Nombre propio…");
    Answer(Reception);
    for (int row = 0; row < 2; ++row)
        EXPECT_EQ(window->RowDetailsOf(row).split(u'\n').first(), QStringLiteral("Nombre propio: ") + Reception);
}

// The memory failing as the dialog opens or as it keeps the name, and as the window reads it: each said plainly,
// the lists and hovers as they were.
enum class Trouble { Locked, Newer };

void PrintTo(Trouble trouble, std::ostream* out)
{
    *out << (trouble == Trouble::Locked ? "Locked" : "Newer");
}

class TroubledMemory : public KnownDevices, public ::testing::WithParamInterface<Trouble> {
protected:
    ~TroubledMemory() override { Release(); }
    // Gives the memory its trouble.
    void Cause()
    {
        switch (GetParam()) {
        case Trouble::Locked:
            // Another program in the middle of its write. The visits' wait for it is real time, and it lets go only
            // at the end.
            window->KnownDevicesBusyWaitMs = 20;
            ASSERT_EQ(sqlite3_open(File().string().c_str(), &m_holder), SQLITE_OK);
            ASSERT_EQ(sqlite3_exec(m_holder, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
            break;
        case Trouble::Newer: {
            sqlite3* db = nullptr;
            ASSERT_EQ(sqlite3_open(File().string().c_str(), &db), SQLITE_OK);
            EXPECT_EQ(sqlite3_exec(db, "PRAGMA user_version = 99", nullptr, nullptr, nullptr), SQLITE_OK);
            sqlite3_close(db);
            break;
        }
        }
    }
    void Release()
    {
        if (m_holder) {
            sqlite3_exec(m_holder, "ROLLBACK", nullptr, nullptr, nullptr);
            sqlite3_close(m_holder);
            m_holder = nullptr;
        }
    }
    QString Said() const
    {
        switch (GetParam()) {
        case Trouble::Locked:
            return QStringLiteral("Otro Vindra está escribiendo la memoria de equipos conocidos: pruebe de nuevo en "
                                  "un momento.");
        case Trouble::Newer:
            return QStringLiteral("La memoria de equipos conocidos la escribió una versión más nueva de Vindra: esta "
                                  "la deja como está. Use la versión más nueva.");
        }
        return {};
    }

private:
    sqlite3* m_holder = nullptr;
};

TEST_P(TroubledMemory, IsSaidPlainlyAndChangesNothingShown)
{
    Scan();
    Name(Net + "30", QStringLiteral("portátil de Ana"));
    const std::vector<std::string> names = Rows(window->ListMACH);
    const QString hover = window->RowDetailsOf(RowOf(Net + "30"));

    // Kept as the dialog closes: the dialog opened on a readable memory.
    Choose(RowOf(Net + "20"), "Nombre propio…");
    ASSERT_NE(Dialog(), nullptr);
    Cause();
    Answer(Reception);
    ASSERT_EQ(os.Messages.size(), 1u);
    EXPECT_EQ(os.Messages[0].Title, QStringLiteral("   Vindra"));
    EXPECT_EQ(os.Messages[0].Text, QStringLiteral("No se guardó el nombre propio. ") + Said());
    EXPECT_EQ(FirstHoverLine(Net + "20"), QStringLiteral("Nombre: impresora"));

    // Read as the dialog would open: no dialog, whose empty line could take away a name it could not read.
    Choose(RowOf(Net + "30"), "Nombre propio…");
    EXPECT_EQ(Dialog(), nullptr);
    ASSERT_EQ(os.Messages.size(), 2u);
    EXPECT_EQ(os.Messages[1].Text, QStringLiteral("No se puede poner un nombre propio ahora. ") + Said());

    KnownDevicesWindow* known = Open();
    ASSERT_NE(known, nullptr);
    EXPECT_EQ(known->Status->text(), Said());
    EXPECT_EQ(known->Table->model()->rowCount(), 0);
    EXPECT_FALSE(known->Exportar->isEnabled());
    EXPECT_EQ(Rows(window->ListMACH), names);
    EXPECT_EQ(window->RowDetailsOf(RowOf(Net + "30")), hover);

    // Once the trouble is gone (the other program's write over), the window reads the memory again when opened.
    if (GetParam() == Trouble::Locked) {
        Release();
        known->close();
        Open();
        EXPECT_EQ(known->Table->model()->rowCount(), 3);
    }
}

INSTANTIATE_TEST_SUITE_P(KnownDevices, TroubledMemory, ::testing::Values(Trouble::Locked, Trouble::Newer));

// A damaged memory is put aside by the visit that finds it, as a scan's would be: the user is told, and the own name
// is kept in the new memory.
TEST_F(KnownDevices, ADamagedMemoryIsPutAsideSaidAndTheNameKeptInTheNewOne)
{
    Scan();
    Choose(RowOf(Net + "20"), "Nombre propio…");
    ASSERT_NE(Dialog(), nullptr);
    std::ofstream(File(), std::ios::trunc) << std::string(8192, 'x');
    Answer(Reception);
    ASSERT_EQ(os.Messages.size(), 1u);
    EXPECT_EQ(os.Messages[0].Text, QStringLiteral("La memoria de equipos conocidos estaba dañada: se apartó como "
                                                  "equipos.sqlite.corrupto y se empezó una nueva."));
    ASSERT_EQ(os.Logged.size(), 1u);
    EXPECT_EQ(os.Logged[0], "La memoria de equipos estaba dañada: se apartó como equipos.sqlite.corrupto y se "
                            "empezó una nueva");
    EXPECT_TRUE(std::filesystem::exists(File().string() + ".corrupto"));
    EXPECT_EQ(FirstHoverLine(Net + "20"), QStringLiteral("Nombre propio: ") + Reception);

    // The new memory knows no network until the next scan, which finds the own name in it.
    KnownDevicesWindow* known = Open();
    ASSERT_NE(known, nullptr);
    EXPECT_EQ(known->Status->text().toStdString(),
              "La memoria aún no conoce ninguna red: los equipos aparecen aquí después de un escaneo.");
    known->close();
    Scan();
    EXPECT_EQ(FirstHoverLine(Net + "20"), QStringLiteral("Nombre propio: ") + Reception);
}

// A memory the first version wrote, opened from an empty list's menu before any scan: upgraded, every device of it in
// the table, and an own name kept in it.
TEST_F(KnownDevices, AMemoryOfTheFirstVersionOpensWholeAndTakesOwnNames)
{
    std::filesystem::create_directories(Folder().toStdString());
    ASSERT_TRUE(QFile::copy(QStringLiteral(":/version1.sqlite"), QString::fromStdString(File().string())));
    QFile::setPermissions(QString::fromStdString(File().string()), QFile::ReadOwner | QFile::WriteOwner);

    QListWidget* list = window->ListMACH;
    const QPoint empty(5, 5);
    QContextMenuEvent event(QContextMenuEvent::Mouse, empty, list->viewport()->mapToGlobal(empty));
    QApplication::sendEvent(list->viewport(), &event);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->actions().size(), 1);
    QAction* item = menu->actions().first();
    menu->close();
    item->trigger();
    KnownDevicesWindow* known = window->KnownDevices;
    ASSERT_NE(known, nullptr);
    QApplication::processEvents();
    known->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(known));

    ASSERT_EQ(known->Networks->count(), 2);
    int office = -1;
    for (int i = 0; i < known->Networks->count(); ++i)
        if (known->Networks->itemText(i).contains(QStringLiteral("00-1A-2B-00-00-01")))
            office = i;
    ASSERT_GE(office, 0);
    known->Networks->setCurrentIndex(office);
    emit known->Networks->activated(office);
    // The upgrade's own reading of the first version's history: each device's last name and address on the office's
    // network, its first and last time there, whether the office's last scan had it, and how many scans did.
    EXPECT_EQ(Cells(known),
              (Table{{"", "", "192.168.1.1", "00-1A-2B-00-00-01", "", "14/03/2026 10:00", "15/03/2026 09:00",
                      "con eco", "2", ""},
                     {"", "impresora", "192.168.1.21", "00-1A-2B-00-00-20", "", "14/03/2026 10:00",
                      "15/03/2026 09:00", "con eco", "3", ""},
                     {"", "portátil-ñ", "192.168.1.30", "00-1A-2B-00-00-30", "", "14/03/2026 11:00",
                      "15/03/2026 09:00", "con eco", "2", ""},
                     {"", "alfa", "192.168.1.40", "", "", "14/03/2026 10:00", "14/03/2026 11:00", "no", "2", ""}}));

    // Kept in the upgraded file, and shown by the next program's window.
    known->Table->setFocus();
    known->Table->setCurrentIndex(known->Table->model()->index(1, KnownDevicesModel::Name));
    QTest::keyClick(known->Table, Qt::Key_F2);
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    Type(editor, Reception);
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_TRUE(os.Messages.empty());
    Restart();
    Scan();
    EXPECT_EQ(FirstHoverLine(Net + "20"), QStringLiteral("Nombre propio: ") + Reception);
}

TEST_F(KnownDevices, TheWindowListsEveryDeviceOfTheLastScansNetworkAbsentOnesToo)
{
    Host(Net + "40", Phone, "telefono");
    Scan();  // 14/03/2026 11:00
    os.Echoes.erase(Net + "40");
    Scan();  // 12:00: the phone has gone
    Name(Net + "20", Reception);

    KnownDevicesWindow* known = Open();
    ASSERT_NE(known, nullptr);
    EXPECT_TRUE(known->isVisible());
    EXPECT_FALSE(known->isModal());
    EXPECT_EQ(known->windowTitle(), QStringLiteral("Equipos conocidos"));
    // No registry here: the cards' maker cells are empty.
    EXPECT_EQ(Cells(known),
              (Table{{"", "", "192.168.1.1", "00-1A-2B-00-00-01", "", "14/03/2026 11:00", "14/03/2026 12:00",
                      "con eco", "2", ""},
                     {Reception.toStdString(), "impresora", "192.168.1.20", "00-1A-2B-00-00-20", "",
                      "14/03/2026 11:00", "14/03/2026 12:00", "con eco", "2", ""},
                     {"", "portatil", "192.168.1.30", "00-1A-2B-00-00-30", "", "14/03/2026 11:00",
                      "14/03/2026 12:00", "con eco", "2", ""},
                     {"", "telefono", "192.168.1.40", "00-1A-2B-00-00-40", "", "14/03/2026 11:00",
                      "14/03/2026 11:00", "no", "1", ""}}));
    EXPECT_EQ(known->Status->text(), QStringLiteral("4 equipos conocidos en esta red."));
    ASSERT_EQ(known->Networks->count(), 1);
    EXPECT_EQ(known->Networks->itemText(0), QStringLiteral("192.168.1.0/24, puerta de enlace 00-1A-2B-00-00-01 "
                                                           "(último escaneo 14/03/2026 12:00)"));

    // A second network on the same subnet, behind another router: shown once it is the one the last scan walked;
    // the first is still there to choose.
    known->close();
    os.Route->GatewayMac = std::array<std::uint8_t, 6>{0x02, 0, 0, 0, 0, 0x99};
    os.Echoes.erase(Net + "30");
    Scan();
    Open();
    ASSERT_EQ(known->Networks->count(), 2);
    EXPECT_EQ(known->Networks->currentIndex(), 0);
    EXPECT_TRUE(known->Networks->currentText().startsWith(QStringLiteral("192.168.1.0/24, puerta de enlace 02-00")));
    EXPECT_EQ(Column(known, KnownDevicesModel::Address), (std::vector<std::string>{Net + "1", Net + "20"}));
    known->Networks->setCurrentIndex(1);
    emit known->Networks->activated(1);
    EXPECT_EQ(Column(known, KnownDevicesModel::Address),
              (std::vector<std::string>{Net + "1", Net + "20", Net + "30", Net + "40"}));

    // A scan while the window is open brings its presence in, on the network the window shows.
    known->Networks->setCurrentIndex(0);
    emit known->Networks->activated(0);
    Host(Net + "30", Laptop, "portatil");
    Scan();
    EXPECT_EQ(Column(known, KnownDevicesModel::InLastScan), (std::vector<std::string>{"con eco", "con eco", "con eco"}));
}

// A scan that found nobody, not even the router, most often found no network (a cable out): recorded, it would tell
// every device missed, and a command-line scan after it every device back.
TEST_F(KnownDevices, AScanThatFoundNobodyIsNotRecorded)
{
    Scan();  // 14/03/2026 11:00
    os.Echoes.clear();
    Scan();  // 12:00: nobody answers
    KnownDevicesWindow* known = Open();
    ASSERT_NE(known, nullptr);
    EXPECT_EQ(Column(known, KnownDevicesModel::InLastScan), (std::vector<std::string>{"con eco", "con eco", "con eco"}));
    EXPECT_TRUE(known->Networks->itemText(0).endsWith(QStringLiteral("(último escaneo 14/03/2026 11:00)")))
        << known->Networks->itemText(0).toStdString();
    EXPECT_EQ(Column(known, KnownDevicesModel::Scans), (std::vector<std::string>{"1", "1", "1"}));
}

// A device at a private MAC (a phone's random address) says so in its column, and the box beside the filter shows
// those alone; the export marks them too.
TEST_F(KnownDevices, PrivateMacsHaveAColumnAndAFilter)
{
    Host(Net + "40", {0xDA, 0xA1, 0x19, 0x00, 0x00, 0x40}, "telefono");
    Scan();
    KnownDevicesWindow* known = Open();
    ASSERT_NE(known, nullptr);
    EXPECT_EQ(known->Table->model()->headerData(KnownDevicesModel::PrivateMac, Qt::Horizontal).toString(),
              QStringLiteral("Privada"));
    EXPECT_TRUE(known->Table->model()
                    ->headerData(KnownDevicesModel::PrivateMac, Qt::Horizontal, Qt::ToolTipRole)
                    .toString()
                    .startsWith(QStringLiteral("MAC privada")));
    EXPECT_EQ(Column(known, KnownDevicesModel::PrivateMac), (std::vector<std::string>{"", "", "", "sí"}));
    known->PrivateOnly->setChecked(true);
    EXPECT_EQ(Column(known, KnownDevicesModel::Address), std::vector<std::string>{Net + "40"});
    // With the text filter too: both must hold.
    known->Filter->setText(QStringLiteral("impresora"));
    EXPECT_EQ(known->Table->model()->rowCount(), 0);
    known->Filter->clear();
    known->PrivateOnly->setChecked(false);
    EXPECT_EQ(known->Table->model()->rowCount(), 4);
}

TEST_F(KnownDevices, TheHeadersSortAndTheFilterBoxNarrowsTheRows)
{
    Host(Net + "40", Phone, "Telefono");
    Scan();
    KnownDevicesWindow* known = Open();
    ASSERT_NE(known, nullptr);
    QHeaderView* header = known->Table->horizontalHeader();
    const auto clickHeader = [&](int column) {
        const int x = header->sectionViewportPosition(column) + header->sectionSize(column) / 2;
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
    };
    clickHeader(KnownDevicesModel::Name);
    EXPECT_EQ(Column(known, KnownDevicesModel::Name), (std::vector<std::string>{"", "impresora", "portatil", "Telefono"}));
    clickHeader(KnownDevicesModel::Name);
    EXPECT_EQ(Column(known, KnownDevicesModel::Name), (std::vector<std::string>{"Telefono", "portatil", "impresora", ""}));

    Type(known->Filter, QStringLiteral("00-30"));
    EXPECT_EQ(Column(known, KnownDevicesModel::Address), (std::vector<std::string>{Net + "30"}));
    EXPECT_EQ(known->Status->text(), QStringLiteral("Se ven 1 de 4 equipos."));
    known->Filter->clear();
    EXPECT_EQ(known->Table->model()->rowCount(), 4);
}

TEST_F(KnownDevices, ExportWritesTheRowsShownInTheScansSpreadsheetFile)
{
    Host(Net + "40", Phone, "=cmd|' /C calc'!A0");  // a name that would be a formula
    Scan();
    // The phone leaves; the laptop stays but no longer answers the echo, only the ARP request it makes.
    os.Echoes.erase(Net + "40");
    os.Echoes.erase(Net + "30");
    os.ArpAnswers[Net + "30"] = {0x00, 0x1A, 0x2B, 0x00, 0x00, 0x30};
    Scan();
    Name(Net + "20", Reception);
    KnownDevicesWindow* known = Open();
    ASSERT_NE(known, nullptr);
    EXPECT_EQ(Column(known, KnownDevicesModel::InLastScan),
              (std::vector<std::string>{"con eco", "con eco", "sin eco", "no"}));
    known->Table->sortByColumn(KnownDevicesModel::Address, Qt::DescendingOrder);
    const auto exported = [&](const QString& name) {
        QFile file(dir.path() + u'/' + name);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        const QByteArray bytes = file.readAll();
        EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
        return QString::fromUtf8(bytes.mid(3)).split(QStringLiteral("\r\n"));
    };
    const QString header = QStringLiteral("\"Nombre\";\"Dirección IP\";\"MAC\";\"Fabricante de la tarjeta\";\"Origen "
                                          "del nombre\";\"Contestó al eco\";\"Estado\";\"Visto por primera vez\";"
                                          "\"Visto por última vez\";\"Nombre propio\";\"MAC privada\";\"Escaneos\"");
    const QString printer = QStringLiteral("\"impresora\";\"192.168.1.20\";\"00-1A-2B-00-00-20\";\"\";\"\";\"sí\";\"\";"
                                           "\"14/03/2026 11:00:12\";\"14/03/2026 12:00:25\";\"impresora de recepción\";\"no\";\"2\"");

    // Cancelled: nothing written.
    QTest::mouseClick(known->Exportar, Qt::LeftButton);
    ASSERT_EQ(os.SaveChoices.size(), 1u);
    EXPECT_EQ(os.SaveChoices[0].Suggested, dir.path() + QStringLiteral("/equipos-conocidos.csv"));
    EXPECT_TRUE(QDir(dir.path()).entryList({QStringLiteral("*.csv")}).isEmpty());

    // Every row, in the table's order: the laptop present without answering the echo, the phone absent and so
    // without either, the formula made inert.
    os.ChosenFile = dir.path() + QStringLiteral("/todos.csv");
    QTest::mouseClick(known->Exportar, Qt::LeftButton);
    EXPECT_EQ(exported(QStringLiteral("todos.csv")),
              (QStringList{header,
                           QStringLiteral("\"'=cmd|' /C calc'!A0\";\"192.168.1.40\";\"00-1A-2B-00-00-40\";\"\";\"\";"
                                          "\"no escaneado\";\"\";\"14/03/2026 11:00:12\";\"14/03/2026 11:00:12\";\"\";\"no\";\"1\""),
                           QStringLiteral("\"portatil\";\"192.168.1.30\";\"00-1A-2B-00-00-30\";\"\";\"\";\"no\";\"\";"
                                          "\"14/03/2026 11:00:12\";\"14/03/2026 12:00:25\";\"\";\"no\";\"2\""),
                           printer,
                           QStringLiteral("\"\";\"192.168.1.1\";\"00-1A-2B-00-00-01\";\"\";\"\";\"sí\";\"\";"
                                          "\"14/03/2026 11:00:12\";\"14/03/2026 12:00:25\";\"\";\"no\";\"2\""),
                           QString()}));
    EXPECT_TRUE(known->Status->text().endsWith(QStringLiteral("4 equipos exportados a ") +
                                               QDir::toNativeSeparators(os.ChosenFile) + u'.'))
        << known->Status->text().toStdString();

    // Only the rows the filter leaves.
    Type(known->Filter, QStringLiteral("RECEPCIÓN"));
    os.ChosenFile = dir.path() + QStringLiteral("/filtrados.csv");
    QTest::mouseClick(known->Exportar, Qt::LeftButton);
    EXPECT_EQ(exported(QStringLiteral("filtrados.csv")), (QStringList{header, printer, QString()}));

    // A place that cannot take the file: said, and nothing written.
    os.ChosenFile = dir.path() + QStringLiteral("/no-existe/filtrados.csv");
    QTest::mouseClick(known->Exportar, Qt::LeftButton);
    ASSERT_EQ(os.Messages.size(), 1u);
    EXPECT_EQ(os.Messages[0].Text, QStringLiteral("No se pudo exportar a %1: no se puede crear el archivo (la carpeta "
                                                  "no existe).")
                                       .arg(QDir::toNativeSeparators(os.ChosenFile)));
}

TEST_F(KnownDevices, TheChangesViewListsEveryChangeKeptFiltersExportsAndCountsWhatCameSinceItWasLookedAt)
{
    Scan();
    Name(Net + "20", Reception);
    os.Echoes.erase(Net + "30");
    Scan();  // the laptop missed once: not gone yet
    Host(Net + "40", Phone, "telefono");
    Scan();  // the phone new, the laptop absent
    KnownDevicesWindow* known = Open();
    ASSERT_NE(known, nullptr);
    ChangesView* changes = known->Changes;
    const int tab = known->Views->indexOf(changes);
    EXPECT_EQ(known->Views->tabText(tab), QStringLiteral("Cambios (2)"));
    EXPECT_EQ(known->Views->currentIndex(), 0);  // the devices first, as ever
    known->Views->setCurrentIndex(tab);
    EXPECT_EQ(known->Views->tabText(tab), QStringLiteral("Cambios"));
    const auto rows = [&] {
        Table cells;
        for (int row = 0; row < changes->Model->rowCount(); ++row)
            cells.push_back({changes->Model->Text(row, ChangesModel::Kind).toStdString(),
                             changes->Model->Text(row, ChangesModel::Name).toStdString(),
                             changes->Model->Text(row, ChangesModel::Address).toStdString()});
        return cells;
    };
    EXPECT_EQ(rows(), (Table{{"nuevo", "telefono", "192.168.1.40"}, {"ausente", "portatil", "192.168.1.30"}}));
    EXPECT_EQ(changes->Status->text(),
              QStringLiteral("2 cambios guardados. 2 cambios desde la última vez que miró esta lista."));

    changes->Kinds->setCurrentIndex(changes->Kinds->findText(QStringLiteral("ausente")));
    EXPECT_EQ(rows(), (Table{{"ausente", "portatil", "192.168.1.30"}}));
    changes->Kinds->setCurrentIndex(0);
    Type(changes->Device, QStringLiteral("00-1A-2B-00-00-4"));  // by MAC, any case
    EXPECT_EQ(rows(), (Table{{"nuevo", "telefono", "192.168.1.40"}}));
    changes->Device->clear();
    changes->Since->setText(os.Epoch.date().addDays(1).toString(QStringLiteral("dd/MM/yyyy")));
    EXPECT_EQ(rows(), Table{});
    EXPECT_FALSE(changes->Exportar->isEnabled());
    changes->Since->setText(os.Epoch.date().toString(Qt::ISODate));
    EXPECT_EQ(rows().size(), 2u);
    changes->Since->setText(QStringLiteral("31/02/2026"));  // no such day: any day
    EXPECT_EQ(rows().size(), 2u);
    changes->Since->clear();

    os.ChosenFile = dir.path() + QStringLiteral("/cambios.csv");
    QTest::mouseClick(changes->Exportar, Qt::LeftButton);
    QFile file(os.ChosenFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll().mid(3)).split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0], QStringLiteral("\"Cuándo\";\"Cambio\";\"Nombre\";\"Nombre propio\";\"Dirección IP\";\"MAC\";"
                                       "\"Antes\";\"Red\";\"Modo\""));
    EXPECT_TRUE(lines[1].contains(QStringLiteral(";\"nuevo\";\"telefono\";\"\";\"192.168.1.40\";\"00-1A-2B-00-00-40\";"
                                                 "\"\";\"192.168.1.0/24\";\"recorrido\"")))
        << lines[1].toStdString();
    EXPECT_TRUE(changes->Status->text().endsWith(QStringLiteral("2 cambios exportados a ") +
                                                 QDir::toNativeSeparators(os.ChosenFile) + u'.'));

    // Looked at, closed, opened again after one more change: that one alone is new to the user.
    known->close();
    QApplication::processEvents();
    os.Echoes.erase(Net + "40");
    Scan();
    Scan();  // the phone missed twice: absent
    known = Open();
    ASSERT_NE(known, nullptr);
    EXPECT_EQ(known->Views->tabText(known->Views->indexOf(known->Changes)), QStringLiteral("Cambios (1)"));
    EXPECT_TRUE(known->Changes->Status->text().endsWith(QStringLiteral("1 cambio desde la última vez que miró esta "
                                                                       "lista.")))
        << known->Changes->Status->text().toStdString();
    EXPECT_EQ(known->Changes->Model->rowCount(), 3);
}

TEST_F(KnownDevices, ForgettingAsksOnceAndTakesTheDevicesOutOfTheMemory)
{
    Scan();
    Name(Net + "20", Reception);
    KnownDevicesWindow* known = Open();
    ASSERT_NE(known, nullptr);
    QItemSelectionModel* selection = known->Table->selectionModel();
    const auto choose = [&](std::initializer_list<int> rows) {
        selection->clearSelection();
        for (int row : rows)
            selection->select(known->Table->model()->index(row, 0),
                              QItemSelectionModel::Select | QItemSelectionModel::Rows);
    };
    EXPECT_FALSE(known->Olvidar->isEnabled());  // nothing chosen yet
    choose({1});
    EXPECT_TRUE(known->Olvidar->isEnabled());

    // Declined: nothing goes.
    os.Answer = false;
    known->Table->setFocus();
    QTest::keyClick(known->Table, Qt::Key_Delete);
    ASSERT_EQ(os.Questions.size(), 1u);
    EXPECT_EQ(os.Questions[0].Text,
              QStringLiteral("¿Olvidar el equipo «impresora de recepción»? Vindra borrará de su memoria todo lo que "
                             "sabe de él en todas las redes, también su nombre propio; si vuelve a aparecer, será un "
                             "equipo nuevo."));
    EXPECT_EQ(known->Table->model()->rowCount(), 3);

    os.Answer = true;
    choose({1, 2});
    QTest::mouseClick(known->Olvidar, Qt::LeftButton);
    ASSERT_EQ(os.Questions.size(), 2u);
    EXPECT_TRUE(os.Questions[1].Text.startsWith(QStringLiteral("¿Olvidar los 2 equipos elegidos?")));
    EXPECT_EQ(Column(known, KnownDevicesModel::Address), (std::vector<std::string>{Net + "1"}));
    // The main window's hover lets the own name go with the device; the memory no longer knows either.
    EXPECT_EQ(FirstHoverLine(Net + "20"), QStringLiteral("Nombre: impresora"));
    known->close();
    Open();
    EXPECT_EQ(Column(known, KnownDevicesModel::Address), (std::vector<std::string>{Net + "1"}));
    Scan();  // back: new to the network again, so drawn in bold
    EXPECT_TRUE(window->ListIP->item(RowOf(Net + "20"))->font().bold());
    EXPECT_FALSE(window->ListIP->item(RowOf(Net + "1"))->font().bold());
}

// "Es el mismo equipo que…" in a row's menu: asked once, declined changes nothing; confirmed, the row goes into the
// device chosen, which keeps its own name and counts the scans of both; "Separar" gives each its own row back.
TEST_F(KnownDevices, TheRowMenuJoinsTwoDevicesOnlyOnceTheUserSaysSoAndSeparatesThem)
{
    Scan();
    Name(Net + "20", Reception);
    KnownDevicesWindow* known = Open();
    ASSERT_NE(known, nullptr);
    const auto rowOf = [&](const std::string& dotted) {
        const auto addresses = Column(known, KnownDevicesModel::Address);
        return static_cast<int>(std::find(addresses.begin(), addresses.end(), dotted) - addresses.begin());
    };
    // A right click on a row: the menu it opens (closed again before an item of it is triggered).
    const auto menuOf = [&](int row) -> QMenu* {
        const QRect cell = known->Table->visualRect(known->Table->model()->index(row, 0));
        QContextMenuEvent event(QContextMenuEvent::Mouse, cell.center(),
                                known->Table->viewport()->mapToGlobal(cell.center()));
        QApplication::sendEvent(known->Table->viewport(), &event);
        return qobject_cast<QMenu*>(QApplication::activePopupWidget());
    };
    const auto item = [](QMenu* menu, const QString& text) -> QAction* {
        for (QAction* action : menu->actions())
            if (action->text().startsWith(text))
                return action;
        return nullptr;
    };
    const auto joinLaptopIntoPrinter = [&] {
        QMenu* menu = menuOf(rowOf(Net + "30"));
        ASSERT_NE(menu, nullptr);
        QAction* same = item(menu, QStringLiteral("Es el mismo equipo que…"));
        ASSERT_NE(same, nullptr);
        ASSERT_TRUE(same->isEnabled());
        ASSERT_NE(same->menu(), nullptr);
        QAction* printer = item(same->menu(), Reception + QStringLiteral(" (00-1A-2B-00-00-20)"));
        ASSERT_NE(printer, nullptr);
        EXPECT_FALSE(item(menu, QStringLiteral("Separar"))->isEnabled());  // nothing joined into it
        menu->close();
        printer->trigger();
    };

    os.Answer = false;
    joinLaptopIntoPrinter();
    ASSERT_EQ(os.Questions.size(), 1u);
    EXPECT_EQ(os.Questions[0].Text,
              QStringLiteral("¿Es «portatil» el mismo equipo que «impresora de recepción»? Vindra los tendrá por un "
                             "solo equipo, «impresora de recepción», con su nombre propio, la primera vez que se vio, "
                             "su historia y sus escaneos; lo que se vea de cualquiera de las dos MAC será ese equipo. "
                             "«Separar» lo deshace."));
    EXPECT_EQ(Column(known, KnownDevicesModel::Address), (std::vector<std::string>{Net + "1", Net + "20", Net + "30"}));

    os.Answer = true;
    joinLaptopIntoPrinter();
    ASSERT_EQ(os.Questions.size(), 2u);
    EXPECT_EQ(Column(known, KnownDevicesModel::Address), (std::vector<std::string>{Net + "1", Net + "20"}));
    EXPECT_EQ(Column(known, KnownDevicesModel::Scans), (std::vector<std::string>{"1", "2"}));
    const QModelIndex mac = known->Table->model()->index(1, KnownDevicesModel::Mac);
    EXPECT_TRUE(mac.data(Qt::ToolTipRole).toString().contains(QStringLiteral("Mismo equipo: 00-1A-2B-00-00-30")));
    // The laptop's MAC is the printer now: the next scan gives it the printer's own name.
    Scan();
    EXPECT_EQ(FirstHoverLine(Net + "30"), QStringLiteral("Nombre propio: ") + Reception);
    EXPECT_EQ(Column(known, KnownDevicesModel::Address).size(), 2u);

    // The kept row: joined into nothing more, separated at once (nothing is lost by it, nothing asked).
    const auto macs = Column(known, KnownDevicesModel::Mac);
    QMenu* menu = menuOf(static_cast<int>(std::find(macs.begin(), macs.end(), "00-1A-2B-00-00-20") - macs.begin()));
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(item(menu, QStringLiteral("Es el mismo equipo que…"))->isEnabled());
    QAction* separate = item(menu, QStringLiteral("Separar"));
    ASSERT_NE(separate, nullptr);
    ASSERT_TRUE(separate->isEnabled());
    menu->close();
    separate->trigger();
    EXPECT_EQ(os.Questions.size(), 2u);
    EXPECT_EQ(Column(known, KnownDevicesModel::Mac).size(), 3u);
    Scan();
    EXPECT_EQ(FirstHoverLine(Net + "30"), QStringLiteral("Nombre: portatil"));
}

TEST_F(KnownDevices, TheKeyboardReachesEveryControlAndEditsOwnNamesInPlace)
{
    Scan();
    KnownDevicesWindow* known = Open();
    ASSERT_NE(known, nullptr);
    known->activateWindow();
    known->Table->selectRow(0);  // Olvidar takes the focus only with something chosen
    std::vector<QWidget*> visited;
    known->Networks->setFocus();
    for (int tab = 0; tab < 8; ++tab) {
        visited.push_back(QApplication::focusWidget());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    // The views' tabs last: the arrows there go to "Cambios".
    EXPECT_EQ(visited, (std::vector<QWidget*>{known->Networks, known->Filter, known->PrivateOnly,
                                              known->Table, known->Exportar,
                                              known->Olvidar, known->Cerrar, known->Views->tabBar()}));
    EXPECT_EQ(QApplication::focusWidget(), known->Networks);

    // F2 or Enter on any cell of a row edits that row's own name; Enter again keeps it.
    const auto edit = [&](int row, Qt::Key key, const QString& typed) {
        known->Table->setFocus();
        known->Table->setCurrentIndex(known->Table->model()->index(row, KnownDevicesModel::LastSeen));
        QTest::keyClick(known->Table, key);
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr) << "no editor opened";
        editor->selectAll();
        Type(editor, typed);
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();
    };
    edit(1, Qt::Key_F2, Reception);
    edit(2, Qt::Key_Return, QStringLiteral("portátil de Ana"));
    EXPECT_EQ(Column(known, KnownDevicesModel::OwnName),
              (std::vector<std::string>{"", Reception.toStdString(), "portátil de Ana"}));
    // Kept, and the main window's hover says so at once.
    EXPECT_EQ(FirstHoverLine(Net + "20"), QStringLiteral("Nombre propio: ") + Reception);
    EXPECT_EQ(FirstHoverLine(Net + "30"), QStringLiteral("Nombre propio: portátil de Ana"));
    known->close();
    Open();
    EXPECT_EQ(Column(known, KnownDevicesModel::OwnName),
              (std::vector<std::string>{"", Reception.toStdString(), "portátil de Ana"}));
}

// The program ends with its window: the window of known devices does not stay behind it.
TEST_F(KnownDevices, ClosingTheMainWindowClosesTheWindowOfKnownDevices)
{
    Scan();
    KnownDevicesWindow* known = Open();
    ASSERT_NE(known, nullptr);
    ASSERT_TRUE(known->isVisible());
    window->close();
    EXPECT_FALSE(known->isVisible());
}

// Every control of the window and of the dialog, as assistive technology reads it.
TEST_F(KnownDevices, EveryControlHasAnAccessibleName)
{
    Scan();
    const auto nameOf = [](QWidget* widget) {
        QAccessibleInterface* interface = QAccessible::queryAccessibleInterface(widget);
        return interface ? interface->text(QAccessible::Name).toStdString() : std::string("(no interface)");
    };
    KnownDevicesWindow* known = Open();
    ASSERT_NE(known, nullptr);
    EXPECT_EQ(nameOf(known), "Equipos conocidos");
    // The selector is named by its label: where the platform's bridge names a list box by its value (AT-SPI), the
    // label is tied to it as its label.
    QAccessibleInterface* selector = QAccessible::queryAccessibleInterface(known->Networks);
    ASSERT_NE(selector, nullptr);
    std::vector<std::string> labels;
    for (const auto& [label, relation] : selector->relations(QAccessible::Label))
        labels.push_back(label->text(QAccessible::Name).toStdString());
    EXPECT_TRUE(nameOf(known->Networks) == "Red" || labels == std::vector<std::string>{"Red:"})
        << nameOf(known->Networks) << " labelled by " << ::testing::PrintToString(labels);
    const std::vector<std::pair<QWidget*, std::string>> controls = {
        {known->Filter, "Filtrar"},  {known->Table, "Equipos conocidos"},
        {known->Exportar, "Exportar"},    {known->Olvidar, "Olvidar"}, {known->Cerrar, "Cerrar"},
        {known->Status, "Estado"}};
    for (const auto& [control, name] : controls)
        EXPECT_EQ(nameOf(control), name);
    // No control of the window is left without a name, whatever its kind.
    for (QWidget* child : known->findChildren<QWidget*>()) {
        if (!child->isVisible() || child->focusPolicy() == Qt::NoFocus || known->Table->isAncestorOf(child))
            continue;
        EXPECT_NE(nameOf(child), "") << child->metaObject()->className();
    }
    // The table's columns are named by their headers.
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(known->Table);
    ASSERT_NE(table, nullptr);
    ASSERT_NE(table->tableInterface(), nullptr);
    EXPECT_EQ(table->tableInterface()->columnDescription(KnownDevicesModel::InLastScan).toStdString(),
              "Último escaneo");

    Choose(RowOf(Net + "20"), "Nombre propio…");
    OwnNameDialog* dialog = Dialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(nameOf(dialog), "Nombre propio");
    EXPECT_EQ(nameOf(dialog->Line), "Nombre propio");
    EXPECT_EQ(nameOf(dialog->Aceptar), "Aceptar");
    EXPECT_EQ(nameOf(dialog->Cancelar), "Cancelar");
}

TEST_F(KnownDevices, ItsSizeAndColumnWidthsAreKeptBesideTheMemory)
{
    Scan();
    KnownDevicesWindow* known = Open();
    ASSERT_NE(known, nullptr);
    known->resize(known->width() + 120, known->height() + 80);
    known->Table->setColumnWidth(KnownDevicesModel::Maker, 333);
    const QSize size = known->size();
    known->close();
    EXPECT_TRUE(QFile::exists(Folder() + QStringLiteral("/vindra.ini")));

    // The next program's window opens as this one closed.
    Restart();
    Scan();
    known = Open();
    ASSERT_NE(known, nullptr);
    EXPECT_EQ(known->size(), size);
    EXPECT_EQ(known->Table->columnWidth(KnownDevicesModel::Maker), 333);
}

}  // namespace

namespace {

// The window and the dialog at the screen's resolution: ctest runs this at 96 dpi and at 144 dpi. Each text is
// measured with its control's font against the room it is drawn in.
class KnownDevicesFit : public WindowTest {};

TEST_F(KnownDevicesFit, EveryColumnAndCaptionFitsTheWindowAsItOpens)
{
    KnownDevicesWindow known(os, nullptr, window->KnownDevicesBusyWaitMs, window.get());
    known.show();
    QApplication::processEvents();
    SCOPED_TRACE(std::to_string(known.logicalDpiX()) + " dpi");
    const QRect screen = known.screen()->availableGeometry();
    EXPECT_LE(known.frameGeometry().width(), screen.width());
    EXPECT_LE(known.frameGeometry().height(), screen.height());

    QHeaderView* header = known.Table->horizontalHeader();
    const QFontMetrics headerFont(header->font());
    int columns = 0;
    for (int column = 0; column < KnownDevicesModel::ColumnCount; ++column) {
        const QString text = known.Model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
        EXPECT_LE(headerFont.horizontalAdvance(text), header->sectionSize(column)) << text.toStdString();
        columns += header->sectionSize(column);
    }
    // Every column in view at once, without scrolling sideways, on a screen of a common desktop's width. Where the
    // screen's fonts are too wide for that (wine's at 144 dpi), the name columns have given up all they can: each is
    // as narrow as its caption with the sort mark, and no other column is cut.
    if (screen.width() >= 1280) {
        if (known.logicalDpiX() <= 96 || columns <= known.Table->viewport()->width()) {
            EXPECT_LE(columns, known.Table->viewport()->width());
        } else {
            const int padding = QFontMetrics(known.Table->font()).averageCharWidth() * 2;
            for (const int column : {KnownDevicesModel::OwnName, KnownDevicesModel::Name}) {
                const QString caption =
                    known.Model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
                EXPECT_EQ(header->sectionSize(column),
                          headerFont.horizontalAdvance(caption) + headerFont.height() + padding)
                    << caption.toStdString();
            }
        }
    }
    const QFontMetrics cellFont(known.Table->font());
    for (const auto& [column, widest] : std::vector<std::pair<int, QString>>{
             {KnownDevicesModel::Address, QStringLiteral("255.255.255.255")},
             {KnownDevicesModel::Mac, QStringLiteral("00-00-00-00-00-00")},
             {KnownDevicesModel::LastSeen, QStringLiteral("00/00/0000 00:00")}})
        EXPECT_LT(cellFont.horizontalAdvance(widest), header->sectionSize(column)) << widest.toStdString();
    for (QPushButton* button : {known.Exportar, known.Olvidar, known.Cerrar})
        EXPECT_GE(button->width(), button->sizeHint().width()) << button->text().toStdString();

    OwnNameDialog dialog(QStringLiteral("impresora (192.168.1.20, 00-1A-2B-00-00-20)"), QString(), window.get());
    dialog.show();
    QApplication::processEvents();
    // A name of forty characters shows whole in the line.
    EXPECT_GE(dialog.Line->width(), QFontMetrics(dialog.Line->font()).horizontalAdvance(QString(40, u'n')));
    EXPECT_GE(dialog.Device->width(), dialog.Device->sizeHint().width());
}

}  // namespace
