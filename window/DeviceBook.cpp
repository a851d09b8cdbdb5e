/*
 * Each question turns the data folder, fixed at construction, into a path and calls the matching
 * known:: function with the busy wait. It then passes the result to Log, which hands a non-empty
 * Problem to the platform's error log, and returns the result unchanged. Trouble turns a result's
 * moved-aside flag and error code into the Spanish sentences the user sees; NoMemoryKept covers a
 * system that gives no data folder.
 */
#include "window/DeviceBook.h"

#include <filesystem>

namespace {

std::filesystem::path PathOf(const QString& folder)
{
    // Built from UTF-16 so a folder with non-ASCII letters keeps its name.
    return std::filesystem::path(folder.toStdU16String());
}

QString ErrorText(known::StoreError error)
{
    switch (error) {
    // None falls through to the empty text after the switch, which Trouble reads as no error.
    case known::StoreError::None: break;
    case known::StoreError::CannotOpen:
        return QStringLiteral("No se puede abrir la memoria de equipos conocidos: falta su carpeta o no hay permiso "
                              "para usarla.");
    case known::StoreError::Newer:
        return QStringLiteral("La memoria de equipos conocidos la escribió una versión más nueva de Vindra: esta "
                              "la deja como está. Use la versión más nueva.");
    case known::StoreError::Busy:
        return QStringLiteral("Otro Vindra está escribiendo la memoria de equipos conocidos: pruebe de nuevo en "
                              "un momento.");
    case known::StoreError::Full:
        return QStringLiteral("La memoria de equipos conocidos no cabe: el disco está lleno o la memoria llegó a "
                              "su tamaño máximo (256 MiB).");
    case known::StoreError::Corrupt:
        // Names the store's file so the user knows which one to set aside.
        return QStringLiteral("La memoria de equipos conocidos está dañada y no se pudo apartar: cierre Vindra y "
                              "aparte el archivo %1.")
            .arg(QString::fromLatin1(known::StoreFileName));
    case known::StoreError::Failed:
        return QStringLiteral("No se pudo leer o escribir la memoria de equipos conocidos.");
    }
    return {};
}

}  // namespace

DeviceBook::DeviceBook(platform::Platform& os, int busyWaitMs)
    : m_os(os), m_folder(os.DataFolder()), m_busyWaitMs(busyWaitMs)
{
}

void DeviceBook::Log(const known::Visit& visit) const
{
    // Only a visit with a problem text is logged; the result goes back to the caller as it is.
    if (!visit.Problem.empty())
        m_os.LogError(visit.Problem);
}

known::Read<std::vector<known::KnownNetwork>> DeviceBook::Networks() const
{
    auto read = known::ListNetworks(PathOf(m_folder), m_busyWaitMs);
    Log(read);
    return read;
}

known::Read<std::vector<known::KnownDevice>> DeviceBook::Devices(std::int64_t network) const
{
    auto read = known::ListDevices(PathOf(m_folder), network, m_busyWaitMs);
    Log(read);
    return read;
}

known::Read<std::vector<known::LoggedChange>> DeviceBook::Changes() const
{
    auto read = known::ListChanges(PathOf(m_folder), {}, m_busyWaitMs);
    Log(read);
    return read;
}

known::Read<std::string> DeviceBook::OwnNameOf(const std::string& mac) const
{
    auto read = known::ReadOwnName(PathOf(m_folder), mac, m_busyWaitMs);
    Log(read);
    return read;
}

known::Visit DeviceBook::SetOwnName(const std::string& mac, const std::string& name) const
{
    auto visit = known::SetOwnName(PathOf(m_folder), mac, name, m_busyWaitMs);
    Log(visit);
    return visit;
}

known::Visit DeviceBook::Forget(const std::vector<std::int64_t>& devices) const
{
    auto visit = known::ForgetDevices(PathOf(m_folder), devices, m_busyWaitMs);
    Log(visit);
    return visit;
}

known::Visit DeviceBook::Join(std::int64_t device, std::int64_t into) const
{
    auto visit = known::JoinDevices(PathOf(m_folder), device, into, m_busyWaitMs);
    Log(visit);
    return visit;
}

known::Visit DeviceBook::Separate(std::int64_t device) const
{
    auto visit = known::SeparateDevices(PathOf(m_folder), device, m_busyWaitMs);
    Log(visit);
    return visit;
}

QString DeviceBook::Trouble(const known::Visit& visit)
{
    QString text;
    // The moved-aside sentence comes first, and an error, if any, follows after one space. For
    // example, a damaged memory put aside and then a Busy error gives those two sentences in that
    // order; a visit with neither gives an empty text.
    if (visit.MovedAside)
        text = QStringLiteral("La memoria de equipos conocidos estaba dañada: se apartó como %1 y se empezó una "
                              "nueva.")
                   .arg(QString::fromUtf8(visit.MovedAsideName.data(), static_cast<qsizetype>(visit.MovedAsideName.size())));
    const QString error = ErrorText(visit.Error);
    if (!error.isEmpty())
        text += (text.isEmpty() ? QString() : QStringLiteral(" ")) + error;
    return text;
}

QString DeviceBook::NoMemoryKept()
{
    return QStringLiteral("Vindra no guarda memoria de equipos conocidos en este equipo: el sistema no le da una "
                          "carpeta para sus datos.");
}
