// The network neighbourhood as DNS-SD sees it: the host names behind every announced service.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/ServerBuffer.h"
#include "platform/net/DnsMessage.h"
#include "platform/net/InterfaceInfo.h"

namespace platform::net {

// A one-shot browse of every interface: service types, their instances, the instances' SRV targets.
// Blocks for at most budgetMs.
std::unique_ptr<ServerBuffer> BrowseNeighbourhood(const InterfaceList& interfaces, int budgetMs);

// What the browse has learnt and what it still has to ask, fed with the answers to our queries.
class DnsSdBrowser {
public:
    // Bounds on what one browse keeps, so a flood of answers costs bounded memory and traffic.
    static constexpr std::size_t MaxNames = 1024;
    static constexpr std::size_t MaxServiceTypes = 256;
    static constexpr std::size_t MaxInstances = 4096;

    static std::vector<DnsQuestion> FirstQuestions();

    // Takes what an answer says about the names we asked for or learnt; anything else in it is ignored.
    // Returns the questions it makes worth asking; true in learnt when it taught anything new.
    std::vector<DnsQuestion> Take(const DnsMessage& message, bool* learnt = nullptr);

    // Host names, unique and sorted ignoring case; the first MaxNames of them in that order.
    std::vector<std::u16string> MachineNames() const;

private:
    struct IgnoringCase {
        bool operator()(const std::u16string& a, const std::u16string& b) const;
    };
    std::set<std::string> m_types;                      // lower-cased presentation names
    std::map<std::string, bool> m_instances;            // lower-cased name -> its SRV has been seen
    std::set<std::u16string, IgnoringCase> m_names;
    bool AddName(const std::u16string& name);
};

}  // namespace platform::net
