// A window whose memory of known devices lives in a folder of the test's own, on a LAN whose router's MAC keys the
// network: the fixture of the memory's window tests and of the known devices'.
#pragma once

#include <cstring>
#include <filesystem>

#include <QTemporaryDir>

#include "WindowTest.h"
#include "known/Remember.h"

class MemoryWindowTest : public WindowTest {
protected:
    MemoryWindowTest()
    {
        ChooseSweep();
        os.DataFolderPath = Folder();
        os.Route = platform::LanGateway{Address(7), Address(1), std::array<std::uint8_t, 6>{0, 0x1A, 0x2B, 0, 0, 1}};
    }

    QString Folder() const { return dir.path() + QStringLiteral("/vindra"); }
    std::filesystem::path File() const
    {
        return std::filesystem::path(Folder().toStdString()) / known::StoreFileName;
    }
    // 192.168.1.last in network order.
    static std::uint32_t Address(std::uint8_t last)
    {
        const std::uint8_t bytes[4] = {192, 168, 1, last};
        std::uint32_t address = 0;
        std::memcpy(&address, bytes, 4);
        return address;
    }

    // A whole sweep an hour after the last one, started from a resting window.
    void Scan()
    {
        os.NowMs += 3600 * 1000;
        if (!ShowsSearchFace())
            Press();  // the display of the last scan is not ticking here: this press only ends it
        Press();
    }

    QTemporaryDir dir;
};
