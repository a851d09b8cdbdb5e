// DTDs are refused outright rather than configured away: a message that needs one is no discovery message.
#include "platform/net/SoapXml.h"

#include <QStringList>
#include <QXmlStreamReader>

namespace platform::net {

namespace {

constexpr std::size_t MaxElements = 4096;

}  // namespace

const XmlElement* XmlElement::Child(const QString& ns, const QString& name) const
{
    // Only the first match is returned, so a later duplicate child is never reached.
    for (const auto& child : Children)
        if (child.Name == name && child.Namespace == ns)
            return &child;
    return nullptr;
}

const XmlElement* XmlElement::Find(const std::vector<std::pair<QString, QString>>& path) const
{
    const XmlElement* at = this;
    // An empty path returns this element itself.
    for (const auto& [ns, name] : path) {
        at = at->Child(ns, name);
        if (!at)
            return nullptr;
    }
    return at;
}

std::vector<QString> XmlElement::QualifiedNames() const
{
    std::vector<QString> names;
    for (const QString& item : Text.simplified().split(u' ', Qt::SkipEmptyParts)) {
        const qsizetype colon = item.indexOf(u':');
        const QString prefix = colon < 0 ? QString() : item.left(colon);
        const QString local = colon < 0 ? item : item.mid(colon + 1);
        if (!Scope)
            continue;
        // An unprefixed item looks up the empty prefix, which is the default namespace
        // declaration; "wsd:Device" with wsd bound to U gives "{U}Device".
        const auto bound = Scope->find(prefix);
        if (bound != Scope->end())
            names.push_back(u'{' + bound->second + u'}' + local);
    }
    return names;
}

std::optional<XmlElement> ParseSoap(std::string_view bytes)
{
    if (bytes.size() > MaxSoapBytes)
        return std::nullopt;
    QXmlStreamReader reader(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
    reader.setNamespaceProcessing(true);
    std::optional<XmlElement> root;
    std::vector<XmlElement*> open;
    std::size_t elements = 0;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::DTD:
        case QXmlStreamReader::EntityReference:
            return std::nullopt;
        case QXmlStreamReader::StartElement: {
            // open.size() is the depth of the new element's parent, so the root passes at 0 and a
            // 25th nested level, with MaxSoapDepth 24, is refused.
            if (++elements > MaxElements || static_cast<int>(open.size()) >= MaxSoapDepth)
                return std::nullopt;
            XmlElement element;
            element.Namespace = reader.namespaceUri().toString();
            element.Name = reader.name().toString();
            const auto declarations = reader.namespaceDeclarations();
            const auto inherited = open.empty() ? nullptr : open.back()->Scope;
            // An element that declares nothing shares its parent's map; a declaring element copies
            // the parent's map first, so a map is never changed once another element holds it.
            if (declarations.isEmpty() && inherited) {
                element.Scope = inherited;
            } else {
                auto scope = inherited ? std::make_shared<std::map<QString, QString>>(*inherited)
                                       : std::make_shared<std::map<QString, QString>>();
                for (const auto& declaration : declarations)
                    (*scope)[declaration.prefix().toString()] = declaration.namespaceUri().toString();
                element.Scope = scope;
            }
            if (open.empty()) {
                root = std::move(element);
                open.push_back(&*root);
            } else {
                open.back()->Children.push_back(std::move(element));
                // The pointers in open stay valid: a parent's Children only grows after its
                // previous child has been closed and popped, so a reallocation moves only closed
                // siblings.
                open.push_back(&open.back()->Children.back());
            }
            break;
        }
        case QXmlStreamReader::EndElement:
            if (!open.empty())
                open.pop_back();
            break;
        case QXmlStreamReader::Characters:
            if (!open.empty()) {
                // Text gathers every character piece inside the element, even when comments or
                // child elements split it, and the bound counts the running total.
                if (open.back()->Text.size() + reader.text().size() > MaxSoapText)
                    return std::nullopt;
                open.back()->Text += reader.text();
            }
            break;
        default:
            break;
        }
    }
    // hasError covers unclosed tags and a document that ends early; input with no element at all
    // leaves root empty.
    if (reader.hasError() || !root)
        return std::nullopt;
    return root;
}

}  // namespace platform::net
