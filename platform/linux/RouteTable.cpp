// libmnl frames and checks the netlink messages. /proc/net/route would give the same main table, but rtnetlink is
// the kernel's own interface for it and tells route types apart (an unreachable default route is no way out).
#include "platform/linux/RouteTable.h"

#include <libmnl/libmnl.h>
#include <linux/rtnetlink.h>
#include <net/if.h>
#include <sys/socket.h>

#include <array>
#include <ctime>
#include <memory>

namespace platform::sys {

namespace {

struct RouteAttributes {
    const nlattr* Table = nullptr;
    const nlattr* Oif = nullptr;
    const nlattr* Priority = nullptr;
    const nlattr* Gateway = nullptr;
};

int KeepAttribute(const nlattr* attribute, void* data)
{
    auto& found = *static_cast<RouteAttributes*>(data);
    // A malformed attribute is skipped rather than trusted.
    switch (mnl_attr_get_type(attribute)) {
    case RTA_TABLE:
        if (mnl_attr_validate(attribute, MNL_TYPE_U32) >= 0)
            found.Table = attribute;
        break;
    case RTA_OIF:
        if (mnl_attr_validate(attribute, MNL_TYPE_U32) >= 0)
            found.Oif = attribute;
        break;
    case RTA_PRIORITY:
        if (mnl_attr_validate(attribute, MNL_TYPE_U32) >= 0)
            found.Priority = attribute;
        break;
    case RTA_GATEWAY:
        if (mnl_attr_validate(attribute, MNL_TYPE_U32) >= 0)
            found.Gateway = attribute;
        break;
    default:
        break;
    }
    return MNL_CB_OK;
}

int KeepDefaultRoute(const nlmsghdr* message, void* data)
{
    auto& routes = *static_cast<std::vector<RouteRecord>*>(data);
    if (message->nlmsg_type != RTM_NEWROUTE || mnl_nlmsg_get_payload_len(message) < sizeof(rtmsg))
        return MNL_CB_OK;
    const auto* route = static_cast<const rtmsg*>(mnl_nlmsg_get_payload(message));
    if (route->rtm_family != AF_INET || route->rtm_dst_len != 0 || route->rtm_type != RTN_UNICAST)
        return MNL_CB_OK;
    RouteAttributes found;
    if (mnl_attr_parse(message, sizeof(rtmsg), KeepAttribute, &found) < 0)
        return MNL_CB_OK;
    // rtm_table holds only eight bits; a table number above 255 comes in RTA_TABLE.
    const std::uint32_t table = found.Table ? mnl_attr_get_u32(found.Table) : route->rtm_table;
    if (table != RT_TABLE_MAIN || !found.Oif)
        return MNL_CB_OK;
    RouteRecord record;
    record.InterfaceIndex = mnl_attr_get_u32(found.Oif);
    record.Metric = found.Priority ? mnl_attr_get_u32(found.Priority) : 0;
    record.Gateway = found.Gateway ? mnl_attr_get_u32(found.Gateway) : 0;
    routes.push_back(record);
    return MNL_CB_OK;
}

struct SocketCloser {
    void operator()(mnl_socket* socket) const { mnl_socket_close(socket); }
};

}  // namespace

std::vector<RouteRecord> DefaultRoutesIn(const void* buffer, std::size_t length)
{
    std::vector<RouteRecord> routes;
    // Sequence and port 0: the caller has matched the reply already; errors and the dump's end are left to it.
    mnl_cb_run(buffer, length, 0, 0, KeepDefaultRoute, &routes);
    return routes;
}

net::RouteList ReadDefaultRoutes()
{
    net::RouteList result;
    std::unique_ptr<mnl_socket, SocketCloser> socket(mnl_socket_open(NETLINK_ROUTE));
    if (!socket || mnl_socket_bind(socket.get(), 0, MNL_SOCKET_AUTOPID) < 0)
        return result;
    // A page or 8 KiB, whichever is larger: what the kernel sends a dump in.
    std::vector<char> buffer(MNL_SOCKET_BUFFER_SIZE);
    nlmsghdr* request = mnl_nlmsg_put_header(buffer.data());
    request->nlmsg_type = RTM_GETROUTE;
    request->nlmsg_flags = NLM_F_REQUEST | NLM_F_DUMP;
    const auto sequence = static_cast<unsigned>(std::time(nullptr));
    request->nlmsg_seq = sequence;
    auto* route = static_cast<rtmsg*>(mnl_nlmsg_put_extra_header(request, sizeof(rtmsg)));
    route->rtm_family = AF_INET;
    if (mnl_socket_sendto(socket.get(), request, request->nlmsg_len) < 0)
        return result;
    const unsigned port = mnl_socket_get_portid(socket.get());
    std::vector<RouteRecord> records;
    for (;;) {
        const ssize_t received = mnl_socket_recvfrom(socket.get(), buffer.data(), buffer.size());
        if (received <= 0)
            return result;
        // Each part of the dump is checked against our request before its routes are kept; NLMSG_DONE stops.
        const int status = mnl_cb_run(buffer.data(), static_cast<std::size_t>(received), sequence, port,
                                      KeepDefaultRoute, &records);
        if (status == MNL_CB_ERROR)
            return result;
        if (status == MNL_CB_STOP)
            break;
    }
    for (const auto& record : records) {
        std::array<char, IF_NAMESIZE> name{};
        if (!::if_indextoname(record.InterfaceIndex, name.data()))
            continue;  // gone since the dump
        result.push_back({name.data(), record.Metric, record.Gateway});
    }
    return result;
}

}  // namespace platform::sys
