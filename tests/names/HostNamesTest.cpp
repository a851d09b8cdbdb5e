// The name lookups every OS room shares, over a scripted resolver: browsed names never reach the resolver, the
// own name gives an address on the LAN, the resolver's answers stand for other names.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <vector>

#include "platform/net/HostNames.h"
#include "platform/net/InetAddr.h"

using platform::NameSource;
using platform::net::BrowsedName;
using platform::net::HostNames;
using platform::net::InetAddr;
using platform::net::InterfaceInfo;
using platform::net::InterfaceList;
using platform::net::RouteList;
using platform::net::SystemNames;

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes BytesOf(const char* dotted)
{
    const std::uint32_t address = InetAddr(dotted);
    Bytes bytes(4);
    std::memcpy(bytes.data(), &address, 4);
    return bytes;
}

// No interface unless a test gives one, so no mDNS or NetBIOS question can leave the machine.
class ScriptedNames : public SystemNames {
public:
    bool LocalHostName(std::string& name) override
    {
        name = Own;
        return true;
    }
    std::vector<std::uint32_t> Addresses(const std::string& name) override
    {
        Asked.push_back(name);
        std::vector<std::uint32_t> addresses;
        for (auto [it, end] = Forward.equal_range(name); it != end; ++it)
            addresses.push_back(InetAddr(it->second));
        return addresses;
    }
    std::string NameOf(std::uint32_t address) override
    {
        const auto it = Reverse.find(address);
        return it == Reverse.end() ? std::string() : it->second;
    }
    InterfaceList Interfaces() override { return Links; }
    RouteList DefaultRoutes() override { return Routes; }

    std::string Own = "escritorio";
    std::multimap<std::string, std::string> Forward;  // name -> each address, in the resolver's order
    std::map<std::uint32_t, std::string> Reverse;
    InterfaceList Links;
    RouteList Routes;
    std::vector<std::string> Asked;
};

BrowsedName Browsed(const char16_t* name, const char* address)
{
    BrowsedName entry;
    entry.Name = name;
    if (address)
        entry.Address = InetAddr(address);
    return entry;
}

InterfaceInfo Lan()
{
    InterfaceInfo info;
    info.Name = "eth0";
    info.Index = 2;
    info.Address = InetAddr("198.18.60.10");
    info.Netmask = InetAddr("255.255.255.0");
    info.Up = true;
    return info;
}

}  // namespace

TEST(HostNames, ABrowsedEntryIsAnsweredFromTheBrowseAlone)
{
    ScriptedNames system;
    system.Forward.emplace("portatil", "203.0.113.9");  // a search domain's other host of the same name
    system.Forward.emplace("silencioso", "203.0.113.10");
    HostNames names(system);
    names.Remember({Browsed(u"portatil", "198.18.60.42"), Browsed(u"silencioso", nullptr),
                    Browsed(u"portatil", "198.18.60.66")});  // another host claiming the name

    EXPECT_EQ(names.ResolveEntry(0), BytesOf("198.18.60.42"));
    EXPECT_EQ(names.ResolveEntry(2), BytesOf("198.18.60.66"));
    EXPECT_EQ(names.ResolveEntry(1), std::nullopt);  // no address and no mDNS name: nobody else is asked
    EXPECT_EQ(names.ResolveEntry(3), std::nullopt);
    EXPECT_TRUE(system.Asked.empty());

    // A browsed name's text is no key: asked by name, the resolver answers.
    EXPECT_EQ(names.Resolve("portatil"), BytesOf("203.0.113.9"));
    // A later browse replaces what the earlier one taught.
    names.Remember({});
    EXPECT_EQ(names.ResolveEntry(0), std::nullopt);
    EXPECT_EQ(system.Asked, std::vector<std::string>{"portatil"});
}

TEST(HostNames, OtherNamesGoToTheResolver)
{
    ScriptedNames system;
    system.Forward.emplace("servidor.casa", "198.18.60.20");
    HostNames names(system);
    names.Remember({Browsed(u"portatil", "198.18.60.42")});
    EXPECT_EQ(names.Resolve("servidor.casa"), BytesOf("198.18.60.20"));
    EXPECT_EQ(names.Resolve("nadie.casa"), std::nullopt);
    EXPECT_EQ(system.Asked, (std::vector<std::string>{"servidor.casa", "nadie.casa"}));
}

TEST(HostNames, TheOwnNameGivesAnAddressOnTheLan)
{
    const struct {
        const char* What;
        std::string Asked;
        std::optional<std::string> Resolved;  // what the resolver says of the own name
        std::string Address;
    } cases[] = {
        {"an empty name is this machine's, loopback refused", "", "127.0.1.1", "198.18.60.10"},
        {"the own name, answered by nobody", "escritorio", std::nullopt, "198.18.60.10"},
        {"the own name in another case, another host's address refused", "ESCRITORIO", "198.18.60.77", "198.18.60.10"},
        {"the own name with the LAN address", "escritorio", "198.18.60.10", "198.18.60.10"},
        {"the own name with a host-only switch's address first", "escritorio", "198.18.70.10", "198.18.60.10"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        ScriptedNames system;
        InterfaceInfo hostOnly = Lan();
        hostOnly.Name = "vboxnet0";
        hostOnly.Address = InetAddr("198.18.70.10");
        system.Links = {hostOnly, Lan()};
        system.Routes = {{"eth0", 100, InetAddr("198.18.60.1")}};
        if (c.Resolved) {
            for (const char* own : {"escritorio", "ESCRITORIO"}) {
                system.Forward.emplace(own, *c.Resolved);
                system.Forward.emplace(own, "198.18.60.10");  // Windows lists every adapter's address
            }
        }
        HostNames names(system);
        EXPECT_EQ(names.Resolve(c.Asked), BytesOf(c.Address.c_str()));
        ASSERT_EQ(system.Asked.size(), 1u);
        EXPECT_EQ(system.Asked[0], c.Asked.empty() ? "escritorio" : c.Asked);
    }
}

TEST(HostNames, TheResolversReverseNameComesFirst)
{
    ScriptedNames system;
    system.Reverse[InetAddr("198.18.60.20")] = "servidor.casa";
    HostNames names(system);
    NameSource source = NameSource::Mdns;
    EXPECT_EQ(names.Reverse(InetAddr("198.18.60.20"), source), "servidor.casa");
    EXPECT_EQ(source, NameSource::HostsOrDns);
    // Off every link (no interface here) the link's services are not asked.
    EXPECT_EQ(names.Reverse(InetAddr("198.18.60.30"), source), "");
    EXPECT_EQ(source, NameSource::None);
}
