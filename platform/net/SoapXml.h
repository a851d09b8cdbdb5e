// A small element tree of a SOAP message, read with QXmlStreamReader under hard bounds.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include <QString>

namespace platform::net {

struct XmlElement {
    QString Namespace;  // the element's namespace URI
    QString Name;       // local name
    QString Text;       // character data directly inside it, whitespace kept
    std::vector<XmlElement> Children;
    // Prefix -> namespace URI in scope at this element, for values that are qualified names (wsd:Types).
    std::shared_ptr<const std::map<QString, QString>> Scope;

    // The first child with that namespace and local name; nullptr when there is none.
    const XmlElement* Child(const QString& ns, const QString& name) const;
    // Follows Child() down a path of (namespace, name) steps.
    const XmlElement* Find(const std::vector<std::pair<QString, QString>>& path) const;
    // A space-separated list of qualified names as "{namespace}local" texts; an unbound prefix gives none.
    std::vector<QString> QualifiedNames() const;
};

// Largest SOAP message read from a datagram or an HTTP body.
constexpr std::size_t MaxSoapBytes = 64 * 1024;
// Deepest element nesting, the root counting as 1; discovery messages need about 8.
constexpr int MaxSoapDepth = 24;
// Most character data directly inside one element, in UTF-16 units, comments and child elements between its pieces
// or not; no discovery field comes near it.
constexpr qsizetype MaxSoapText = 8192;

// The document's root element. nullopt for malformed XML, for any DTD (so no entity is ever declared or
// expanded), for more than MaxSoapBytes, or for a tree deeper or wider than any discovery message needs.
std::optional<XmlElement> ParseSoap(std::string_view bytes);

}  // namespace platform::net
