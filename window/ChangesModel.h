// The changes the memory kept, as the "Cambios" view of the known-devices window lists them: the latest first, those
// the filters let through.
#pragma once

#include <optional>
#include <vector>

#include <QAbstractTableModel>
#include <QDate>

#include "known/Records.h"

class ChangesModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column { When, Kind, OwnName, Name, Address, Mac, Before, Network, ColumnCount };

    explicit ChangesModel(QObject* parent = nullptr);

    // Every change kept, the latest first, as the memory gives them.
    void SetChanges(std::vector<known::LoggedChange> changes);
    // Which are shown: of one kind (nullopt: any), whose name, own name, address or MAC holds device (any case),
    // told on since or later (an invalid date: any day).
    void SetFilter(std::optional<known::ChangeKind> kind, const QString& device, const QDate& since);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // A shown row's change, and its cell as shown.
    const known::LoggedChange& Change(int row) const;
    QString Text(int row, int column) const;
    int All() const { return static_cast<int>(m_changes.size()); }
    // How many have an id above id: the changes told since then.
    int After(std::int64_t id) const;
    // The latest change's id; 0 without any.
    std::int64_t LatestId() const;

private:
    void Refilter();

    std::vector<known::LoggedChange> m_changes;
    std::vector<int> m_shown;  // indexes into m_changes
    std::optional<known::ChangeKind> m_kind;
    QString m_device;
    QDate m_since;
};
