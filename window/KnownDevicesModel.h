// The known-devices window's table: the memory's listing of one network's devices, one row per device, read where it
// lies. Texts the table shows are made when a row is drawn, sorted or filtered, so 10,000 devices cost one listing
// and nothing per row before the first screen is drawn.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QAbstractTableModel>
#include <QSortFilterProxyModel>
#include <QString>

#include "known/Records.h"

class CardMakers;

class KnownDevicesModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column { OwnName, Name, Address, Mac, Maker, FirstSeen, LastSeen, InLastScan, Scans, PrivateMac, ColumnCount };

    // Keeps a device's own name (cleaned, possibly empty) for its MAC; false when it could not, the user told why.
    using OwnNameSaver = std::function<bool(const std::string& mac, const QString& ownName)>;

    // makers may be null: no maker is named then.
    KnownDevicesModel(const CardMakers* makers, OwnNameSaver saver, QObject* parent = nullptr);

    void SetDevices(std::vector<known::KnownDevice> devices);
    const known::KnownDevice& Device(int row) const { return m_devices[static_cast<std::size_t>(row)]; }
    // An own name set elsewhere (the dialog of the main window).
    void SetOwnNameOf(const std::string& mac, const std::string& ownName);

    // What a cell shows.
    QString Text(int row, int column) const;
    // The table's order for one column: addresses by their numbers, times as kept, counts as numbers, presence from
    // answered to absent, texts without regard to case.
    bool Less(int left, int right, int column) const;
    // Whether any cell of the row shows the text, without regard to case.
    bool Matches(int row, const QString& text) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    static QString PresenceText(known::Presence presence);

private:
    // Made at a row's first need, the texts of a row that cost more than a copy: its names and address as the
    // visible-name rule shows them, its card maker and its two times.
    struct Shown {
        QString OwnName, Name, Address, Maker, FirstSeen, LastSeen;
    };
    const Shown& ShownOf(int row) const;

    const CardMakers* m_makers;
    OwnNameSaver m_saver;
    std::vector<known::KnownDevice> m_devices;
    mutable std::vector<std::optional<Shown>> m_shown;
};

// The table's view of the model: sorted by any column with the model's own order, filtered by a text any cell shows.
class KnownDevicesProxy : public QSortFilterProxyModel {
    Q_OBJECT

public:
    explicit KnownDevicesProxy(KnownDevicesModel* model, QObject* parent = nullptr);
    void SetFilterText(const QString& text);
    // Only the devices known by a private MAC, which a phone or laptop picks at random and may change.
    void SetPrivateOnly(bool only);

protected:
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    KnownDevicesModel* m_model;
    QString m_text;
    bool m_privateOnly = false;
};
