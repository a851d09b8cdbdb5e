// Every decision here is on the datagram alone, so a table of datagrams tests it without sockets.
#include "platform/net/ConfirmRound.h"

#include <algorithm>

namespace platform::net {

// Only ASCII letters use up bits, so with bits 0b101 the name ab-c becomes Ab-C: the dash is
// skipped and c takes the third bit; from the 65th letter on, the bits repeat from the lowest.
std::string MixedCase(std::string_view name, std::uint64_t bits)
{
    std::string mixed(name);
    std::size_t letter = 0;
    for (char& c : mixed) {
        const bool lower = c >= 'a' && c <= 'z';
        const bool upper = c >= 'A' && c <= 'Z';
        if (!lower && !upper)
            continue;
        const bool toUpper = ((bits >> (letter++ % 64)) & 1u) != 0;
        if (toUpper && lower)
            c = static_cast<char>(c - 'a' + 'A');
        else if (!toUpper && upper)
            c = static_cast<char>(c - 'A' + 'a');
    }
    return mixed;
}

// m_sent and m_states run parallel to m_questions, one entry per question index; every question
// starts Unasked with an empty SentQuestion until Sent records it.
ConfirmRound::ConfirmRound(std::vector<ConfirmQuestion> questions, std::vector<MdnsLink> links)
    : m_questions(std::move(questions)),
      m_links(std::move(links)),
      m_sent(m_questions.size()),
      m_states(m_questions.size(), State::Unasked)
{
}

bool ConfirmRound::IdTaken(std::uint16_t port, std::uint16_t id) const
{
    // Answered and voided questions still hold their ids, so an id is never reused on a port
    // within the round.
    for (std::size_t i = 0; i < m_questions.size(); ++i)
        if (m_states[i] != State::Unasked && m_sent[i].Port == port && m_sent[i].Id == id)
            return true;
    return false;
}

void ConfirmRound::Sent(std::size_t question, SentQuestion sent)
{
    // An index out of range or a question already sent is ignored, so the id, port and case
    // recorded first stay the ones every answer is checked against.
    if (question >= m_questions.size() || m_states[question] != State::Unasked)
        return;
    m_sent[question] = std::move(sent);
    m_states[question] = State::Open;
}

namespace {

// The question as the answer repeats it: the one question, its name byte for byte as asked, the type asked.
bool RepeatsQuestion(const DnsMessage& message, const SentQuestion& sent, std::uint16_t type)
{
    return message.Questions.size() == 1 && message.Questions[0].Name == sent.Asked &&
           message.Questions[0].Type == type;
}

}  // namespace

ConfirmRound::Outcome ConfirmRound::Take(const MdnsDatagram& datagram)
{
    Outcome outcome;
    std::vector<std::size_t> mine;  // the questions sent from the port it came to
    // Every question sent from the datagram's port, whatever its state now; the source address is
    // compared only with the responder of the first of them.
    for (std::size_t i = 0; i < m_questions.size(); ++i)
        if (m_states[i] != State::Unasked && m_sent[i].Port == datagram.LocalPort)
            mine.push_back(i);
    if (mine.empty() || datagram.Source != m_questions[mine.front()].Responder)
        return outcome;
    const auto message = ParseMessage(datagram.Bytes.data(), datagram.Bytes.size());
    if (!message || !message->IsResponse)
        return outcome;
    const auto voidOpen = [&](std::size_t i) {
        if (m_states[i] == State::Open)
            m_states[i] = State::Void;
    };
    // A wrong source port, or an id that none of the port's questions holds, voids every
    // still-open question of the port at once.
    const bool idHeld = std::any_of(mine.begin(), mine.end(), [&](std::size_t i) { return m_sent[i].Id == message->Id; });
    if (datagram.SourcePort != MdnsPort || !idHeld) {
        std::for_each(mine.begin(), mine.end(), voidOpen);
        return outcome;
    }
    for (const std::size_t i : mine) {
        // Questions with another id, or already answered or voided, are left as they are; a
        // response that AcceptAnswer refuses leaves its question open.
        if (m_sent[i].Id != message->Id || m_states[i] != State::Open)
            continue;
        if (!RepeatsQuestion(*message, m_sent[i], m_questions[i].Type)) {
            voidOpen(i);
            continue;
        }
        if (auto confirmation = AcceptAnswer(datagram, *message, m_links, m_questions[i], i)) {
            m_states[i] = State::Answered;
            m_confirmations.push_back(std::move(*confirmation));
            outcome.Confirmed = true;
            for (const std::size_t next : FollowUps(m_questions, i))
                outcome.AskNext.push_back(next);
        }
    }
    return outcome;
}

std::size_t ConfirmRound::Open() const
{
    return static_cast<std::size_t>(std::count(m_states.begin(), m_states.end(), State::Open));
}

bool ConfirmRound::IsOpen(std::size_t question) const
{
    return question < m_states.size() && m_states[question] == State::Open;
}

bool ConfirmRound::Voided(std::size_t question) const
{
    return question < m_states.size() && m_states[question] == State::Void;
}

}  // namespace platform::net
