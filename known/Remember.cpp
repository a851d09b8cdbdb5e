#include "known/Remember.h"

#include <system_error>

namespace known {

namespace {

std::string Utf8(const std::filesystem::path& path)
{
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

std::filesystem::path WithSuffix(const std::filesystem::path& file, const char* suffix)
{
    std::filesystem::path out = file;
    out += suffix;
    return out;
}

}  // namespace

bool MoveAside(const std::filesystem::path& file)
{
    std::error_code error;
    const std::filesystem::path aside = WithSuffix(file, CorruptSuffix);
    // Not every C++ library's rename replaces a file on Windows.
    std::filesystem::remove(aside, error);
    std::filesystem::rename(file, aside, error);
    return !error;
}

Remembered RememberScan(const std::filesystem::path& folder, const Network& network,
                        const std::vector<Sighting>& rows, const std::string& when, std::int64_t maxBytes)
{
    Remembered out;
    std::error_code made;
    std::filesystem::create_directories(folder, made);
    if (made) {
        out.Error = StoreError::CannotOpen;
        return out;
    }
    const std::filesystem::path file = folder / StoreFileName;

    // At most one new start per scan: a file that is damaged again at once is left for the next scan.
    for (int attempt = 0; attempt < 2; ++attempt) {
        std::unique_ptr<KnownDevices> store = KnownDevices::Open(Utf8(file), out.Error, maxBytes);
        if (store)
            out.Memories = store->RecordScan(network, rows, when, out.Error);
        if (out.Error != StoreError::Corrupt || attempt > 0 || out.MovedAside)
            break;
        store.reset();  // closed before its file is renamed (Windows renames no open file)
        if (!MoveAside(file))
            break;
        out.MovedAside = true;
    }
    return out;
}

}  // namespace known
