// ldns does the wire format both ways; this file only adapts its records to the few fields mDNS lookups need.
#include "platform/net/DnsMessage.h"

#include <ldns/ldns.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "namerules/VisibleName.h"

#include "platform/net/Bytes.h"

namespace platform::net {

namespace {

// The fixed DNS header: id, flags, then the question, answer, authority and additional counts as
// 16-bit fields at offsets 4, 6, 8 and 10, which ParseRecordByRecord reads directly.
constexpr std::size_t HeaderSize = 12;
constexpr std::size_t MaxLabel = 63;

// Deleters that let the unique_ptr aliases below hand each ldns object back to its own free
// function; RdfFree frees the rdf's data as well.
struct PktFree {
    void operator()(ldns_pkt* p) const { ldns_pkt_free(p); }
};
struct RrFree {
    void operator()(ldns_rr* r) const { ldns_rr_free(r); }
};
struct RdfFree {
    void operator()(ldns_rdf* r) const { ldns_rdf_deep_free(r); }
};
using PktPtr = std::unique_ptr<ldns_pkt, PktFree>;
using RrPtr = std::unique_ptr<ldns_rr, RrFree>;
using RdfPtr = std::unique_ptr<ldns_rdf, RdfFree>;

// ldns_rdf2str returns a malloc'd buffer, so the text is copied before the buffer is freed; a null
// rdf or a failed conversion gives an empty string.
std::string RdfText(const ldns_rdf* rdf)
{
    if (!rdf)
        return {};
    char* text = ldns_rdf2str(rdf);
    if (!text)
        return {};
    std::string result(text);
    std::free(text);
    return result;
}

std::string DnameText(const ldns_rdf* rdf)
{
    // Only a domain-name field becomes text; any other rdata type gives an empty string, which
    // callers take as no name.
    if (!rdf || ldns_rdf_get_type(rdf) != LDNS_RDF_TYPE_DNAME)
        return {};
    return RdfText(rdf);
}

DnsRecord RecordOf(const ldns_rr* rr)
{
    DnsRecord record;
    record.Owner = DnameText(ldns_rr_owner(rr));
    record.Type = static_cast<std::uint16_t>(ldns_rr_get_type(rr));
    // Indices follow each type's rdata layout: a PTR's one field is its target, an SRV's fields
    // are priority, weight, port and target, so the target is field 3. Records with too few fields
    // keep an empty Target.
    const std::size_t count = ldns_rr_rd_count(rr);
    if (record.Type == DnsTypePtr && count >= 1) {
        record.Target = DnameText(ldns_rr_rdf(rr, 0));
    } else if (record.Type == DnsTypeSrv && count >= 4) {
        record.Target = DnameText(ldns_rr_rdf(rr, 3));
    } else if (record.Type == DnsTypeA && count >= 1) {
        const ldns_rdf* rdf = ldns_rr_rdf(rr, 0);
        // The four bytes are copied as they stand in the packet, so Address stays in network
        // order; any other length leaves it 0.
        if (rdf && ldns_rdf_size(rdf) == 4)
            std::memcpy(&record.Address, ldns_rdf_data(rdf), 4);
    }
    return record;
}

void AppendList(std::vector<DnsRecord>& records, const ldns_rr_list* list)
{
    if (!list)
        return;
    for (std::size_t i = 0; i < ldns_rr_list_rr_count(list); ++i)
        if (const ldns_rr* rr = ldns_rr_list_rr(list, i))
            records.push_back(RecordOf(rr));
}

// Sections are appended answer, authority, additional, so Records keeps packet order across all
// three.
DnsMessage MessageOf(const ldns_pkt* pkt)
{
    DnsMessage message;
    message.Id = ldns_pkt_id(pkt);
    message.IsResponse = ldns_pkt_qr(pkt);
    if (const ldns_rr_list* questions = ldns_pkt_question(pkt))
        for (std::size_t i = 0; i < ldns_rr_list_rr_count(questions); ++i) {
            const ldns_rr* q = ldns_rr_list_rr(questions, i);
            message.Questions.push_back({DnameText(ldns_rr_owner(q)), static_cast<std::uint16_t>(ldns_rr_get_type(q))});
        }
    AppendList(message.Records, ldns_pkt_answer(pkt));
    AppendList(message.Records, ldns_pkt_authority(pkt));
    AppendList(message.Records, ldns_pkt_additional(pkt));
    return message;
}

// Steps over the owner name at pos; false when it cannot be read.
bool SkipName(const std::uint8_t* data, std::size_t size, std::size_t& pos, std::string* text = nullptr)
{
    ldns_rdf* raw = nullptr;
    // ldns_wire2dname follows compression pointers and moves pos past the name as written in the
    // datagram; it refuses a name it cannot read, one over 255 bytes once expanded included.
    if (ldns_wire2dname(&raw, data, size, &pos) != LDNS_STATUS_OK)
        return false;
    RdfPtr name(raw);
    if (text)
        *text = RdfText(name.get());
    return true;
}

// Steps over a name by its structure alone, whatever its length once its pointers are followed: labels up to the root
// label or a compression pointer. False when it runs past the datagram or meets a reserved label type.
bool StepOverName(const std::uint8_t* data, std::size_t size, std::size_t& pos)
{
    // Example: at offset 12 the bytes 03 w w w 00 give a 3-byte label, then the root label at 16,
    // so pos becomes 17; C0 0C ends the name after two bytes without following the pointer. Top
    // bits 01 or 10 are the reserved types.
    for (std::size_t at = pos; at < size;) {
        const std::uint8_t length = data[at];
        if (length == 0) {
            pos = at + 1;
            return true;
        }
        if ((length & 0xC0) == 0xC0) {
            if (size - at < 2)
                return false;
            pos = at + 2;
            return true;
        }
        if (length & 0xC0)
            return false;
        at += 1 + std::size_t{length};
    }
    return false;
}

// ldns refuses a whole packet over one record it cannot decode; responders do send such records (broken NSEC),
// so split the sections by each record's length and let ldns decode the records one at a time.
std::optional<DnsMessage> ParseRecordByRecord(const std::uint8_t* data, std::size_t size)
{
    DnsMessage message;
    // The caller has checked that size is at least HeaderSize, so the id, the QR bit and the four
    // counts are in range.
    message.Id = Read16(data);
    message.IsResponse = (data[2] & 0x80) != 0;
    std::size_t pos = HeaderSize;
    const std::uint16_t questions = Read16(data + 4);
    for (std::uint16_t i = 0; i < questions; ++i) {
        DnsQuestion question;
        // A question is its name and then type and class, 4 bytes; the class is not kept. An
        // unreadable question fails the whole datagram, as nothing after it can be located.
        if (!SkipName(data, size, pos, &question.Name) || pos > size || size - pos < 4)
            return std::nullopt;
        question.Type = Read16(data + pos);
        pos += 4;
        message.Questions.push_back(question);
    }
    const struct {
        std::size_t countAt;
        ldns_pkt_section section;
    } sections[] = {{6, LDNS_SECTION_ANSWER}, {8, LDNS_SECTION_AUTHORITY}, {10, LDNS_SECTION_ADDITIONAL}};
    for (const auto& section : sections) {
        const std::uint16_t count = Read16(data + section.countAt);
        for (std::uint16_t i = 0; i < count; ++i) {
            // The owner is only stepped over here: one that ldns cannot read (longer than 255 bytes once expanded)
            // costs only its own record, which ldns refuses below.
            const std::size_t start = pos;
            // After the owner come 10 fixed bytes: type, class, TTL, then the rdata length at
            // offset 8.
            if (!StepOverName(data, size, pos) || pos > size || size - pos < 10)
                return message;  // a truncated tail: what came before still counts
            // Example: fixed part at pos 40 with rdata length 4 gives end 54.
            const std::size_t end = pos + 10 + Read16(data + pos + 8);
            if (end > size)
                return message;
            ldns_rr* raw = nullptr;
            std::size_t at = start;
            // ldns reads the record again from its start, owner included; it counts only when ldns
            // consumed exactly the bytes up to end.
            const ldns_status status = ldns_wire2rr(&raw, data, size, &at, section.section);
            RrPtr rr(raw);
            if (status == LDNS_STATUS_OK && rr && at == end)
                message.Records.push_back(RecordOf(rr.get()));
            // Moving on by the declared length rather than by what ldns consumed keeps the next
            // record's start right even when this one was refused.
            pos = end;
        }
    }
    return message;
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Callers check for three digits first; "032" gives 32, and the result can reach 999, so
// NameLabels compares it with 255 before use.
int DecimalByte(std::string_view digits)
{
    return (digits[0] - '0') * 100 + (digits[1] - '0') * 10 + (digits[2] - '0');
}

// ASCII only: std::isalnum follows the process locale, which Qt sets from the environment, and takes bytes of
// accented letters for letters in 8-bit locales.
bool IsAsciiLetterOrDigit(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// Every byte but an ASCII letter, digit, hyphen or underscore goes as \DDD; ldns reads it back and spells the name its
// own way.
std::string EscapeLabel(std::string_view label)
{
    // Example: "My Host" becomes "My\032Host", and a dot inside a label becomes \046 so ldns does
    // not take it for a separator; escaped holds the backslash, three digits and the terminator.
    std::string out;
    for (unsigned char c : label) {
        if (IsAsciiLetterOrDigit(c) || c == '-' || c == '_') {
            out += static_cast<char>(c);
        } else {
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\%03u", c);
            out += escaped;
        }
    }
    return out;
}

// Drops one trailing dot and splits at every dot; the views point into text. "a..b" yields an
// empty middle label and "" one empty label, both refused by PresentationName.
std::vector<std::string_view> SplitTyped(std::string_view text)
{
    std::vector<std::string_view> labels;
    if (!text.empty() && text.back() == '.')
        text.remove_suffix(1);
    std::size_t start = 0;
    while (true) {
        const std::size_t dot = text.find('.', start);
        labels.push_back(text.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
        if (dot == std::string_view::npos)
            break;
        start = dot + 1;
    }
    return labels;
}

}  // namespace

std::vector<std::uint8_t> BuildQuery(std::uint16_t id, const std::vector<DnsQuestion>& questions)
{
    PktPtr pkt(ldns_pkt_new());
    if (!pkt)
        return {};
    ldns_pkt_set_id(pkt.get(), id);
    for (const auto& question : questions) {
        RdfPtr owner(ldns_dname_new_frm_str(question.Name.c_str()));
        RrPtr rr(ldns_rr_new());
        if (!owner || !rr)
            return {};
        // Ownership of the owner passes to rr here and of rr to the packet once pushed, hence the
        // two releases; on any earlier return the unique_ptrs free what is still held.
        ldns_rr_set_owner(rr.get(), owner.release());
        ldns_rr_set_type(rr.get(), static_cast<ldns_rr_type>(question.Type));
        ldns_rr_set_class(rr.get(), LDNS_RR_CLASS_IN);
        ldns_rr_set_question(rr.get(), true);
        if (!ldns_pkt_push_rr(pkt.get(), LDNS_SECTION_QUESTION, rr.get()))
            return {};
        rr.release();
    }
    std::uint8_t* wire = nullptr;
    std::size_t size = 0;
    // ldns_pkt2wire allocates the wire buffer with malloc, so it is copied into the vector and
    // then freed.
    if (ldns_pkt2wire(&wire, pkt.get(), &size) != LDNS_STATUS_OK || !wire)
        return {};
    std::vector<std::uint8_t> bytes(wire, wire + size);
    std::free(wire);
    return bytes;
}

std::optional<DnsMessage> ParseMessage(const std::uint8_t* data, std::size_t size)
{
    if (!data || size < HeaderSize)
        return std::nullopt;
    ldns_pkt* raw = nullptr;
    // The whole packet is tried first; when ldns refuses it, whatever it returned is freed and the
    // datagram is read again record by record.
    if (ldns_wire2pkt(&raw, data, size) == LDNS_STATUS_OK) {
        PktPtr pkt(raw);
        return MessageOf(pkt.get());
    }
    ldns_pkt_free(raw);
    return ParseRecordByRecord(data, size);
}

bool SameName(std::string_view a, std::string_view b)
{
    return EqualsIgnoringAsciiCase(a, b);
}

std::vector<std::string> NameLabels(std::string_view presentation)
{
    std::vector<std::string> labels;
    std::string label;
    // Example: "My\032Host.local." gives {"My Host", "local"}. Empty labels are skipped, so the
    // root and doubled dots add nothing; "\256" is over 255 and falls to the next branch, giving
    // the characters 256.
    for (std::size_t i = 0; i < presentation.size(); ++i) {
        const char c = presentation[i];
        if (c == '.') {
            if (!label.empty())
                labels.push_back(label);
            label.clear();
        } else if (c == '\\' && i + 3 < presentation.size() && IsDigit(presentation[i + 1]) &&
                   IsDigit(presentation[i + 2]) && IsDigit(presentation[i + 3]) &&
                   DecimalByte(presentation.substr(i + 1, 3)) <= 255) {
            label += static_cast<char>(DecimalByte(presentation.substr(i + 1, 3)));
            i += 3;
        } else if (c == '\\' && i + 1 < presentation.size()) {
            label += presentation[++i];
        } else {
            label += c;
        }
    }
    if (!label.empty())
        labels.push_back(label);
    return labels;
}

std::optional<std::string> PresentationName(std::string_view text)
{
    if (text.empty() || text == ".")
        return std::nullopt;
    std::string escaped;
    for (std::string_view label : SplitTyped(text)) {
        if (label.empty() || label.size() > MaxLabel)
            return std::nullopt;
        escaped += EscapeLabel(label);
        escaped += '.';
    }
    // ldns checks the 255-byte limit and gives the canonical spelling of the name.
    RdfPtr name(ldns_dname_new_frm_str(escaped.c_str()));
    if (!name)
        return std::nullopt;
    // The text comes back from ldns rather than from escaped, so the result is in the presentation
    // form that SameName and NameLabels expect.
    std::string canonical = RdfText(name.get());
    if (canonical.empty())
        return std::nullopt;
    return canonical;
}

std::optional<std::string> LocalName(std::string_view text)
{
    const auto labels = SplitTyped(text);
    // Example: "printer" becomes "printer.local." and "Box.LOCAL." is kept as typed; "local" alone
    // has one label, so it becomes "local.local.".
    if (!labels.empty() && EqualsIgnoringAsciiCase(labels.back(), "local") && labels.size() > 1)
        return PresentationName(text);
    std::string withDomain(text);
    if (!withDomain.empty() && withDomain.back() == '.')
        withDomain.pop_back();
    return PresentationName(withDomain + ".local");
}

std::string ReverseLookupName(std::uint32_t address)
{
    const auto* b = reinterpret_cast<const std::uint8_t*>(&address);
    return std::to_string(b[3]) + "." + std::to_string(b[2]) + "." + std::to_string(b[1]) + "." +
           std::to_string(b[0]) + ".in-addr.arpa.";
}

std::string HostNameOf(std::string_view presentation)
{
    auto labels = NameLabels(presentation);
    // The final "local" goes only when another label is left, so "local." alone stays "local"; the
    // labels are raw bytes with escapes undone.
    if (labels.size() > 1 && EqualsIgnoringAsciiCase(labels.back(), "local"))
        labels.pop_back();
    std::string joined;
    for (std::size_t i = 0; i < labels.size(); ++i) {
        if (i)
            joined += '.';
        joined += labels[i];
    }
    return namerules::VisibleName(joined);
}

}  // namespace platform::net
