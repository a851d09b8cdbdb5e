// The network neighbourhood as DNS-SD sees it: the host names behind every announced service.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/net/BrowsedName.h"
#include "platform/net/DnsMessage.h"
#include "platform/net/MdnsSockets.h"

namespace platform::net {

struct DnsSdBrowseResult {
    bool Sent = false;  // a question went out on at least one link
    std::vector<BrowsedName> Names;
};

// A one-shot browse of every interface: service types, their instances, the instances' SRV targets and the
// addresses that come with them. Blocks until the link goes quiet or the deadline passes.
DnsSdBrowseResult BrowseDnsSd(const InterfaceList& interfaces, std::chrono::steady_clock::time_point deadline);

// Where an answer came from: the responder and the link it arrived on (nullptr: no address is believed).
struct DnsSdOrigin {
    std::uint32_t Source = 0;
    const MdnsLink* Link = nullptr;
};

// What the browse has learnt and what it still has to ask, fed with the answers to our queries.
class DnsSdBrowser {
public:
    // Bounds on what one browse keeps, so a flood of answers costs bounded memory and traffic. Names and
    // instances are counted per responder, so one host's flood leaves room for the others.
    static constexpr std::size_t MaxNames = 1024;
    static constexpr std::size_t MaxResponders = 256;
    static constexpr std::size_t MaxServiceTypes = 256;
    static constexpr std::size_t MaxInstances = 16384;
    static constexpr std::size_t MaxInstancesPerResponder = 4096;

    static std::vector<DnsQuestion> FirstQuestions();

    // Takes what an answer says about the names we asked for or learnt; anything else in it is ignored.
    // Returns the questions it makes worth asking; true in learnt when it taught anything new.
    std::vector<DnsQuestion> Take(const DnsMessage& message, bool* learnt = nullptr, const DnsSdOrigin& origin = {});

    // Every responder's names (at most MaxNames each, the first in sort order), with the address that came along.
    std::vector<BrowsedName> Names() const;
    // Host names, unique and sorted ignoring case; at most MaxNames, shared between the responders.
    std::vector<std::u16string> MachineNames() const;

private:
    struct IgnoringCase {
        bool operator()(const std::u16string& a, const std::u16string& b) const;
    };
    std::set<std::string> m_types;                      // lower-cased presentation names
    std::map<std::string, bool> m_instances;            // lower-cased name -> its SRV has been seen
    std::map<std::uint32_t, std::size_t> m_instancesOf; // responder -> instances it announced
    std::map<std::uint32_t, std::map<std::u16string, BrowsedName, IgnoringCase>> m_names;
    bool AddName(BrowsedName name);
};

}  // namespace platform::net
