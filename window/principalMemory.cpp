// The memory of known devices after each scan: the engine's visit to the store records what the scan found; the
// window marks in bold the devices new to this network and keeps each row's past for its hover. Nothing else of the
// window depends on it: whatever the store does, the lists, the report and the messages stay as they are.
#include <algorithm>
#include <memory>

#include <QFont>
#include <QListWidget>

#include "scan/MemoryVisit.h"
#include "window/KnownDevicesWindow.h"
#include "window/MemoryLines.h"
#include "window/OwnName.h"
#include "window/principal.h"

// The store may wait up to its busy wait for another window's write and checks the whole file, seconds for a full
// one: the visit runs aside, the window alive meanwhile, and its answer comes back to the window's thread.
void principal::RememberScan(const scan::ScanResult& result, const std::vector<ListedRow>& rows)
{
    if (m_closed)
        return;
    std::optional<scan::MemoryEntry> entry = scan::EntryOf(m_os, result);
    if (!entry)
        return;
    m_lastNetwork = entry->Network;
    auto remembered = std::make_shared<known::Remembered>();
    m_os.RunAside(
        this,
        [remembered, entry = std::move(*entry), maxBytes = KnownDevicesMaxBytes, wait = KnownDevicesBusyWaitMs] {
            *remembered = scan::Remember(entry, maxBytes, wait);
        },
        [this, remembered, rows] { ShowMemories(*remembered, rows); });
}

// Only the rows of the scan that asked, still listed: a scan started since has cleared them, and a closed window
// shows nothing more.
void principal::ShowMemories(const known::Remembered& remembered, const std::vector<ListedRow>& rows)
{
    if (!remembered.Problem.empty())
        m_os.LogError(remembered.Problem);
    if (m_closed || !remembered.Memories)
        return;
    const std::vector<known::Memory>& memories = *remembered.Memories;

    QFont bold;
    bold.setBold(true);  // only the weight: the lists' own font gives the rest
    const int rowCount = std::min({ListMACH->count(), ListIP->count(), ListMAC->count()});
    for (const auto& [row, host] : RowsToMark(memories.size(), rows, m_clearings, rowCount)) {
        const known::Memory& memory = memories[host];
        ListMACH->item(row)->setData(MemoryRole, MemoryLines(memory));
        if (!memory.OwnName.empty())
            ListMACH->item(row)->setData(OwnNameRole, QString::fromStdString(memory.OwnName));
        if (memory.New)
            for (QListWidget* list : {ListMACH, ListIP, ListMAC})
                list->item(row)->setFont(bold);
    }
    // An open window of known devices shows what this scan saw.
    if (KnownDevices && KnownDevices->isVisible())
        KnownDevices->Reload();
}
