// Case is folded with Qt's Unicode tables, as the list's sort compares.
#include "platform/net/NameShare.h"

#include <algorithm>
#include <map>

#include <QString>

namespace platform::net {

namespace {

QString Folded(const std::u16string& name)
{
    return QString::fromStdU16String(name).toCaseFolded();
}

// The entry to keep of two with the same name.
bool Better(const BrowsedName& a, const BrowsedName& b)
{
    if (a.Own != b.Own)
        return a.Own;
    if (a.Confirmed != b.Confirmed)
        return a.Confirmed;
    if (a.Address.has_value() != b.Address.has_value())
        return a.Address.has_value();
    if ((a.Source == NameSource::DnsSdBrowse) != (b.Source == NameSource::DnsSdBrowse))
        return a.Source == NameSource::DnsSdBrowse;
    return a.Name < b.Name;
}

bool ListOrder(const BrowsedName& a, const BrowsedName& b)
{
    const int order = QString::fromStdU16String(a.Name).compare(QString::fromStdU16String(b.Name), Qt::CaseInsensitive);
    return order != 0 ? order < 0 : a.Name < b.Name;
}

}  // namespace

bool NameBefore(const std::u16string& a, const std::u16string& b)
{
    return QString::fromStdU16String(a).compare(QString::fromStdU16String(b), Qt::CaseInsensitive) < 0;
}

bool SameHostName(const std::u16string& a, const std::u16string& b)
{
    return QString::fromStdU16String(a).compare(QString::fromStdU16String(b), Qt::CaseInsensitive) == 0;
}

std::vector<BrowsedName> ShareOut(std::vector<BrowsedName> names, std::size_t cap)
{
    std::map<std::pair<QString, std::uint32_t>, BrowsedName> unique;
    for (auto& name : names) {
        if (name.Name.empty())
            continue;
        const std::uint32_t reached = name.Address.value_or(name.Responder);
        auto [it, added] = unique.try_emplace({Folded(name.Name), reached}, name);
        if (!added && Better(name, it->second))
            it->second = std::move(name);
    }
    // What a responder vouched for itself takes its places first, so whatever others write with its source
    // comes after it, however it sorts.
    std::map<std::uint32_t, std::vector<BrowsedName>> byResponder;
    for (auto& [key, name] : unique)
        byResponder[name.Responder].push_back(std::move(name));
    for (auto& [responder, list] : byResponder) {
        std::sort(list.begin(), list.end(), ListOrder);
        // Its own names first, then what it confirmed when asked about a name: a forger that had a guess at those
        // questions answered cannot put its names before the host's own.
        std::stable_partition(list.begin(), list.end(), [](const BrowsedName& name) { return name.Confirmed; });
        std::stable_partition(list.begin(), list.end(), [](const BrowsedName& name) { return name.Own; });
        if (list.size() > MaxNamesPerResponder)
            list.resize(MaxNamesPerResponder);
    }
    // Confirmed names of every responder come before any unconfirmed one, so a crowd of senders that vouch for
    // nothing cannot put the hosts that answer for themselves at the end of the list.
    std::vector<BrowsedName> shared;
    for (const bool confirmed : {true, false}) {
        for (std::size_t round = 0; round < MaxNamesPerResponder && shared.size() < cap; ++round) {
            const std::size_t roundStart = shared.size();
            for (auto& [responder, list] : byResponder) {
                if (round >= list.size() || list[round].Confirmed != confirmed || shared.size() >= cap)
                    continue;
                shared.push_back(std::move(list[round]));
            }
            std::sort(shared.begin() + static_cast<std::ptrdiff_t>(roundStart), shared.end(), ListOrder);
        }
    }
    return shared;
}

}  // namespace platform::net
