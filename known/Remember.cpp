/*
 * Runs each action on the known-devices memory as one visit that opens the store, acts and closes
 * it again, so no caller keeps the file open between actions. Make is the shared path: it finds
 * the store file in the folder, creates the folder only when a caller must write, and otherwise
 * runs the action with a null store when there is no file yet, which yields an empty result. A
 * file refused as Corrupt is renamed aside by MoveAside and the action tried once more on a fresh
 * file. Every visit hands back its StoreError and a log sentence.
 */
#include "known/Remember.h"

#include <system_error>

namespace known {

namespace {

// Copies the UTF-8 bytes into a plain std::string, since u8string gives char8_t text and
// KnownDevices::Open takes a UTF-8 std::string.
std::string Utf8(const std::filesystem::path& path)
{
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

// What the log says when the memory could not be used for this visit.
std::string Why(StoreError error)
{
    // None maps to an empty text, so a visit that succeeds leaves Problem empty.
    switch (error) {
    case StoreError::None: return {};
    case StoreError::CannotOpen: return "No se pudo abrir la memoria de equipos: no se ha usado esta vez";
    case StoreError::Newer:
        return "La memoria de equipos es de una versión más nueva de Vindra: se deja como está y no se ha usado";
    case StoreError::Busy: return "La memoria de equipos estaba ocupada por otro programa: no se ha usado esta vez";
    case StoreError::Full:
        return "La memoria de equipos está llena (el disco o su tamaño máximo): no se ha usado esta vez";
    case StoreError::Corrupt: return "La memoria de equipos está dañada y no se pudo apartar: no se ha usado esta vez";
    case StoreError::Failed: return "La memoria de equipos falló: no se ha usado esta vez";
    }
    // Reached only for a value outside the named cases.
    return {};
}

// One visit: open (creating the file only when asked), act, close; a damaged file moved aside and the act tried once
// more on a new one. act(store, error) sets error.
template <typename Act>
void Make(const std::filesystem::path& folder, bool create, std::int64_t maxBytes, int busyWaitMs, Visit& visit,
          Act act)
{
    const std::filesystem::path file = folder / StoreFileName;
    std::error_code failed;
    // create_directories also succeeds when the folder already exists; if it fails, the visit ends
    // as CannotOpen before any file is touched.
    if (create) {
        std::filesystem::create_directories(folder, failed);
        if (failed) {
            visit.Error = StoreError::CannotOpen;
            visit.Problem = Why(visit.Error);
            return;
        }
    } else if (!std::filesystem::exists(file, failed)) {
        // A read, forget, join or separate on a store never made has nothing to act on: the action
        // sees a null store and returns its empty result.
        act(nullptr, visit.Error);
        return;
    }

    // At most one new start per visit: a file that is damaged again at once is left for the next one.
    for (int attempt = 0; attempt < 2; ++attempt) {
        std::unique_ptr<KnownDevices> store = KnownDevices::Open(Utf8(file), visit.Error, maxBytes, busyWaitMs);
        if (store)
            act(store.get(), visit.Error);
        // Only a Corrupt refusal that has not yet been moved aside goes round again, so a second
        // Corrupt ends the loop.
        if (visit.Error != StoreError::Corrupt || visit.MovedAside)
            break;
        store.reset();  // closed before its file is renamed (Windows renames no open file)
        // If no name is free or the rename fails, the Corrupt error stands and the damaged file
        // stays where it is.
        const std::optional<std::filesystem::path> aside = MoveAside(file);
        if (!aside)
            break;
        visit.MovedAside = true;
        visit.MovedAsideName = Utf8(aside->filename());
    }

    if (!visit.MovedAside) {
        // Without a move, the log line is just the error's own sentence, which is empty when the
        // visit succeeded.
        visit.Problem = Why(visit.Error);
        return;
    }
    // After a move, the log names the aside file and, if the fresh store failed too, adds that
    // second failure in brackets.
    visit.Problem = "La memoria de equipos estaba dañada: se apartó como " + visit.MovedAsideName +
                    " y se empezó una nueva";
    if (visit.Error != StoreError::None)
        visit.Problem += "; tampoco esta se pudo usar (" + Why(visit.Error) + ")";
}

}  // namespace

std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& file)
{
    // Tries the suffix alone, then "-2", "-3" and so on up to MaxMovedAside; with the first two
    // names taken, the third is used.
    for (int number = 1; number <= MaxMovedAside; ++number) {
        std::filesystem::path aside = file;
        aside += CorruptSuffix;
        if (number > 1)
            aside += "-" + std::to_string(number);
        // Whatever is there (a file, a folder, a link to nowhere) is the user's: the name is taken.
        std::error_code error;
        if (std::filesystem::symlink_status(aside, error).type() != std::filesystem::file_type::not_found)
            continue;
        // A failed rename gives up at once rather than trying the next name.
        std::filesystem::rename(file, aside, error);
        if (error)
            return std::nullopt;
        return aside;
    }
    return std::nullopt;
}

Remembered RememberScan(const std::filesystem::path& folder, const Network& network, const ScanFacts& facts,
                        const std::vector<Sighting>& rows, std::int64_t maxBytes, int busyWaitMs)
{
    Remembered out;
    // Passes true so the first scan creates both the folder and the file; when RecordScan fails,
    // Memories and Changes stay empty and its error is the visit's.
    Make(folder, true, maxBytes, busyWaitMs, out, [&](KnownDevices* store, StoreError& error) {
        std::optional<KnownDevices::Recorded> recorded = store->RecordScan(network, facts, rows, error);
        if (!recorded)
            return;
        out.Memories = std::move(recorded->Memories);
        out.Changes = std::move(recorded->Changes);
    });
    return out;
}

Read<std::vector<KnownNetwork>> ListNetworks(const std::filesystem::path& folder, int busyWaitMs)
{
    Read<std::vector<KnownNetwork>> out;
    Make(folder, false, KnownDevices::DefaultMaxBytes, busyWaitMs, out,
         [&](KnownDevices* store, StoreError& error) {
             // Value stays nullopt when the query fails, while a missing file gives an empty list.
             out.Value = store ? store->Networks(error) : std::vector<KnownNetwork>{};
         });
    return out;
}

Read<std::vector<KnownDevice>> ListDevices(const std::filesystem::path& folder, std::int64_t network, int busyWaitMs)
{
    Read<std::vector<KnownDevice>> out;
    Make(folder, false, KnownDevices::DefaultMaxBytes, busyWaitMs, out,
         [&](KnownDevices* store, StoreError& error) {
             out.Value = store ? store->Devices(network, error) : std::vector<KnownDevice>{};
         });
    return out;
}

Read<std::vector<LoggedChange>> ListChanges(const std::filesystem::path& folder, const std::string& since,
                                            int busyWaitMs)
{
    Read<std::vector<LoggedChange>> out;
    Make(folder, false, KnownDevices::DefaultMaxBytes, busyWaitMs, out,
         [&](KnownDevices* store, StoreError& error) {
             out.Value = store ? store->LoggedChanges(since, error) : std::vector<LoggedChange>{};
         });
    return out;
}

Read<std::string> ReadOwnName(const std::filesystem::path& folder, const std::string& mac, int busyWaitMs)
{
    Read<std::string> out;
    Make(folder, false, KnownDevices::DefaultMaxBytes, busyWaitMs, out,
         [&](KnownDevices* store, StoreError& error) {
             out.Value = store ? store->OwnName(mac, error) : std::string();
         });
    return out;
}

Visit SetOwnName(const std::filesystem::path& folder, const std::string& mac, const std::string& name, int busyWaitMs)
{
    Visit out;
    // Creates the folder and file so a name can be given before any scan; the action runs only
    // with an open store, so store is not null here.
    Make(folder, true, KnownDevices::DefaultMaxBytes, busyWaitMs, out,
         [&](KnownDevices* store, StoreError& error) { store->SetOwnName(mac, name, error); });
    return out;
}

Visit ForgetDevices(const std::filesystem::path& folder, const std::vector<std::int64_t>& devices, int busyWaitMs)
{
    Visit out;
    // No file means there is nothing to forget, so the folder is not created.
    Make(folder, false, KnownDevices::DefaultMaxBytes, busyWaitMs, out,
         [&](KnownDevices* store, StoreError& error) {
             if (store)
                 store->Forget(devices, error);
         });
    return out;
}

Visit JoinDevices(const std::filesystem::path& folder, std::int64_t device, std::int64_t into, int busyWaitMs)
{
    Visit out;
    // Joins only devices already recorded, so a missing file is left missing.
    Make(folder, false, KnownDevices::DefaultMaxBytes, busyWaitMs, out,
         [&](KnownDevices* store, StoreError& error) {
             if (store)
                 store->Join(device, into, error);
         });
    return out;
}

Visit SeparateDevices(const std::filesystem::path& folder, std::int64_t device, int busyWaitMs)
{
    Visit out;
    Make(folder, false, KnownDevices::DefaultMaxBytes, busyWaitMs, out,
         [&](KnownDevices* store, StoreError& error) {
             if (store)
                 store->Separate(device, error);
         });
    return out;
}

}  // namespace known
