// The Linux platform of the lab's window drivers (PrintingPlatform); tests/winlab has the Windows one.
#pragma once

#include "platform/linux/LinuxPlatform.h"
#include "tests/lab/PrintingPlatform.h"

using LabPlatform = PrintingPlatform<platform::sys::LinuxPlatform>;
