/*
 * Works out the IPv4 address and port of both cabinets from the role and two environment settings.
 * The defaults go into a local copy, the port setting then changes both ends, and the peer setting
 * may replace the peer's part. The caller's struct is written only when every check has passed, so
 * a refusal leaves it as it was.
 */
#include "game/link/transport/link_address.h"

#include <arpa/inet.h>

#include <cstdlib>
#include <cstring>

#include "platform/command_runner.h"

namespace {

// Joins the host number to the network base: role 1 on the board gives 0x0A000000 | 2, which is
// 10.0.0.2.
uint32_t RoleAddress(int32_t role) {
    const uint32_t base = PlatformOnBoard() ? 0x0A000000u : 0x7F000000u;  // 10/8 or 127/8
    return base | (role == 1 ? 2u : 1u);
}

bool ParsePort(const char* text, uint16_t* out) {
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    // Text without digits leaves end at text, and trailing characters leave *end set, so "5320x"
    // fails. The range test also rejects the limit value strtol gives on overflow.
    if (end == text || *end != '\0' || v < 1 || v > 65535) return false;
    *out = uint16_t(v);
    return true;
}

}  // namespace

int32_t LinkRoleOfCabinet(int32_t cabinetId) { return cabinetId == 1 ? 1 : 0; }

std::string LinkAddressText(uint32_t address) {
    char text[INET_ADDRSTRLEN] = {};
    const in_addr a{htonl(address)};
    inet_ntop(AF_INET, &a, text, sizeof text);
    return text;
}

bool LinkResolveAddresses(int32_t role, LinkAddresses* out, std::string* error) {
    LinkAddresses a;
    a.own = RoleAddress(role);
    a.peer = RoleAddress(role == 1 ? 0 : 1);
    if (const char* port = std::getenv("GAME_LINK_PORT"); port != nullptr && *port != '\0') {
        if (!ParsePort(port, &a.ownPort)) {
            *error = std::string("GAME_LINK_PORT is not a port: ") + port;
            return false;
        }
        // Copied before the peer setting is read, so a peer named without a port keeps this one.
        a.peerPort = a.ownPort;
    }
    if (const char* peer = std::getenv("GAME_LINK_PEER"); peer != nullptr && *peer != '\0') {
        const char* colon = std::strrchr(peer, ':');
        const std::string host = colon != nullptr ? std::string(peer, colon) : std::string(peer);
        in_addr parsed{};
        if (inet_pton(AF_INET, host.c_str(), &parsed) != 1 ||
            (colon != nullptr && !ParsePort(colon + 1, &a.peerPort))) {
            *error = std::string("GAME_LINK_PEER is not address:port: ") + peer;
            return false;
        }
        const uint32_t address = ntohl(parsed.s_addr);
        if (address != RoleAddress(0) && address != RoleAddress(1)) {
            *error = "GAME_LINK_PEER " + host + " is not a link address (" +
                     LinkAddressText(RoleAddress(0)) + " or " + LinkAddressText(RoleAddress(1)) + ")";
            return false;
        }
        a.peer = address;
    }
    if (a.peer == a.own && a.peerPort == a.ownPort) {
        *error = "the link peer " + LinkAddressText(a.peer) + ":" + std::to_string(a.peerPort) +
                 " is this cabinet's own address and port";
        return false;
    }
    *out = a;
    return true;
}

std::vector<std::string> LinkIfconfigCommand(int32_t role) {
    return {"ifconfig", "eth0", LinkAddressText(0x0A000000u | (role == 1 ? 2u : 1u)), "netmask",
            "255.255.255.0"};
}
