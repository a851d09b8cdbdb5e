// The look and keys the known-devices window's tables share: whole rows chosen, no wrapping, one row height, Tab
// going on to the next control.
#pragma once

class QTableView;

void SetUpListTable(QTableView* table);
