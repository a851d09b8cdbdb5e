// Registry files that are no regular files: a FIFO, which only POSIX systems have, and a folder.
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "makers/CardMakers.h"

namespace {

TEST(CardMakers, RegistryFilesThatAreNoRegularFilesAreSkipped)
{
    // A FIFO in the registry's place would block the first hover until someone writes to it; a folder has
    // nothing to read.
    const auto folder = std::filesystem::temp_directory_path() / ("card-makers-fifo-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder / "mam.csv");
    std::ofstream(folder / "oui.csv") << "MA-L,001A2B,Ayecom Technology Co. Ltd.,x\r\n";
    const std::string fifo = (folder / "iab.csv").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // A writer that opens the FIFO once a reader does, then ends it with one row: a reader that opened it reads
    // that row instead of hanging. Released below if the reader never comes.
    std::thread writer([&] {
        const int fd = ::open(fifo.c_str(), O_WRONLY);
        if (fd < 0)
            return;
        const std::string row = "IAB,001A2B3C4,Through The Fifo Ltd,x\r\n";
        [[maybe_unused]] const auto written = ::write(fd, row.data(), row.size());
        ::close(fd);
    });

    const CardMakers makers = CardMakers::FromFolder(folder.string());

    const int release = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    writer.join();
    if (release >= 0)
        ::close(release);
    EXPECT_EQ(makers.Count(), 1u);
    EXPECT_EQ(makers.MakerOf({0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E}), "Ayecom Technology Co. Ltd.");
    std::filesystem::remove_all(folder);
}

}  // namespace
