// The Windows platform of the lab's window drivers (PrintingPlatform), for the Linux lab's labwindow built here.
#pragma once

#include "platform/windows/WindowsPlatform.h"
#include "tests/lab/PrintingPlatform.h"

using LabPlatform = PrintingPlatform<platform::win::WindowsPlatform>;
