// The questions put to responders' own addresses while their answers come in: which answer confirms which question,
// and which datagrams show that someone is guessing at them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/net/GroupLinks.h"
#include "platform/net/NameConfirm.h"

namespace platform::net {

// How one question went out: a forger that has not seen it must match all three.
struct SentQuestion {
    std::uint16_t Id = 0;
    std::uint16_t Port = 0;  // ours, host order: the socket it went out from
    std::string Asked;       // the name in the letter case it went out in
};

// name with each ASCII letter in the case the next bit of bits says (1: upper), the bits used in turn from the lowest
// and again from the first once all are used. Responders repeat the question as asked (RFC 6762 section 6.7; avahi
// keeps its letters' case), so the case is one more thing an answer must repeat that nobody can read off the name.
std::string MixedCase(std::string_view name, std::uint64_t bits);

class ConfirmRound {
public:
    ConfirmRound(std::vector<ConfirmQuestion> questions, std::vector<MdnsLink> links);

    const std::vector<ConfirmQuestion>& Questions() const { return m_questions; }
    const std::vector<MdnsLink>& Links() const { return m_links; }

    // True when id is held by a question already sent from port: each question of a socket needs an id of its own.
    bool IdTaken(std::uint16_t port, std::uint16_t id) const;
    // Question number question has gone out as sent; it waits for its answer from then on.
    void Sent(std::size_t question, SentQuestion sent);

    struct Outcome {
        bool Confirmed = false;            // an open question was confirmed
        std::vector<std::size_t> AskNext;  // the questions its answer makes worth asking (FollowUps)
    };
    // One datagram one of our sockets received. It confirms an open question only when it is a response that
    // came to that question's port from the asked responder's mDNS port, carries the question's id, repeats the
    // question as it was asked and carries what AcceptAnswer wants. From the asked responder's address, a response
    // to that port with an id none of its questions holds, or from another port of the responder, voids every open
    // question of the port; one that repeats another name or case voids its own question. A responder never sends
    // either: they are guesses at the questions, and a question guessed at stays unconfirmed however the guessing
    // ends. What others send to the port, or the responder to another responder's port, is left aside: anyone may
    // write that, and counting it would let every responder void every other's questions with its own port.
    Outcome Take(const MdnsDatagram& datagram);

    // The questions sent and neither answered nor voided.
    std::size_t Open() const;
    bool IsOpen(std::size_t question) const;
    bool Voided(std::size_t question) const;
    const std::vector<Confirmation>& Confirmations() const { return m_confirmations; }

private:
    enum class State { Unasked, Open, Answered, Void };
    std::vector<ConfirmQuestion> m_questions;
    std::vector<MdnsLink> m_links;
    std::vector<SentQuestion> m_sent;
    std::vector<State> m_states;
    std::vector<Confirmation> m_confirmations;
};

}  // namespace platform::net
