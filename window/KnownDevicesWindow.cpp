/*
 * Runs the known-devices window: a network selector, a sortable and filterable table of that
 * network's remembered devices, and a tab of logged changes, all read through m_book. Open and
 * Reload call Load, which lists the networks, picks one, hands it to ShowNetwork and then has
 * LoadChanges count the changes newer than the last one the user saw. Actions on rows (own-name
 * edits, Olvidar, joining and separating) write through m_book, report failures through Went or
 * Tell, and then reread everything. Geometry, column layout and the last seen change id persist in
 * an INI file in the memory's folder, written whenever the window hides.
 */
#include "window/KnownDevicesWindow.h"

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHideEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QTabWidget>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

#include "namerules/VisibleText.h"
#include "window/MemoryLines.h"
#include "window/ChangesModel.h"
#include "window/ChangesView.h"
#include "window/CsvExport.h"
#include "window/KnownDevicesCsv.h"
#include "window/KnownDevicesModel.h"
#include "window/ListTable.h"
#include "window/OwnName.h"

namespace {

const QString MessageTitle = QStringLiteral("   Vindra");
// Every setting of this window lives under this group of the INI file.
const QString SettingsGroup = QStringLiteral("EquiposConocidos");
const QString SeenChangeKey = QStringLiteral("ultimoCambioVisto");
const QString ChangesTab = QStringLiteral("Cambios");

QString FromUtf8(const std::string& text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// How the selector names a network: its /24 and its gateway, which tell two offices on one subnet apart.
QString NetworkText(const known::KnownNetwork& network)
{
    const QString subnet = namerules::VisibleText(FromUtf8(network.Subnet));
    const QString gateway = namerules::VisibleText(FromUtf8(network.Gateway));
    // A network kept without a gateway still gets a readable entry.
    QString text = gateway.isEmpty() ? QStringLiteral("%1, sin puerta de enlace").arg(subnet)
                                     : QStringLiteral("%1, puerta de enlace %2").arg(subnet, gateway);
    // A network whose last-scan text is empty shows no time.
    if (!network.LastScan.empty())
        text += QStringLiteral(" (último escaneo %1)").arg(ShownTime(network.LastScan));
    return text;
}

// The device as a question names it: its own name, else its name, else its address, else its MAC.
QString DeviceText(const KnownDevicesModel& model, int row)
{
    // The shown texts, so the question names the device as the table does; a row whose four texts
    // are all empty is "sin nombre".
    for (int column : {KnownDevicesModel::OwnName, KnownDevicesModel::Name, KnownDevicesModel::Address,
                       KnownDevicesModel::Mac}) {
        const QString text = model.Text(row, column);
        if (!text.isEmpty())
            return text;
    }
    return QStringLiteral("sin nombre");
}

QPushButton* Button(const QString& text, const QString& accessibleName, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    // Enter in the table edits an own name and in the filter does nothing: no button is pressed by it.
    button->setAutoDefault(false);
    button->setDefault(false);
    button->setAccessibleName(accessibleName);
    return button;
}

}  // namespace

KnownDevicesWindow::KnownDevicesWindow(platform::Platform& os, const CardMakers* makers, int busyWaitMs,
                                       QWidget* parent)
    : QDialog(parent), m_os(os), m_book(os, busyWaitMs)
{
    setWindowTitle(QStringLiteral("Equipos conocidos"));
    // A top-level window with its own minimise and maximise buttons, and not modal, so the main
    // window stays usable while it is open.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                   Qt::WindowCloseButtonHint);
    setModal(false);
    setSizeGripEnabled(true);

    Networks = new QComboBox(this);
    Networks->setAccessibleName(QStringLiteral("Red"));
    // Wide enough for a subnet and its gateway; a longer entry is cut, and whole in the open list.
    Networks->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    Networks->setMinimumContentsLength(40);
    auto* networkLabel = new QLabel(QStringLiteral("&Red:"), this);
    networkLabel->setBuddy(Networks);

    Filter = new QLineEdit(this);
    Filter->setAccessibleName(QStringLiteral("Filtrar"));
    Filter->setPlaceholderText(QStringLiteral("texto de cualquier columna"));
    Filter->setClearButtonEnabled(true);
    auto* filterLabel = new QLabel(QStringLiteral("&Filtrar:"), this);
    filterLabel->setBuddy(Filter);
    PrivateOnly = new QCheckBox(QStringLiteral("Solo MAC &privadas"), this);
    PrivateOnly->setAccessibleName(QStringLiteral("Solo MAC privadas"));

    // The model's saver calls back into this window, which writes through m_book and tells the
    // user of any failure; the window owns the model.
    Model = new KnownDevicesModel(
        makers, [this](const std::string& mac, const QString& ownName) { return SaveOwnName(mac, ownName); }, this);
    Proxy = new KnownDevicesProxy(Model, this);

    Table = new QTableView(this);
    Table->setAccessibleName(QStringLiteral("Equipos conocidos"));
    Table->setModel(Proxy);
    Table->setSortingEnabled(true);
    SetUpListTable(Table);
    // Several rows may be chosen at once, so Olvidar can forget many in one step.
    Table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // No editing on a single click or on typing; eventFilter adds F2 and Enter from any column of
    // the row.
    Table->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    // Columns stay in model order, so the saved header state and the width samples below keep
    // matching the Column enum.
    Table->horizontalHeader()->setSectionsMovable(false);
    Table->horizontalHeader()->setHighlightSections(false);
    // The table's own filter receives the keys and the keyboard's context menu.
    Table->installEventFilter(this);
    // The mouse's menu comes to the viewport, the keyboard's to the table.
    Table->viewport()->installEventFilter(this);

    Status = new QLabel(this);
    Status->setTextFormat(Qt::PlainText);
    // A long reason wraps rather than widening the window.
    Status->setWordWrap(true);
    Status->setAccessibleName(QStringLiteral("Estado"));

    Exportar = Button(QStringLiteral("&Exportar…"), QStringLiteral("Exportar"), this);
    Olvidar = Button(QStringLiteral("&Olvidar"), QStringLiteral("Olvidar"), this);
    Cerrar = Button(QStringLiteral("&Cerrar"), QStringLiteral("Cerrar"), this);

    auto* top = new QGridLayout;
    top->addWidget(networkLabel, 0, 0);
    top->addWidget(Networks, 0, 1);
    top->addWidget(filterLabel, 0, 2);
    top->addWidget(Filter, 0, 3);
    top->addWidget(PrivateOnly, 0, 4);
    top->setColumnStretch(1, 3);
    top->setColumnStretch(3, 2);
    // At least 16 average characters wide, so the filter stays usable when the network selector
    // takes most of the row.
    Filter->setMinimumWidth(Filter->fontMetrics().averageCharWidth() * 16);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(Status, 1);
    bottom->addWidget(Exportar);
    bottom->addWidget(Olvidar);
    Views = new QTabWidget(this);
    Views->setAccessibleName(QStringLiteral("Vistas"));
    auto* devicesPage = new QWidget(Views);
    auto* devicesLayout = new QVBoxLayout(devicesPage);
    devicesLayout->addLayout(top);
    devicesLayout->addWidget(Table, 1);
    devicesLayout->addLayout(bottom);
    Views->addTab(devicesPage, QStringLiteral("Equipos"));
    // The changes page starts empty and gets its list only from LoadChanges.
    Changes = new ChangesView(os, Views);
    Views->addTab(Changes, ChangesTab);
    auto* closing = new QHBoxLayout;
    closing->addStretch(1);
    closing->addWidget(Cerrar);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Views, 1);
    layout->addLayout(closing);

    // Keyboard order: network, filter, private switch, table, then the three buttons.
    setTabOrder(Networks, Filter);
    setTabOrder(Filter, PrivateOnly);
    setTabOrder(PrivateOnly, Table);
    setTabOrder(Table, Exportar);
    setTabOrder(Exportar, Olvidar);
    setTabOrder(Olvidar, Cerrar);

    // activated comes only from the user's choice; Load sets the index itself and calls
    // ShowNetwork once, so the network is not read twice.
    connect(Networks, &QComboBox::activated, this, &KnownDevicesWindow::ShowNetwork);
    // Looking at the changes tab marks them as seen and takes the count off its caption.
    connect(Views, &QTabWidget::currentChanged, this, [this](int index) {
        if (Views->widget(index) == Changes)
            ChangesSeen();
    });
    // A new filter makes the last action's note stale, so it is cleared before the status is
    // redrawn.
    connect(Filter, &QLineEdit::textChanged, this, [this](const QString& text) {
        Proxy->SetFilterText(text);
        m_done.clear();
        ShowStatus();
    });
    connect(PrivateOnly, &QCheckBox::toggled, this, [this](bool only) {
        Proxy->SetPrivateOnly(only);
        m_done.clear();
        ShowStatus();
    });
    // Olvidar's state follows the selection, so each change of selection redraws the status.
    connect(Table->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { ShowStatus(); });
    // Each SetDevices resets the model; the counts are redrawn from the new rows.
    connect(Proxy, &QAbstractItemModel::modelReset, this, [this] { ShowStatus(); });
    connect(Exportar, &QPushButton::clicked, this, &KnownDevicesWindow::Export);
    connect(Olvidar, &QPushButton::clicked, this, &KnownDevicesWindow::Forget);
    // Closing goes through hideEvent, which saves the settings and lets the listing go.
    connect(Cerrar, &QPushButton::clicked, this, &QDialog::close);

    // Widths that fit what each column holds, from the font's own measure: nothing is measured per row.
    const QFontMetrics cells(Table->font());
    const QFontMetrics headers(Table->horizontalHeader()->font());
    // One sample per column, in the order of the Column enum; the array must stay in step with it.
    const QString samples[] = {QStringLiteral("impresora de recepción"), QStringLiteral("portatil-contabilidad"),
                               QStringLiteral("255.255.255.255"),        QStringLiteral("00-00-00-00-00-00"),
                               QStringLiteral("Hewlett Packard"),        QStringLiteral("00/00/0000 00:00"),
                               QStringLiteral("00/00/0000 00:00"),       QStringLiteral("sin eco"),
                               QStringLiteral("00000"),                  QStringLiteral("sí")};
    // Two average characters for a cell's margins.
    const int padding = cells.averageCharWidth() * 2;
    int sizes[KnownDevicesModel::ColumnCount];
    int least[KnownDevicesModel::ColumnCount];
    int width = 0;
    for (int column = 0; column < KnownDevicesModel::ColumnCount; ++column) {
        const int header =
            headers.horizontalAdvance(Model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString());
        // The header also holds the sort mark.
        least[column] = header + headers.height() + padding;
        // A column is as wide as its sample or its caption with the sort mark, whichever is wider.
        sizes[column] = std::max(cells.horizontalAdvance(samples[column]) + padding, least[column]);
        width += sizes[column];
    }
    // Every column in view where the screen has room for them; never wider or taller than the screen. Where a
    // screen's fonts are wide for its size, the two name columns give up room first, down to their captions: a
    // long name is cut with an ellipsis and whole on its hover, while an address or a time cut would be wrong.
    const QRect screen = this->screen()->availableGeometry();
    // The table sits in the devices' tab: its page's margins and the tab's frame take room beside it too.
    const QMargins page = devicesLayout->contentsMargins();
    // beside is the room the window spends on things other than columns; it is added back when the
    // window is sized.
    const int beside =
        4 * padding + page.left() + page.right() + 2 * Views->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, Views);
    // On a 1920-pixel screen the columns get 1728 pixels, less beside.
    const int room = screen.width() * 9 / 10 - beside;
    // Name gives room first, then OwnName, each only while the total is over room and never below
    // its caption's width. Example: width 1800, room 1700, Name 300 with least 120: Name gives
    // 100, and OwnName gives nothing.
    for (const int column : {KnownDevicesModel::Name, KnownDevicesModel::OwnName}) {
        const int give = std::min(width - room, sizes[column] - least[column]);
        if (give > 0) {
            sizes[column] -= give;
            width -= give;
        }
    }
    for (int column = 0; column < KnownDevicesModel::ColumnCount; ++column)
        Table->setColumnWidth(column, sizes[column]);
    // Starts sorted by address; RestoreSettings may then replace this with the user's saved sort.
    Table->sortByColumn(KnownDevicesModel::Address, Qt::AscendingOrder);
    // About 22 rows tall, at most 80 % of the screen's height; the width at most 90 % of its
    // width.
    resize(std::min(width + beside, screen.width() * 9 / 10),
           std::min(Table->verticalHeader()->defaultSectionSize() * 22, screen.height() * 8 / 10));
    // Settings come after the computed widths, so a saved layout wins over them.
    RestoreSettings();
    ShowStatus();
}

KnownDevicesWindow::~KnownDevicesWindow() = default;

QString KnownDevicesWindow::SettingsFile() const
{
    // While m_book.Kept() is false the path is empty, and both reading and saving then do nothing.
    return m_book.Kept() ? QDir(m_book.Folder()).filePath(QString::fromLatin1(SettingsFileName)) : QString();
}

void KnownDevicesWindow::RestoreSettings()
{
    const QString file = SettingsFile();
    // With nothing saved yet, the window keeps its computed size and columns.
    if (file.isEmpty() || !QFileInfo::exists(file))
        return;
    QSettings settings(file, QSettings::IniFormat);
    settings.beginGroup(SettingsGroup);
    // Each kept only as Qt wrote it: a damaged value leaves the window as it starts without one.
    restoreGeometry(settings.value(QStringLiteral("geometria")).toByteArray());
    QHeaderView* header = Table->horizontalHeader();
    // The sort mark restored with the columns is applied, so the rows follow it rather than the
    // address sort set earlier.
    if (header->restoreState(settings.value(QStringLiteral("columnas")).toByteArray()))
        Table->sortByColumn(header->sortIndicatorSection(), header->sortIndicatorOrder());
}

void KnownDevicesWindow::SaveSettings()
{
    const QString file = SettingsFile();
    if (file.isEmpty())
        return;
    // The folder is made first, so the INI file can be written there on the first close.
    QDir().mkpath(m_book.Folder());
    QSettings settings(file, QSettings::IniFormat);
    settings.beginGroup(SettingsGroup);
    settings.setValue(QStringLiteral("geometria"), saveGeometry());
    settings.setValue(QStringLiteral("columnas"), Table->horizontalHeader()->saveState());
    // Zero means no change was ever seen here, so a stored id is not overwritten.
    if (m_seenChange > 0)
        settings.setValue(SeenChangeKey, static_cast<qlonglong>(m_seenChange));
}

void KnownDevicesWindow::LoadChanges()
{
    // Without a memory the changes tab shows the same note the status shows, with nothing unseen.
    if (!m_book.Kept()) {
        Changes->SetChanges({}, DeviceBook::NoMemoryKept(), 0);
        return;
    }
    if (const QString file = SettingsFile(); QFileInfo::exists(file)) {
        QSettings settings(file, QSettings::IniFormat);
        settings.beginGroup(SettingsGroup);
        // The larger of the stored and in-memory ids wins, so changes seen in this session stay
        // seen before the settings are saved.
        m_seenChange = std::max<std::int64_t>(m_seenChange, settings.value(SeenChangeKey).toLongLong());
    }
    auto read = m_book.Changes();
    // A failed read shows an empty list, and its trouble is handed to the page.
    std::vector<known::LoggedChange> changes = read.Value ? std::move(*read.Value) : std::vector<known::LoggedChange>{};
    int unseen = 0;
    for (const known::LoggedChange& change : changes)
        unseen += change.Id > m_seenChange ? 1 : 0;
    Changes->SetChanges(std::move(changes), DeviceBook::Trouble(read), unseen);
    Views->setTabText(Views->indexOf(Changes), unseen > 0 ? ChangesTab + QStringLiteral(" (%1)").arg(unseen) : ChangesTab);
    // With the changes tab already open the new ones are in view, so they count as seen at once.
    if (Views->currentWidget() == Changes)
        ChangesSeen();
}

void KnownDevicesWindow::ChangesSeen()
{
    // Only moves forward, so reading an older list never brings back changes already seen.
    m_seenChange = std::max(m_seenChange, Changes->Model->LatestId());
    Views->setTabText(Views->indexOf(Changes), ChangesTab);
}

void KnownDevicesWindow::Open(const std::optional<known::Network>& network)
{
    // Opened on the devices, whatever view it closed on: the changes' tab tells how many are new to the user.
    Views->setCurrentIndex(0);
    Load(network);
    show();
    // Brings an already open window to the front and gives it the keyboard.
    raise();
    activateWindow();
    Table->setFocus();
}

void KnownDevicesWindow::Load(const std::optional<known::Network>& network)
{
    // Everything from the previous load is dropped before reading, so a failed read shows an empty
    // window with its trouble, not old rows.
    m_networks.clear();
    m_trouble.clear();
    m_done.clear();
    if (m_book.Kept()) {
        auto read = m_book.Networks();
        if (read.Value)
            m_networks = std::move(*read.Value);
        m_trouble = DeviceBook::Trouble(read);
    }
    // The memory lists the most recently scanned network first: the one shown unless the last scan's is known.
    int chosen = m_networks.empty() ? -1 : 0;
    // The entry with the same subnet and gateway is chosen, the last one if several match; with no
    // match or no network given, the first stays chosen.
    for (std::size_t i = 0; network && i < m_networks.size(); ++i)
        if (m_networks[i].Subnet == network->Subnet && m_networks[i].Gateway == network->Gateway)
            chosen = static_cast<int>(i);
    Networks->clear();
    for (const auto& known : m_networks)
        Networks->addItem(NetworkText(known));
    // -1 clears the selector when no network is known; ShowNetwork then shows an empty table.
    Networks->setCurrentIndex(chosen);
    ShowNetwork(chosen);
    // Changes are reread with the networks, so each Reload after a write also refreshes the
    // changes tab and its count.
    LoadChanges();
}

void KnownDevicesWindow::Reload()
{
    // The network on screen is kept across the reread by its subnet and gateway, not by its place
    // in the list.
    const int shown = Networks->currentIndex();
    std::optional<known::Network> network;
    if (shown >= 0 && static_cast<std::size_t>(shown) < m_networks.size())
        network = known::Network{m_networks[static_cast<std::size_t>(shown)].Subnet,
                                 m_networks[static_cast<std::size_t>(shown)].Gateway};
    Load(network);
}

void KnownDevicesWindow::ShowNetwork(int index)
{
    // A note of a finished action belongs to the old rows.
    m_done.clear();
    if (index < 0 || static_cast<std::size_t>(index) >= m_networks.size()) {
        Model->SetDevices({});
        ShowStatus();
        return;
    }
    auto read = m_book.Devices(m_networks[static_cast<std::size_t>(index)].Id);
    // A note of an earlier visit stays until this one says something of its own.
    if (const QString trouble = DeviceBook::Trouble(read); !trouble.isEmpty() || read.Value)
        m_trouble = trouble;
    Model->SetDevices(read.Value ? std::move(*read.Value) : std::vector<known::KnownDevice>{});
    // The first row is where F2 and the arrows start; nothing is chosen yet, so "Olvidar" waits for a choice.
    if (Proxy->rowCount() > 0)
        Table->selectionModel()->setCurrentIndex(Proxy->index(0, KnownDevicesModel::OwnName),
                                                 QItemSelectionModel::NoUpdate);
    ShowStatus();
}

void KnownDevicesWindow::ShowStatus()
{
    const int shown = Proxy->rowCount();
    const int all = Model->rowCount();
    QString text;
    // The first note that applies wins: no memory, then a read trouble, then no networks, then the
    // counts; 120 devices with 8 passing the filter read "Se ven 8 de 120 equipos."
    if (!m_book.Kept())
        text = DeviceBook::NoMemoryKept();
    else if (!m_trouble.isEmpty())
        text = m_trouble;
    else if (m_networks.empty())
        text = QStringLiteral("La memoria aún no conoce ninguna red: los equipos aparecen aquí después de un escaneo.");
    else if (shown == all)
        text = all == 1 ? QStringLiteral("1 equipo conocido en esta red.")
                        : QStringLiteral("%1 equipos conocidos en esta red.").arg(all);
    else
        text = QStringLiteral("Se ven %1 de %2 equipos.").arg(shown).arg(all);
    // A finished action's note, such as an export's, follows the counts.
    if (!m_done.isEmpty())
        text += u' ' + m_done;
    Status->setText(text);
    // Exportar writes the shown rows, so it needs at least one; Olvidar acts on the chosen ones.
    Exportar->setEnabled(shown > 0);
    Olvidar->setEnabled(Table->selectionModel()->hasSelection());
}

bool KnownDevicesWindow::SaveOwnName(const std::string& mac, const QString& ownName)
{
    // The name goes to the memory as UTF-8, the form the model also compares.
    const known::Visit visit = m_book.SetOwnName(mac, ownName.toStdString());
    if (visit.Error != known::StoreError::None) {
        Tell(QStringLiteral("No se guardó el nombre propio. ") + DeviceBook::Trouble(visit));
        return false;
    }
    // Kept, but in a new memory: the user learns that the old one was put aside.
    if (visit.MovedAside)
        Tell(DeviceBook::Trouble(visit));
    // Other windows learn the new name from this signal; this window's rows change only after the
    // model sees true.
    emit OwnNameChanged(mac, ownName.toStdString());
    return true;
}

void KnownDevicesWindow::OwnNameSet(const std::string& mac, const std::string& ownName)
{
    // For names set elsewhere: updates the rows without writing to the memory again.
    Model->SetOwnNameOf(mac, ownName);
}

void KnownDevicesWindow::Tell(const QString& text)
{
    m_os.ShowMessage(this, text, MessageTitle);
}

void KnownDevicesWindow::Export()
{
    // Taken once: the export holds the rows the filter and sort show at this moment, in that
    // order.
    const int shown = Proxy->rowCount();
    if (shown == 0)
        return;
    const QString file = ExportCsv(m_os, this, QStringLiteral("Exportar equipos conocidos"),
                                   QStringLiteral("equipos-conocidos.csv"), [&] {
                                       std::vector<int> rows;
                                       rows.reserve(static_cast<std::size_t>(shown));
                                       for (int row = 0; row < shown; ++row)
                                           rows.push_back(Proxy->mapToSource(Proxy->index(row, 0)).row());
                                       return KnownDevicesCsv(*Model, rows);
                                   });
    // An empty path means no file was written; the status stays as it was.
    if (file.isEmpty())
        return;
    // The path is shown with the system's separators.
    m_done = shown == 1 ? QStringLiteral("1 equipo exportado a %1.").arg(QDir::toNativeSeparators(file))
                        : QStringLiteral("%1 equipos exportados a %2.").arg(shown).arg(QDir::toNativeSeparators(file));
    ShowStatus();
}

void KnownDevicesWindow::Forget()
{
    std::vector<std::int64_t> ids;
    std::vector<std::string> macs;
    int first = -1;
    // selectedRows gives the rows whose every column is chosen; first keeps the first one listed,
    // to name a lone device in the question.
    for (const QModelIndex& chosen : Table->selectionModel()->selectedRows()) {
        const int row = Proxy->mapToSource(chosen).row();
        first = first < 0 ? row : first;
        ids.push_back(Model->Device(row).Id);
        // A device with no MAC is forgotten by its id but adds nothing to the MACs the signal
        // reports.
        if (!Model->Device(row).Mac.empty())
            macs.push_back(Model->Device(row).Mac);
    }
    if (ids.empty())
        return;
    const QString question =
        ids.size() == 1
            ? QStringLiteral("¿Olvidar el equipo «%1»? Vindra borrará de su memoria todo lo que sabe de él en todas "
                             "las redes, también su nombre propio; si vuelve a aparecer, será un equipo nuevo.")
                  .arg(DeviceText(*Model, first))
            : QStringLiteral("¿Olvidar los %1 equipos elegidos? Vindra borrará de su memoria todo lo que sabe de "
                             "ellos en todas las redes, también sus nombres propios; si vuelven a aparecer, serán "
                             "equipos nuevos.")
                  .arg(ids.size());
    // Nothing is forgotten without the user's yes.
    if (!m_os.Ask(this, question, QStringLiteral("Olvidar equipos"), QStringLiteral("Olvidar"),
                  QStringLiteral("Cancelar")))
        return;
    const known::Visit visit = m_book.Forget(ids);
    // On failure Went has told the user, and the table is left as it was.
    if (!Went(visit, QStringLiteral("No se olvidó ningún equipo. ")))
        return;
    // The reread comes before the signal, so this window already shows the result when others hear
    // of it.
    Reload();
    emit DevicesForgotten(macs);
}

void KnownDevicesWindow::ShowRowMenu(int row, const QPoint& at)
{
    auto* menu = new QMenu(this);
    // A new menu each time, deleted when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // row is a proxy row, or -1 for none; then the menu holds only Olvidar.
    const int source = row >= 0 ? Proxy->mapToSource(Proxy->index(row, 0)).row() : -1;
    if (source >= 0) {
        const known::KnownDevice& device = Model->Device(source);
        QMenu* same = menu->addMenu(QStringLiteral("Es el mismo equipo que…"));
        // One step from any MAC to the device it is: a device others were joined into is not joined again.
        same->setEnabled(device.Joined.empty() && Model->rowCount() > 1);
        // Every other device of the network is offered by its name and MAC; each action carries
        // the target's id, and JoinInto finds the row again by it.
        for (int other = 0; other < Model->rowCount(); ++other) {
            if (other == source)
                continue;
            const known::KnownDevice& into = Model->Device(other);
            const QString mac = into.Mac.empty() ? QStringLiteral("sin MAC") : FromUtf8(into.Mac);
            same->addAction(QStringLiteral("%1 (%2)").arg(DeviceText(*Model, other), mac), this,
                            [this, source, id = into.Id] { JoinInto(source, id); });
        }
        QAction* separate = menu->addAction(QStringLiteral("Separar"), this, [this, source] { Separate(source); });
        // Separar only for a device that others were joined into.
        separate->setEnabled(!device.Joined.empty());
    }
    // Olvidar acts on the selection, which may differ from the row the menu was opened on.
    menu->addAction(QStringLiteral("Olvidar"), this, &KnownDevicesWindow::Forget)
        ->setEnabled(Table->selectionModel()->hasSelection());
    menu->popup(at);
}

bool KnownDevicesWindow::Went(const known::Visit& visit, const QString& undone)
{
    // A memory put aside is reported even on success; the undone text is put in front only on
    // failure.
    if (visit.Error != known::StoreError::None || visit.MovedAside)
        Tell((visit.Error != known::StoreError::None ? undone : QString()) + DeviceBook::Trouble(visit));
    // True means the write went through, put aside or not, so the caller rereads.
    return visit.Error == known::StoreError::None;
}

void KnownDevicesWindow::JoinInto(int row, std::int64_t into)
{
    // row is a model row; one out of range does nothing.
    if (row < 0 || row >= Model->rowCount())
        return;
    int intoRow = -1;
    // The target is found by id among the current rows; if it is gone or is the same row, nothing
    // happens.
    for (int other = 0; other < Model->rowCount(); ++other)
        if (Model->Device(other).Id == into)
            intoRow = other;
    if (intoRow < 0 || intoRow == row)
        return;
    const QString device = DeviceText(*Model, row);
    const QString kept = DeviceText(*Model, intoRow);
    const QString question =
        QStringLiteral("¿Es «%1» el mismo equipo que «%2»? Vindra los tendrá por un solo equipo, «%2», con su nombre "
                       "propio, la primera vez que se vio, su historia y sus escaneos; lo que se vea de cualquiera de "
                       "las dos MAC será ese equipo. «Separar» lo deshace.")
            .arg(device, kept);
    // Never joined without the user: two phones of one name may be two people's.
    if (!m_os.Ask(this, question, QStringLiteral("Es el mismo equipo"), QStringLiteral("Unir"),
                  QStringLiteral("Cancelar")))
        return;
    const known::Visit visit = m_book.Join(Model->Device(row).Id, into);
    if (!Went(visit, QStringLiteral("No se unieron los equipos. ")))
        return;
    Reload();
}

void KnownDevicesWindow::Separate(int row)
{
    if (row < 0 || row >= Model->rowCount())
        return;
    // On success the networks and devices are read again so the table shows the result.
    const known::Visit visit = m_book.Separate(Model->Device(row).Id);
    if (!Went(visit, QStringLiteral("No se separaron los equipos. ")))
        return;
    Reload();
}

bool KnownDevicesWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Context menus from the table (keyboard) and from its viewport (mouse) both arrive here and
    // are taken over.
    if ((watched == Table || watched == Table->viewport()) && event->type() == QEvent::ContextMenu) {
        auto* menu = static_cast<QContextMenuEvent*>(event);
        menu->accept();
        int row = -1;
        QPoint at = menu->globalPos();
        // By mouse the row is the one under the pointer, -1 in empty space; by keyboard it is the
        // current row, none when nothing is current.
        if (menu->reason() == QContextMenuEvent::Mouse) {
            row = Table->indexAt(menu->pos()).row();
        } else if (Table->currentIndex().isValid()) {
            row = Table->currentIndex().row();
            // Under the row the keys chose, where the eye already is.
            at = Table->viewport()->mapToGlobal(Table->visualRect(Table->currentIndex()).bottomLeft());
        }
        ShowRowMenu(row, at);
        return true;
    }
    if (watched == Table && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Keypad Enter carries the keypad modifier, so it counts as plain.
        const bool plain = key->modifiers() == Qt::NoModifier || key->modifiers() == Qt::KeypadModifier;
        const QModelIndex current = Table->currentIndex();
        // F2 or Enter edits the own name, whichever cell of the row is current.
        if (plain && (key->key() == Qt::Key_F2 || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            if (current.isValid())
                Table->edit(current.siblingAtColumn(KnownDevicesModel::OwnName));
            // With no current cell the key is taken all the same.
            return true;
        }
        // Delete forgets the chosen rows, after the same question as the button.
        if (plain && key->key() == Qt::Key_Delete) {
            Forget();
            return true;
        }
    }
    // Every other event goes on as usual.
    return QDialog::eventFilter(watched, event);
}

void KnownDevicesWindow::hideEvent(QHideEvent* event)
{
    // Saved on every hide, also when the main window hides it.
    SaveSettings();
    // Closed, not only hidden with the main window: the listing is let go, and read anew at the next opening.
    if (!event->spontaneous()) {
        Model->SetDevices({});
        m_networks.clear();
        Networks->clear();
        // The changes tab is emptied too; the next Open rebuilds both.
        Changes->SetChanges({}, {}, 0);
    }
    QDialog::hideEvent(event);
}
