// SOAP-over-UDP sends every multicast message twice; responders may wait up to 500 ms before they answer, so the
// probe window is kept open that long. Metadata fetches run beside the receive loop, each bounded by the deadline.
#include "platform/net/WsdBrowse.h"

#include <deque>
#include <future>

#include "platform/net/HttpPost.h"
#include "platform/net/MdnsSockets.h"
#include "platform/net/WsdBrowser.h"

namespace platform::net {

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto RepeatAfter = std::chrono::milliseconds(100);
// A responder's longest wait (WS-Discovery's APP_MAX_DELAY) and some room for the link.
constexpr auto AnswerWindow = std::chrono::milliseconds(600);
// A neighbour on the link answers HTTP at once; one that stalls must not hold the browse.
constexpr auto FetchTime = std::chrono::milliseconds(500);
// While fetches run, the receive loop looks at them this often.
constexpr auto FetchPoll = std::chrono::milliseconds(10);

std::vector<std::uint8_t> Bytes(const std::string& text)
{
    return {text.begin(), text.end()};
}

struct Pending {
    Clock::time_point Due;
    std::string Message;
};

struct Fetched {
    WsdBrowser::Fetch Fetch;
    std::string GetId;
    std::optional<std::string> Response;
};

}  // namespace

WsdBrowseResult BrowseWsDiscovery(const InterfaceList& interfaces, Clock::time_point deadline)
{
    WsdBrowseResult result;
    MdnsSockets sockets(QueryLinks(interfaces), WsdLinkGroup());
    WsdBrowser browser(NewMessageId());
    const std::string probe = BuildProbe(browser.ProbeId());
    result.Sent = sockets.SendToGroup(Bytes(probe)) > 0;
    if (!result.Sent)
        return result;
    auto answersUntil = Clock::now() + AnswerWindow;
    std::deque<Pending> repeats{{Clock::now() + RepeatAfter, probe}};
    std::vector<std::future<Fetched>> fetches;

    const auto start = [&](const WsdBrowser::Fetch& fetch) {
        const auto until = std::min(deadline, Clock::now() + FetchTime);
        fetches.push_back(std::async(std::launch::async, [fetch, until] {
            const std::string getId = NewMessageId();
            return Fetched{fetch, getId,
                           PostSoap(fetch.Responder, fetch.Target.Port, fetch.Target.Path,
                                    BuildGet(getId, fetch.Endpoint), until)};
        }));
    };
    const auto collect = [&](bool wait) {
        // A fetch that gives no name makes room for another of its responder's, which is waited for in turn.
        while (true) {
            std::vector<WsdBrowser::Fetch> next;
            for (auto it = fetches.begin(); it != fetches.end();) {
                if (!wait && it->wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
                    ++it;
                    continue;
                }
                const Fetched done = it->get();
                for (auto& fetch : browser.Named(done.Fetch, done.Response, done.GetId))
                    next.push_back(std::move(fetch));
                it = fetches.erase(it);
            }
            if (Clock::now() < deadline)
                for (const auto& fetch : next)
                    start(fetch);
            if (!wait || fetches.empty())
                break;
        }
    };

    while (Clock::now() < deadline) {
        while (!repeats.empty() && repeats.front().Due <= Clock::now()) {
            sockets.SendToGroup(Bytes(repeats.front().Message));
            repeats.pop_front();
        }
        collect(false);
        const auto now = Clock::now();
        if (now >= answersUntil && repeats.empty() && fetches.empty())
            break;
        auto wake = std::min(deadline, answersUntil);
        if (!repeats.empty())
            wake = std::min(wake, repeats.front().Due);
        if (!fetches.empty())
            wake = std::min(wake, now + FetchPoll);
        if (wake <= now)
            wake = now + FetchPoll;
        const auto datagram = sockets.Receive(std::min(wake, deadline));
        if (!datagram)
            continue;
        const std::string_view xml(reinterpret_cast<const char*>(datagram->Bytes.data()), datagram->Bytes.size());
        auto steps = browser.Take(xml, datagram->Source, datagram->ArrivalIndex);
        for (const auto& resolve : steps.Resolves) {
            const std::string message = BuildResolve(resolve.MessageId, resolve.Endpoint);
            sockets.SendToGroup(Bytes(message));
            repeats.push_back({Clock::now() + RepeatAfter, message});
            // The resolved responder may wait as long again before it answers.
            answersUntil = std::max(answersUntil, Clock::now() + AnswerWindow);
        }
        for (const auto& fetch : steps.Fetches)
            start(fetch);
    }
    collect(true);
    result.Names = browser.Names();
    return result;
}

}  // namespace platform::net
