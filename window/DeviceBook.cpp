#include "window/DeviceBook.h"

DeviceBook::DeviceBook(QString folder) : m_folder(std::move(folder)) {}

// Until the store offers its listing, its own names and its forgetting, the memory answers that it cannot.
std::optional<std::vector<known::KnownNetwork>> DeviceBook::Networks(known::StoreError& error) const
{
    error = known::StoreError::Failed;
    return std::nullopt;
}

std::optional<std::vector<known::KnownDevice>> DeviceBook::Devices(std::int64_t, known::StoreError& error) const
{
    error = known::StoreError::Failed;
    return std::nullopt;
}

std::optional<std::string> DeviceBook::OwnNameOf(const std::string&, known::StoreError& error) const
{
    error = known::StoreError::Failed;
    return std::nullopt;
}

known::StoreError DeviceBook::SetOwnName(const std::string&, const std::string&) const
{
    return known::StoreError::Failed;
}

known::StoreError DeviceBook::Forget(const std::vector<std::int64_t>&) const
{
    return known::StoreError::Failed;
}

QString StoreTrouble(known::StoreError error)
{
    switch (error) {
    case known::StoreError::None: break;
    case known::StoreError::CannotOpen:
        return QStringLiteral("No se puede abrir la memoria de equipos conocidos: no hay permiso para su carpeta o "
                              "la escribió una versión más nueva de Vindra.");
    case known::StoreError::Busy:
        return QStringLiteral("Otro Vindra está escribiendo la memoria de equipos conocidos: pruebe de nuevo en "
                              "un momento.");
    case known::StoreError::Full:
        return QStringLiteral("La memoria de equipos conocidos no cabe: el disco está lleno o la memoria llegó a "
                              "su tamaño máximo (256 MiB).");
    case known::StoreError::Corrupt:
        return QStringLiteral("La memoria de equipos conocidos está dañada: el próximo escaneo la apartará y "
                              "empezará una nueva.");
    case known::StoreError::Failed:
        return QStringLiteral("No se pudo leer o escribir la memoria de equipos conocidos.");
    }
    return {};
}

QString NoMemoryKept()
{
    return QStringLiteral("Vindra no guarda memoria de equipos conocidos en este equipo: el sistema no le da una "
                          "carpeta para sus datos.");
}
