// Devices spread their answers over MX seconds, so the answers are awaited that long and a little more; each
// description is fetched beside the receive loop as soon as its host has answered, so a slow description server
// costs its own fetch's time and nothing else, and all of it ends at the deadline.
#include "platform/net/SsdpBrowse.h"

#include <deque>
#include <future>

#include "platform/net/HttpGet.h"
#include "platform/net/MdnsSockets.h"
#include "platform/net/SsdpAnswer.h"
#include "platform/net/SsdpBrowser.h"
#include "platform/net/UpnpDescription.h"

namespace platform::net {

namespace {

using Clock = std::chrono::steady_clock;

// MX and some room for the link.
constexpr auto AnswerWindow = std::chrono::milliseconds(SsdpMaxWaitSeconds * 1000 + 200);
// A device on the link serves its description at once; one that stalls must not hold the browse.
constexpr auto FetchTime = std::chrono::milliseconds(400);
// Fetches running at once: each holds a thread and a connection, and a device answers within milliseconds.
constexpr std::size_t MaxRunningFetches = 8;
// While fetches run, the receive loop looks at them this often.
constexpr auto FetchPoll = std::chrono::milliseconds(10);

// Only Ethernet and Wi-Fi links have a LAN of devices behind them; a VPN's far end is no neighbour.
std::vector<MdnsLink> LanLinks(const InterfaceList& interfaces)
{
    InterfaceList lan;
    for (const auto& info : interfaces)
        if (IsLanLink(info))
            lan.push_back(info);
    return QueryLinks(lan);
}

struct Described {
    SsdpBrowser::Fetch Fetch;
    std::optional<std::string> Body;
};

}  // namespace

SsdpBrowseResult BrowseSsdp(const InterfaceList& interfaces, Clock::time_point deadline)
{
    SsdpBrowseResult result;
    const auto links = LanLinks(interfaces);
    MdnsSockets sockets(links, SsdpLinkGroup());
    SsdpBrowser browser(links);
    const std::string search = BuildMSearch();
    result.Sent = sockets.SendToGroup({search.begin(), search.end()}) > 0;
    if (!result.Sent)
        return result;
    const auto answersUntil = std::min(deadline, Clock::now() + AnswerWindow);
    std::deque<SsdpBrowser::Fetch> waiting;
    std::vector<std::future<Described>> running;

    const auto startWaiting = [&] {
        while (!waiting.empty() && running.size() < MaxRunningFetches && Clock::now() < deadline) {
            const SsdpBrowser::Fetch fetch = waiting.front();
            waiting.pop_front();
            const auto until = std::min(deadline, Clock::now() + FetchTime);
            running.push_back(std::async(std::launch::async, [fetch, until] {
                return Described{fetch, GetHttp(fetch.Responder, fetch.Target.Port, fetch.Target.Path,
                                                MaxDescriptionBytes, until)};
            }));
        }
    };
    const auto collect = [&](bool wait) {
        for (auto it = running.begin(); it != running.end();) {
            if (!wait && it->wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
                ++it;
                continue;
            }
            const Described done = it->get();
            browser.Described(done.Fetch, done.Body);
            it = running.erase(it);
        }
    };

    while (Clock::now() < deadline) {
        collect(false);
        startWaiting();
        const auto now = Clock::now();
        if (now >= answersUntil && running.empty() && waiting.empty())
            break;
        auto wake = now >= answersUntil ? deadline : answersUntil;
        if (!running.empty())
            wake = std::min(wake, now + FetchPoll);
        const auto datagram = sockets.Receive(std::min(wake, deadline));
        if (!datagram || Clock::now() >= answersUntil)
            continue;
        const std::string_view text(reinterpret_cast<const char*>(datagram->Bytes.data()), datagram->Bytes.size());
        if (auto fetch = browser.Take(text, datagram->Source, datagram->ArrivalIndex))
            waiting.push_back(std::move(*fetch));
    }
    // Each running fetch ends by the deadline it was given.
    collect(true);
    result.Names = browser.Names();
    return result;
}

}  // namespace platform::net
