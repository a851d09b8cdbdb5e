// Headers are read as RFC 7230 writes them: a name, a colon, the value; case does not matter in names. SSDP answers
// are small (one datagram), so a long or crowded head is no answer.
#include "platform/net/SsdpAnswer.h"

#include <algorithm>
#include <cctype>

#include "platform/net/InetAddr.h"
#include "platform/net/UrlPort.h"

namespace platform::net {

namespace {

constexpr std::size_t MaxAnswerBytes = 4096;
constexpr std::size_t MaxHeaders = 32;

std::string Lower(std::string_view text)
{
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

std::string_view Trimmed(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

}  // namespace

LinkGroup SsdpLinkGroup()
{
    // UPnP Device Architecture: multicast TTL 2 by default; answers come from whatever port the device sends on.
    // An answer is one datagram, and anything longer than MaxAnswerBytes is refused anyway.
    return {InetAddr("239.255.255.250"), SsdpPort, 2, false, MaxAnswerBytes + 1};
}

std::string BuildMSearch()
{
    return "M-SEARCH * HTTP/1.1\r\n"
           "HOST: 239.255.255.250:1900\r\n"
           "MAN: \"ssdp:discover\"\r\n"
           "MX: " + std::to_string(SsdpMaxWaitSeconds) + "\r\n"
           "ST: ssdp:all\r\n\r\n";
}

std::optional<SsdpAnswer> ParseSsdpAnswer(std::string_view datagram)
{
    if (datagram.size() > MaxAnswerBytes)
        return std::nullopt;
    std::size_t lineEnd = datagram.find('\n');
    if (lineEnd == std::string_view::npos)
        return std::nullopt;
    const std::string_view status = Trimmed(datagram.substr(0, lineEnd));
    if (status.substr(0, 9) != "HTTP/1.1 " && status.substr(0, 9) != "HTTP/1.0 ")
        return std::nullopt;
    if (status.substr(9, 3) != "200" || (status.size() > 12 && status[12] != ' '))
        return std::nullopt;
    SsdpAnswer answer;
    std::size_t headers = 0;
    bool location = false;
    for (std::size_t at = lineEnd + 1; at < datagram.size(); at = lineEnd + 1) {
        lineEnd = datagram.find('\n', at);
        if (lineEnd == std::string_view::npos)
            lineEnd = datagram.size();
        const std::string_view line = Trimmed(datagram.substr(at, lineEnd - at));
        if (line.empty())
            break;
        if (++headers > MaxHeaders)
            return std::nullopt;
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos || colon == 0)
            return std::nullopt;
        const std::string name = Lower(Trimmed(line.substr(0, colon)));
        const std::string_view value = Trimmed(line.substr(colon + 1));
        if (name == "location") {
            // Two LOCATIONs leave no way to tell which the device meant.
            if (location)
                return std::nullopt;
            location = true;
            answer.Location = value;
        } else if (name == "st") {
            answer.SearchTarget = value;
        } else if (name == "usn") {
            answer.Usn = value;
        }
    }
    if (!location || answer.Location.empty())
        return std::nullopt;
    return answer;
}

std::optional<HttpTarget> FetchableLocation(std::string_view location, std::uint32_t source)
{
    constexpr std::string_view scheme = "http://";
    if (location.size() < scheme.size() || Lower(location.substr(0, scheme.size())) != scheme)
        return std::nullopt;
    const std::string_view rest = location.substr(scheme.size());
    const std::size_t slash = rest.find('/');
    if (slash == std::string_view::npos)
        return std::nullopt;
    std::string_view authority = rest.substr(0, slash);
    HttpTarget target;
    target.Port = 80;
    target.Path = std::string(rest.substr(slash));
    if (!SplitPort(authority, target.Port))
        return std::nullopt;
    // The dotted text must be the source's own, in canonical form ("198.18.7.010" or "3323529994" are refused), so
    // no other host is ever asked; user information ("a@b") fails the same comparison.
    if (authority != DottedText(source))
        return std::nullopt;
    if (target.Path.size() > MaxLocationPath)
        return std::nullopt;
    for (const char c : target.Path) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte >= 0x7f || c == '#')
            return std::nullopt;
    }
    return target;
}

}  // namespace platform::net
