/*
 * Keeps every logged change as given, plus a list of indexes of the changes that pass the kind,
 * device and day filters. Each table call reads through that list, so row r is
 * m_changes[m_shown[r]] and the given order, latest first, is kept. SetChanges and SetFilter each
 * reset the model around Refilter, so attached views drop their old rows before the list changes.
 * All, After and LatestId look at every change, not only the shown ones.
 */
#include "window/ChangesModel.h"

#include <algorithm>

#include "outputs/KnownChanges.h"
#include "namerules/VisibleText.h"
#include "window/MemoryLines.h"

namespace {

QString FromUtf8(const std::string& text)
{
    // Passing the byte count means the text needs no terminating zero.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

ChangesModel::ChangesModel(QObject* parent) : QAbstractTableModel(parent) {}

void ChangesModel::SetChanges(std::vector<known::LoggedChange> changes)
{
    beginResetModel();
    m_changes = std::move(changes);
    Refilter();
    endResetModel();
}

void ChangesModel::SetFilter(std::optional<known::ChangeKind> kind, const QString& device, const QDate& since)
{
    beginResetModel();
    m_kind = kind;
    m_device = device.trimmed();
    m_since = since;
    Refilter();
    endResetModel();
}

void ChangesModel::Refilter()
{
    m_shown.clear();
    // The memory's times are ISO 8601 local texts: a day's start sorts before every time of that day.
    const std::string since = m_since.isValid() ? m_since.toString(Qt::ISODate).toStdString() : std::string();
    for (std::size_t i = 0; i < m_changes.size(); ++i) {
        const known::LoggedChange& change = m_changes[i];
        if (m_kind && change.What.Kind != *m_kind)
            continue;
        // Texts are compared as strings: with since "2026-03-14", "2026-03-13T23:59:00" is left
        // out and "2026-03-14T08:00:00" is kept, because a longer text with the same start sorts
        // after it.
        if (!since.empty() && change.When < since)
            continue;
        // The device filter searches the name, own name, address and MAC only; the earlier value
        // and the network are not searched.
        if (!m_device.isEmpty()) {
            const known::Change& what = change.What;
            const std::string* texts[] = {&what.Name, &what.OwnName, &what.Address, &what.Mac};
            const bool holds = std::any_of(std::begin(texts), std::end(texts), [&](const std::string* text) {
                return FromUtf8(*text).contains(m_device, Qt::CaseInsensitive);
            });
            if (!holds)
                continue;
        }
        // Indexes are pushed in m_changes order, so the shown rows keep the given order.
        m_shown.push_back(static_cast<int>(i));
    }
}

int ChangesModel::rowCount(const QModelIndex& parent) const
{
    // A flat table: no row has children.
    return parent.isValid() ? 0 : static_cast<int>(m_shown.size());
}

int ChangesModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

const known::LoggedChange& ChangesModel::Change(int row) const
{
    // row must be below rowCount(); it is not checked here.
    return m_changes[static_cast<std::size_t>(m_shown[static_cast<std::size_t>(row)])];
}

QString ChangesModel::Text(int row, int column) const
{
    const known::LoggedChange& change = Change(row);
    switch (column) {
    case When: return ShownTime(change.When);
    case Kind: return outputs::ChangeKindText(change.What.Kind);
    case OwnName: return namerules::VisibleText(FromUtf8(change.What.OwnName));
    case Name: return namerules::VisibleText(FromUtf8(change.What.Name));
    case Address: return FromUtf8(change.What.Address);
    case Mac: return FromUtf8(change.What.Mac);
    case Before: return namerules::VisibleText(FromUtf8(change.What.Before));
    case Network: return namerules::VisibleText(FromUtf8(change.Subnet));
    }
    // A column outside the enum gives an empty text.
    return {};
}

QVariant ChangesModel::data(const QModelIndex& index, int role) const
{
    // The tooltip gets the same text as the cell, so a cut-off cell can still be read whole.
    if (!index.isValid() || index.row() >= rowCount() || (role != Qt::DisplayRole && role != Qt::ToolTipRole))
        return {};
    return Text(index.row(), index.column());
}

QVariant ChangesModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    static const char* const headers[] = {"Cuándo", "Cambio", "Nombre propio", "Nombre",
                                          "Dirección IP", "MAC", "Antes", "Red"};
    return section >= 0 && section < ColumnCount ? QString::fromUtf8(headers[section]) : QVariant();
}

int ChangesModel::After(std::int64_t id) const
{
    // Counts over every change, not only the shown ones, so the filters never change this number.
    return static_cast<int>(std::count_if(m_changes.begin(), m_changes.end(),
                                          [&](const known::LoggedChange& change) { return change.Id > id; }));
}

std::int64_t ChangesModel::LatestId() const
{
    // Starting at 0 makes an empty list give 0.
    std::int64_t latest = 0;
    for (const known::LoggedChange& change : m_changes)
        latest = std::max(latest, change.Id);
    return latest;
}
