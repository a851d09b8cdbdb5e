// The memory of known devices after each scan: the engine's one visit to the store records what the scan found;
// the window marks in bold the devices new to this network and keeps each row's past for its hover. Nothing else of
// the window depends on it: whatever the store does, the lists, the report and the messages stay as they are.
#include <algorithm>

#include <QFont>
#include <QListWidget>

#include "scan/MemoryVisit.h"
#include "window/KnownDevicesWindow.h"
#include "window/MemoryLines.h"
#include "window/OwnName.h"
#include "window/principal.h"

void principal::RememberScan(const scan::ScanResult& result, const std::vector<ListedRow>& rows)
{
    if (m_closed)
        return;
    const std::optional<known::Remembered> remembered =
        scan::RememberScan(m_os, result, KnownDevicesMaxBytes, KnownDevicesBusyWaitMs, &m_lastNetwork);
    if (!remembered || !remembered->Memories)
        return;
    const std::vector<known::Memory>& memories = *remembered->Memories;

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
