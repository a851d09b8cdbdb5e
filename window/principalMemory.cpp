// The memory of known devices after each scan: one visit to the store records what the lists show, marks in bold
// the devices new to this network and keeps each row's past for its hover. Nothing else of the window depends on
// it: whatever the store does, the lists, the report and the messages stay as they are.
#include <algorithm>
#include <filesystem>

#include <QFont>
#include <QListWidget>
#include <QRadioButton>

#include "known/Remember.h"
#include "lnrc/lnrc.h"
#include "probes/modServer.h"
#include "window/DeviceMemory.h"
#include "window/principal.h"

void principal::RememberScan()
{
    const QString folder = m_os.DataFolder();
    if (m_closed || folder.isEmpty())
        return;
    const int count = std::min({ListMACH->count(), ListIP->count(), ListMAC->count()});
    std::vector<known::Sighting> rows;
    rows.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const QListWidgetItem& name = *ListMACH->item(i);
        const auto source = modServer::NameSourceOf(name, platform::NameSource::None);
        // "Router/AP" stands for no name: the memory keeps names a service gave.
        rows.push_back({MacKey(ListMAC->item(i)->text()), ListIP->item(i)->text().toStdString(),
                        source == platform::NameSource::None ? std::string() : name.text().toStdString(),
                        static_cast<int>(source)});
    }
    const std::optional<known::Network> network = NetworkOf(rows, m_os.DefaultGateway());
    if (!network)
        return;

    known::ScanFacts facts;
    facts.Mode = opc_pc->isChecked() ? known::ScanMode::Neighbourhood : known::ScanMode::Sweep;
    facts.Started = lnrc::ScanStarted.toString(Qt::ISODate).toStdString();
    facts.Ended = m_os.Now().toString(Qt::ISODate).toStdString();
    facts.Stopped = lnrc::StopRequested;
    const known::Remembered remembered =
        known::RememberScan(std::filesystem::path(folder.toStdU16String()), *network, facts, rows,
                            KnownDevicesMaxBytes, KnownDevicesBusyWaitMs);
    if (!remembered.Problem.empty())
        m_os.LogError(remembered.Problem);
    if (!remembered.Memories || remembered.Memories->size() < static_cast<std::size_t>(count))
        return;

    QFont bold;
    bold.setBold(true);  // only the weight: the lists' own font gives the rest
    for (int i = 0; i < count; ++i) {
        const known::Memory& memory = (*remembered.Memories)[static_cast<std::size_t>(i)];
        QListWidgetItem* name = ListMACH->item(i);
        // A row a nested scan already told of keeps what it was told then.
        if (name->data(MemoryRole).isValid())
            continue;
        name->setData(MemoryRole, MemoryLines(memory));
        if (memory.New)
            for (QListWidget* list : {ListMACH, ListIP, ListMAC})
                list->item(i)->setFont(bold);
    }
}
