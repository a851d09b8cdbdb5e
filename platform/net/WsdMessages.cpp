// Envelopes are built from fixed text around escaped values; answers are read through the bounded SOAP tree.
#include "platform/net/WsdMessages.h"

#include <QStringList>
#include <QUuid>

#include "platform/net/InetAddr.h"
#include "platform/net/UrlPort.h"
#include "platform/net/SoapXml.h"

namespace platform::net {

namespace {

// Elements are matched by these namespace URIs and local names rather than by prefix, so an answer
// may bind any prefixes it likes; Envelope spells the same URIs in its own text.
const QString Soap = QStringLiteral("http://www.w3.org/2003/05/soap-envelope");
const QString Wsa = QStringLiteral("http://schemas.xmlsoap.org/ws/2004/08/addressing");
const QString Wsd = QStringLiteral("http://schemas.xmlsoap.org/ws/2005/04/discovery");
const QString Wsx = QStringLiteral("http://schemas.xmlsoap.org/ws/2004/09/mex");
const QString Wsdp = QStringLiteral("http://schemas.xmlsoap.org/ws/2006/02/devprof");
const QString Pub = QStringLiteral("http://schemas.microsoft.com/windows/pub/2005/07");
const std::string DiscoveryTo = "urn:schemas-xmlsoap-org:ws:2005:04:discovery";
const std::string Anonymous = "http://schemas.xmlsoap.org/ws/2004/08/addressing/role/anonymous";

// toHtmlEscaped turns &, <, > and " into entities, so a value such as "a<b" becomes "a&lt;b" and
// cannot close an element or add markup; Envelope escapes only to and messageId, so its other
// parts must come already escaped or be fixed text.
std::string Escaped(const std::string& text)
{
    return QString::fromUtf8(text).toHtmlEscaped().toStdString();
}

// The prefixes declared on the root are the ones the fixed bodies and headers built below use
// (wsd:, wsa:, pub:), so those pieces need no declarations of their own.
std::string Envelope(const std::string& to, const std::string& action, const std::string& messageId,
                     const std::string& extraHeader, const std::string& body)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
           "<soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\" "
           "xmlns:wsa=\"http://schemas.xmlsoap.org/ws/2004/08/addressing\" "
           "xmlns:wsd=\"http://schemas.xmlsoap.org/ws/2005/04/discovery\" "
           "xmlns:wsdp=\"http://schemas.xmlsoap.org/ws/2006/02/devprof\" "
           "xmlns:pub=\"http://schemas.microsoft.com/windows/pub/2005/07\">"
           "<soap:Header><wsa:To>" + Escaped(to) + "</wsa:To><wsa:Action>" + action + "</wsa:Action>"
           "<wsa:MessageID>" + Escaped(messageId) + "</wsa:MessageID>" + extraHeader + "</soap:Header>"
           "<soap:Body>" + body + "</soap:Body></soap:Envelope>";
}

// The whole envelope of an answer: one with an action, a RelatesTo and a body; nullopt otherwise.
std::optional<XmlElement> Answer(std::string_view xml, QString& action, std::string& relatesTo)
{
    // The checks run cheapest-first on the parsed tree: the root must be soap:Envelope, the Header
    // must hold both wsa:Action and wsa:RelatesTo, and a Body must exist, or nothing is returned.
    auto root = ParseSoap(xml);
    if (!root || root->Namespace != Soap || root->Name != QLatin1String("Envelope"))
        return std::nullopt;
    const XmlElement* header = root->Child(Soap, QStringLiteral("Header"));
    if (!header)
        return std::nullopt;
    const XmlElement* actionElement = header->Child(Wsa, QStringLiteral("Action"));
    const XmlElement* related = header->Child(Wsa, QStringLiteral("RelatesTo"));
    if (!actionElement || !related)
        return std::nullopt;
    action = actionElement->Text.trimmed();
    relatesTo = related->Text.trimmed().toStdString();
    // A RelatesTo that is empty after trimming is refused here, so a caller comparing it with a
    // message id it sent never sees an empty one.
    if (relatesTo.empty())
        return std::nullopt;
    if (!root->Child(Soap, QStringLiteral("Body")))
        return std::nullopt;
    return root;
}

}  // namespace

std::string NewMessageId()
{
    // WithoutBraces gives the 36-character text form, so every id reads "urn:uuid:" followed by
    // it.
    return QUuid::createUuid().toString(QUuid::WithoutBraces).prepend(QStringLiteral("urn:uuid:")).toStdString();
}

std::string BuildProbe(const std::string& messageId)
{
    // Debian's wsdd answers only a Probe whose types are exactly "wsdp:Device", while Windows answers that
    // one as well; which of the devices are computers is read from the matches' own types.
    return Envelope(DiscoveryTo, "http://schemas.xmlsoap.org/ws/2005/04/discovery/Probe", messageId, {},
                    "<wsd:Probe><wsd:Types>wsdp:Device</wsd:Types></wsd:Probe>");
}

std::string BuildResolve(const std::string& messageId, const std::string& endpoint)
{
    return Envelope(DiscoveryTo, "http://schemas.xmlsoap.org/ws/2005/04/discovery/Resolve", messageId, {},
                    "<wsd:Resolve><wsa:EndpointReference><wsa:Address>" + Escaped(endpoint) +
                        "</wsa:Address></wsa:EndpointReference></wsd:Resolve>");
}

std::string BuildGet(const std::string& messageId, const std::string& endpoint)
{
    // The endpoint becomes wsa:To and is escaped by Envelope; the anonymous ReplyTo asks for the
    // answer on the same HTTP exchange, and From carries a fresh id on each call.
    return Envelope(endpoint, "http://schemas.xmlsoap.org/ws/2004/09/transfer/Get", messageId,
                    "<wsa:ReplyTo><wsa:Address>" + Anonymous + "</wsa:Address></wsa:ReplyTo>"
                    "<wsa:From><wsa:Address>" + Escaped(NewMessageId()) + "</wsa:Address></wsa:From>",
                    {});
}

std::optional<WsdMatches> ParseMatches(std::string_view xml)
{
    WsdMatches answer;
    QString action;
    const auto root = Answer(xml, action, answer.RelatesTo);
    if (!root)
        return std::nullopt;
    // The action decides which list and item names are read below; anything but ProbeMatches or
    // ResolveMatches is refused.
    answer.Resolve = action == Wsd + QStringLiteral("/ResolveMatches");
    if (!answer.Resolve && action != Wsd + QStringLiteral("/ProbeMatches"))
        return std::nullopt;
    const QString list = answer.Resolve ? QStringLiteral("ResolveMatches") : QStringLiteral("ProbeMatches");
    const QString item = answer.Resolve ? QStringLiteral("ResolveMatch") : QStringLiteral("ProbeMatch");
    // Find walks the path Body, then the list element; a missing step gives null and the message
    // is refused.
    const XmlElement* matches = root->Find({{Soap, QStringLiteral("Body")}, {Wsd, list}});
    if (!matches)
        return std::nullopt;
    auto& found = answer.Matches;
    // Only direct children named as the expected item are read; other children are skipped, not
    // refused.
    for (const auto& match : matches->Children) {
        if (match.Namespace != Wsd || match.Name != item)
            continue;
        WsdMatch one;
        if (const auto* address = match.Find({{Wsa, QStringLiteral("EndpointReference")},
                                              {Wsa, QStringLiteral("Address")}}))
            one.Endpoint = address->Text.trimmed().toStdString();
        // Each type is compared in "{namespace}local" form, so one match with types "wsdp:Device
        // pub:Computer" sets Computer whatever prefix pub is bound to.
        if (const auto* types = match.Child(Wsd, QStringLiteral("Types")))
            for (const auto& type : types->QualifiedNames())
                one.Computer = one.Computer || type == u'{' + Pub + QStringLiteral("}Computer");
        if (const auto* xaddrs = match.Child(Wsd, QStringLiteral("XAddrs")))
            for (const auto& xaddr : xaddrs->Text.simplified().split(u' ', Qt::SkipEmptyParts))
                one.XAddrs.push_back(xaddr.toStdString());
        // A match without an endpoint address is dropped; one without XAddrs is kept, as its
        // addresses can still be resolved.
        if (!one.Endpoint.empty())
            found.push_back(std::move(one));
    }
    return answer;
}

std::optional<std::string> ParseComputer(std::string_view xml, std::string_view relatesTo)
{
    std::string related;
    QString action;
    const auto root = Answer(xml, action, related);
    // The answer must relate to exactly the Get id the caller passes, so an answer to some other
    // message names nothing.
    if (!root || related != relatesTo ||
        action != QLatin1String("http://schemas.xmlsoap.org/ws/2004/09/transfer/GetResponse"))
        return std::nullopt;
    const XmlElement* metadata = root->Find({{Soap, QStringLiteral("Body")}, {Wsx, QStringLiteral("Metadata")}});
    if (!metadata)
        return std::nullopt;
    // Sections and Host elements are searched in document order; the first pub:Computer found
    // wins, its text untrimmed.
    for (const auto& section : metadata->Children) {
        if (section.Namespace != Wsx || section.Name != QLatin1String("MetadataSection"))
            continue;
        const XmlElement* relationship = section.Child(Wsdp, QStringLiteral("Relationship"));
        if (!relationship)
            continue;
        for (const auto& host : relationship->Children)
            if (host.Namespace == Wsdp && host.Name == QLatin1String("Host"))
                if (const auto* computer = host.Child(Pub, QStringLiteral("Computer")))
                    return computer->Text.toStdString();
    }
    return std::nullopt;
}

std::string ComputerHostName(std::string_view computer)
{
    // With no "/", find gives npos and substr keeps the whole text; "NAME/Workgroup:WG" gives
    // "NAME".
    return QString::fromUtf8(computer.substr(0, computer.find('/'))).trimmed().toStdString();
}

std::optional<HttpTarget> FetchableXAddr(std::string_view xaddr, std::uint32_t responder)
{
    constexpr std::string_view scheme = "http://";
    // The scheme is compared case-sensitively, and https or any other scheme is refused.
    if (xaddr.substr(0, scheme.size()) != scheme)
        return std::nullopt;
    std::string_view rest = xaddr.substr(scheme.size());
    const std::size_t slash = rest.find('/');
    std::string_view authority = rest.substr(0, slash);
    HttpTarget target;
    // An XAddr with no path gets "/", whose id below is empty, so it is refused.
    target.Path = slash == std::string_view::npos ? "/" : std::string(rest.substr(slash));
    if (!SplitPort(authority, target.Port))
        return std::nullopt;
    // The dotted text must be the responder's own, in canonical form, so no other host is ever asked.
    if (authority != DottedText(responder) || target.Port != WsdHttpPort)
        return std::nullopt;
    // The id is the path without its leading "/" and at most one trailing "/": "/0a1b-2c/" gives
    // "0a1b-2c", which passes, while "/a/b" fails on the inner slash; the returned path keeps its
    // trailing slash as given.
    std::string_view id = std::string_view(target.Path).substr(1);
    if (!id.empty() && id.back() == '/')
        id.remove_suffix(1);
    if (id.empty() || id.size() > 64 || id.find_first_not_of("0123456789abcdefABCDEF-") != std::string_view::npos)
        return std::nullopt;
    return target;
}

}  // namespace platform::net
