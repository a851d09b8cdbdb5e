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
#include "platform/net/NameConfirm.h"

namespace platform::net {

struct DnsSdBrowseResult {
    bool Sent = false;  // a question went out on at least one link
    std::vector<BrowsedName> Names;
    std::vector<HeardResponder> Responders;  // every responder the browse kept, names or not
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
    // Bounds on what one browse keeps, so a flood of answers costs bounded memory and traffic. Names, service
    // types, instances and the questions their answers make us ask are counted per responder, so one host's
    // flood leaves room for the others.
    static constexpr std::size_t MaxNames = 1024;
    // Shared out by /24, whatever the link's size: a responder new to a full browse takes the place of a responder
    // of the /24 that has most, when that has more than the newcomer's /24 would, so every /24 gets a place before
    // any gets a second and senders spread over a large subnet cannot keep out the hosts of any one /24. Within a
    // /24 a newcomer whose answer teaches more than another's have (types over nothing, a host over types, its
    // address on the link over none) takes the place of that one, so a host heard late, after a crowd of its own
    // /24 that answered with nothing or only announced types, still gets one. The one to go is the one that has
    // taught least, the latest of those.
    static constexpr std::size_t MaxResponders = 256;
    static constexpr std::size_t MaxServiceTypes = 256;
    static constexpr std::size_t MaxTypesPerResponder = 32;
    static constexpr std::size_t MaxInstances = 16384;
    static constexpr std::size_t MaxInstancesPerResponder = 4096;
    // A desktop announces a handful of services and puts their SRV records beside the PTRs; a printer or a NAS
    // a dozen or two.
    static constexpr std::size_t MaxQuestionsPerResponder = 64;

    static std::vector<DnsQuestion> FirstQuestions();

    // Takes what an answer says about the names we asked for or learnt; anything else in it is ignored.
    // Returns the questions it makes worth asking; true in learnt when it taught anything new.
    std::vector<DnsQuestion> Take(const DnsMessage& message, bool* learnt = nullptr, const DnsSdOrigin& origin = {});

    // The questions to put once more, each to the responder that left it open: the service types it announced but
    // gave no instance of, and the instances it announced without their SRV record. Its answers were lost or cut
    // (a flood on the link, a full receive buffer, an answer truncated at 512 bytes). Each is handed out once.
    struct Reask {
        std::uint32_t Responder = 0;
        DnsQuestion Question;
    };
    std::vector<Reask> AskAgain();

    // Every responder's names (at most MaxNames each, the first in sort order), with the address that came along.
    std::vector<BrowsedName> Names() const;
    // The responders kept, each with the interface it was first heard on.
    std::vector<HeardResponder> Responders() const;
    // The names of Names() alone, in its order.
    std::vector<std::u16string> MachineNames() const;

private:
    struct IgnoringCase {
        bool operator()(const std::u16string& a, const std::u16string& b) const;
    };
    struct Instance {
        std::string Name;  // as announced
        std::uint32_t Responder = 0;
        bool SrvSeen = false;
        bool Reasked = false;
    };
    struct Responder {
        std::map<std::string, std::string> Types;  // lower-cased -> as announced
        std::set<std::string> TypesAnswered;       // lower-cased types it gave an instance of
        std::set<std::string> TypesReasked;
        std::size_t Instances = 0;
        std::size_t Questions = 0;
        unsigned Interface = 0;
        std::size_t Order = 0;  // when it was first heard
        int Taught = 0;         // the most any of its answers was Worth
    };
    std::set<std::string> m_types;                  // lower-cased presentation names, whoever announced them
    std::map<std::string, Instance> m_instances;    // lower-cased name -> what we know of it
    std::map<std::uint32_t, Responder> m_responders;
    std::map<std::uint32_t, std::map<std::u16string, BrowsedName, IgnoringCase>> m_names;
    std::size_t m_heard = 0;
    // What an answer teaches at most, for the choice of whom to keep: nothing at all (an empty answer, which anyone
    // can send from any source), types or instances, a host name, a host name with an address on the link.
    static int Worth(const DnsMessage& message, const DnsSdOrigin& origin);
    // Room for a responder not kept yet whose answer is worth taught; false when its /24 already has its share of
    // a full browse and nobody there has taught less.
    bool MakeRoomFor(std::uint32_t responder, int taught);
    bool AddName(BrowsedName name);
    // True, and the question counted, while responder may still make us ask.
    bool MayAsk(std::uint32_t responder);
};

}  // namespace platform::net
