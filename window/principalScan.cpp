// TODO(window)
#include "window/principal.h"

void principal::cmdMac_Click() {}
bool principal::ShowsSearchFace() const { return true; }
void principal::SetFace(const QIcon&) {}
void principal::SubnetSweep() {}
void principal::NeighbourhoodScan() {}
void principal::StopPath() {}
void principal::BuildForm() {}
