/*
 * Backs the known-devices table. SetDevices replaces the whole listing in one reset and empties a
 * parallel cache of per-row texts, which ShownOf fills the first time a row is read. Text gives
 * every cell's words: data uses it for display and hover, Matches for filtering, and Less for any
 * column without its own order; Less compares addresses, times, presence and counts from the raw
 * record. An own-name edit goes through setData to the saver; on success SetOwnNameOf updates
 * every row with that MAC and drops its cached texts. KnownDevicesProxy sorts with Less and
 * filters with the private-MAC switch and Matches.
 */
#include "window/KnownDevicesModel.h"

#include <charconv>

#include "namerules/VisibleText.h"
#include "window/MemoryLines.h"
#include "window/OwnName.h"
#include "window/RowDetails.h"

namespace {

QString FromUtf8(const std::string& text)
{
    // The length is passed, so a string holding zero bytes converts whole rather than stopping at
    // the first one.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A dotted address as one number, so 192.168.1.9 comes before 192.168.1.10; nullopt for any other text.
std::optional<std::uint32_t> AddressNumber(const std::string& dotted)
{
    std::uint32_t number = 0;
    const char* at = dotted.data();
    const char* end = at + dotted.size();
    for (int part = 0; part < 4; ++part) {
        if (part > 0) {
            if (at == end || *at != '.')
                return std::nullopt;
            ++at;
        }
        unsigned value = 0;
        // For an unsigned target from_chars accepts no sign, so "-1" fails here; a number too
        // large for the type also fails, and leading zeros pass, so "010" reads as 10.
        const auto [next, error] = std::from_chars(at, end, value);
        if (error != std::errc() || next == at || value > 255)
            return std::nullopt;
        number = number << 8 | value;
        at = next;
    }
    // Anything after the fourth number, such as a port or a fifth part, means the text is not an
    // address.
    return at == end ? std::optional(number) : std::nullopt;
}

// Sort rank: answered the echo, then found without an echo, then not found in the last scan.
int PresenceOrder(known::Presence presence)
{
    switch (presence) {
    case known::Presence::Echo: return 0;
    case known::Presence::NoEcho: return 1;
    case known::Presence::Absent: break;
    }
    return 2;
}

}  // namespace

KnownDevicesModel::KnownDevicesModel(const CardMakers* makers, OwnNameSaver saver, QObject* parent)
    : QAbstractTableModel(parent), m_makers(makers), m_saver(std::move(saver))
{
}

// Every cached text belongs to the old rows, so the cache is remade empty, one slot per new
// device, inside the reset that makes views read everything again.
void KnownDevicesModel::SetDevices(std::vector<known::KnownDevice> devices)
{
    beginResetModel();
    m_devices = std::move(devices);
    m_shown.assign(m_devices.size(), std::nullopt);
    endResetModel();
}

void KnownDevicesModel::SetOwnNameOf(const std::string& mac, const std::string& ownName)
{
    // An empty MAC would match every device known only by its address, so it changes nothing.
    if (mac.empty())
        return;
    // Every row with that MAC is updated, not only the first; each one's cached texts are dropped
    // so the next read remakes its own name.
    for (std::size_t row = 0; row < m_devices.size(); ++row)
        if (m_devices[row].Mac == mac) {
            m_devices[row].OwnName = ownName;
            m_shown[row].reset();
            const QModelIndex cell = index(static_cast<int>(row), OwnName);
            emit dataChanged(cell, cell);
        }
}

QString KnownDevicesModel::PresenceText(known::Presence presence)
{
    switch (presence) {
    case known::Presence::Echo: return QStringLiteral("con eco");
    case known::Presence::NoEcho: return QStringLiteral("sin eco");
    case known::Presence::Absent: break;
    }
    return QStringLiteral("no");
}

const KnownDevicesModel::Shown& KnownDevicesModel::ShownOf(int row) const
{
    // m_shown is mutable so that const readers such as data and Less can fill it. row must lie
    // within m_devices.
    auto& shown = m_shown[static_cast<std::size_t>(row)];
    if (!shown) {
        const known::KnownDevice& device = Device(row);
        // Names came from the network and addresses through it: shown by the rule the lists follow.
        shown = Shown{ShownOwnName(FromUtf8(device.OwnName)),
                      namerules::VisibleText(FromUtf8(device.Name)),
                      namerules::VisibleText(FromUtf8(device.Address)),
                      CardMakerText(FromUtf8(device.Mac), m_makers),
                      ShownTime(device.FirstSeen),
                      ShownTime(device.LastSeen)};
    }
    return *shown;
}

QString KnownDevicesModel::Text(int row, int column) const
{
    const known::KnownDevice& device = Device(row);
    // Columns that are a plain copy or a count are made on each call; the others come from the
    // row's cache.
    switch (column) {
    case OwnName: return ShownOf(row).OwnName;
    case Name: return ShownOf(row).Name;
    case Address: return ShownOf(row).Address;
    case Mac: return FromUtf8(device.Mac);
    case Maker: return ShownOf(row).Maker;
    case FirstSeen: return ShownOf(row).FirstSeen;
    case LastSeen: return ShownOf(row).LastSeen;
    case InLastScan: return PresenceText(device.InLastScan);
    case Scans: return QString::number(device.Scans);
    // "sí" for a private MAC and nothing otherwise: the proxy's private-only filter and the export
    // both test for that emptiness.
    case PrivateMac: return IsPrivateMac(FromUtf8(device.Mac)) ? QStringLiteral("sí") : QString();
    default: break;
    }
    return {};
}

bool KnownDevicesModel::Less(int left, int right, int column) const
{
    const known::KnownDevice& a = Device(left);
    const known::KnownDevice& b = Device(right);
    switch (column) {
    case Address: {
        const auto x = AddressNumber(a.Address), y = AddressNumber(b.Address);
        if (x && y)
            return *x < *y;
        if (x || y)
            return x.has_value();  // addresses before any other text
        return a.Address < b.Address;
    }
    // MACs and times compare as kept, before the visible-name rule or the shown date form touches
    // them.
    case Mac: return a.Mac < b.Mac;
    // Kept as ISO 8601 texts of one form: their order is the order of time.
    case FirstSeen: return a.FirstSeen < b.FirstSeen;
    case LastSeen: return a.LastSeen < b.LastSeen;
    case InLastScan: return PresenceOrder(a.InLastScan) < PresenceOrder(b.InLastScan);
    case Scans: return a.Scans < b.Scans;
    default: break;
    }
    // The names and the maker compare as the table shows them, ignoring case.
    return QString::compare(Text(left, column), Text(right, column), Qt::CaseInsensitive) < 0;
}

bool KnownDevicesModel::Matches(int row, const QString& text) const
{
    // Searches the shown texts, so a filter matches a time in the form the table shows it, not as
    // kept, and "sí" matches the private column.
    for (int column = 0; column < ColumnCount; ++column)
        if (Text(row, column).contains(text, Qt::CaseInsensitive))
            return true;
    return false;
}

int KnownDevicesModel::rowCount(const QModelIndex& parent) const
{
    // A flat table: only the invisible root has rows.
    return parent.isValid() ? 0 : static_cast<int>(m_devices.size());
}

int KnownDevicesModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant KnownDevicesModel::data(const QModelIndex& index, int role) const
{
    // An index past the current rows yields nothing rather than reading outside m_devices.
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    if (role == Qt::DisplayRole)
        return Text(index.row(), index.column());
    // A cell too narrow for its text shows it whole on the hover; escaped, it shows as text whatever markup it holds.
    if (role == Qt::ToolTipRole) {
        QString text = Text(index.row(), index.column());
        // The MACs the user joined into this device are not rows of their own: the MAC's hover names them.
        const std::string& joined = m_devices[static_cast<std::size_t>(index.row())].Joined;
        if (index.column() == Mac && !joined.empty())
            text += QStringLiteral("\nMismo equipo: ") + FromUtf8(joined);
        // A cell with no text and no joined MACs has no hover at all.
        return text.isEmpty() ? QVariant()
                              : QVariant(QStringLiteral("<p style='white-space:pre'>") + text.toHtmlEscaped() +
                                         QStringLiteral("</p>"));
    }
    // The editor starts from the text as the user typed it.
    if (role == Qt::EditRole && index.column() == OwnName)
        return FromUtf8(Device(index.row()).OwnName);
    // The count column is right-aligned so its digits line up.
    if (role == Qt::TextAlignmentRole && index.column() == Scans)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QVariant KnownDevicesModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // The caption is short: the window fits every column on a 1280-pixel screen at 150 %; its hover says it whole.
    if (orientation == Qt::Horizontal && role == Qt::ToolTipRole && section == PrivateMac)
        return QStringLiteral("MAC privada: una dirección que el equipo se da a sí mismo (los móviles y portátiles "
                              "cambian de una a otra)");
    // Everything other than the horizontal captions is left to the base class.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case OwnName: return QStringLiteral("Nombre propio");
    case Name: return QStringLiteral("Nombre");
    case Address: return QStringLiteral("Dirección IP");
    case Mac: return QStringLiteral("MAC");
    case Maker: return QStringLiteral("Fabricante");
    case FirstSeen: return QStringLiteral("Primera vez");
    case LastSeen: return QStringLiteral("Última vez");
    case InLastScan: return QStringLiteral("Último escaneo");
    case Scans: return QStringLiteral("Escaneos");
    case PrivateMac: return QStringLiteral("Privada");
    default: break;
    }
    return {};
}

Qt::ItemFlags KnownDevicesModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    // The memory keeps own names by MAC: a device known only by its address has none to give.
    if (index.isValid() && index.column() == OwnName && !Device(index.row()).Mac.empty())
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool KnownDevicesModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // Editability is the gate: only the own-name cell of a device with a MAC can be written.
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    const std::string mac = Device(index.row()).Mac;
    const QString ownName = CleanOwnName(value.toString());
    // The cleaned text is compared with the kept name, so typing the same name again, or adding
    // only what cleaning removes, writes nothing.
    if (ownName == FromUtf8(Device(index.row()).OwnName))
        return true;  // nothing to keep: the memory is not visited
    // A missing saver or a failed save leaves the row as it was; the saver has already told the
    // user why.
    if (!m_saver || !m_saver(mac, ownName))
        return false;
    // Every row with this MAC takes the new name, not only the edited cell.
    SetOwnNameOf(mac, ownName.toStdString());
    return true;
}

KnownDevicesProxy::KnownDevicesProxy(KnownDevicesModel* model, QObject* parent)
    : QSortFilterProxyModel(parent), m_model(model)
{
    // The proxy reads texts and order straight from m_model, so that model must also be its
    // source.
    setSourceModel(model);
}

void KnownDevicesProxy::SetFilterText(const QString& text)
{
    m_text = text;
    // Reruns only the row filter; the sort stays as set.
    invalidateRowsFilter();
}

bool KnownDevicesProxy::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    // Both indexes are source rows of the same column; the base class applies ascending or
    // descending order around this comparison.
    return m_model->Less(left.row(), right.row(), left.column());
}

void KnownDevicesProxy::SetPrivateOnly(bool only)
{
    m_privateOnly = only;
    invalidateRowsFilter();
}

bool KnownDevicesProxy::filterAcceptsRow(int sourceRow, const QModelIndex&) const
{
    // Both tests must pass: the private-only switch first, then the text, where an empty text
    // accepts every row.
    if (m_privateOnly && m_model->Text(sourceRow, KnownDevicesModel::PrivateMac).isEmpty())
        return false;
    return m_text.isEmpty() || m_model->Matches(sourceRow, m_text);
}
