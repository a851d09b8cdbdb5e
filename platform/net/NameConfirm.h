// What each responder of a browse says of itself when asked directly: the names it confirms and their addresses.
// A question sent to a host's own address is not seen by a sender elsewhere on a switched LAN, so its answer, which
// must come from that address to the port it was asked from and repeat the question's random id and letter case
// (ConfirmRound), cannot be written by anyone but the host.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/net/BrowsedName.h"
#include "platform/net/DnsMessage.h"
#include "platform/net/GroupLinks.h"

namespace platform::net {

// A responder heard by the browse and the interface it was heard on.
struct HeardResponder {
    std::uint32_t Address = 0;  // network order
    unsigned Interface = 0;
};

// One question put to one responder's own address.
struct ConfirmQuestion {
    std::uint32_t Responder = 0;
    unsigned Interface = 0;
    std::string Asked;            // presentation form
    std::uint16_t Type = DnsTypeA;  // A for a browsed name, PTR of the responder's reverse name for its own name
};

// What a responder confirmed: the address of a name it was asked for, or its own host name (presentation form).
struct Confirmation {
    std::size_t Question = 0;  // index into the questions asked
    std::uint32_t Address = 0;
    std::string HostName;
};

// Names asked per responder besides its own host name: what a real host announces under its own address; a
// forger's names in its place go unasked, and so unconfirmed.
constexpr std::size_t MaxConfirmAsksPerResponder = 4;

// The link a browsed name or a responder is asked on: the interface it was heard on, else the one whose subnet
// holds the responder; nullptr when none of links serves it.
const MdnsLink* QuestionLink(const std::vector<MdnsLink>& links, unsigned interfaceIndex, std::uint32_t responder);

// The questions for a browse's names: every responder's reverse name (its own host name), then the SRV targets of
// its DNS-SD names, at most MaxConfirmAsksPerResponder each, in the names' order.
std::vector<ConfirmQuestion> ConfirmQuestions(const std::vector<BrowsedName>& names,
                                              const std::vector<HeardResponder>& responders);

// The questions asked first: every responder's own name and the first of its names. Its other questions follow
// only once it has answered one (FollowUps), so the questions to forged addresses, which wait in the kernel for a
// link-layer answer that never comes, stay few.
std::vector<std::size_t> FirstQuestions(const std::vector<ConfirmQuestion>& questions);
// The questions to ask once question number answered has been answered: the same responder's other address
// questions (those FirstQuestions leaves out).
std::vector<std::size_t> FollowUps(const std::vector<ConfirmQuestion>& questions, std::size_t answered);

// The confirmation an answer carries for question (number index): only a response that arrived on the question's
// link from the asked responder's own address and mDNS port, with an A record for the name asked that is a usable
// neighbour on that link, or a PTR record for the reverse name asked; nullopt otherwise.
std::optional<Confirmation> AcceptAnswer(const MdnsDatagram& datagram, const DnsMessage& message,
                                         const std::vector<MdnsLink>& links, const ConfirmQuestion& question,
                                         std::size_t index);

// The names with what their responders confirmed: a confirmed name carries the confirmed address, and the one its
// responder gave as its own host name is marked Own; a responder's own host name that the browse did not list joins
// the names. A responder that confirmed anything keeps only what
// it confirmed (what others wrote with its source is dropped); every name left without an address is dropped, as
// nobody could reach it.
std::vector<BrowsedName> ApplyConfirmations(std::vector<BrowsedName> names, const std::vector<ConfirmQuestion>& questions,
                                            const std::vector<Confirmation>& confirmations);

// Asks every question at once, each responder from a socket of its own (HostSockets), each question with a random id
// and letter case (ConfirmRound), and collects the answers until all are in, the link has gone quiet or the deadline
// passes; then ApplyConfirmations.
std::vector<BrowsedName> ConfirmNames(const InterfaceList& interfaces, std::vector<BrowsedName> names,
                                      const std::vector<HeardResponder>& responders,
                                      std::chrono::steady_clock::time_point deadline);

}  // namespace platform::net
