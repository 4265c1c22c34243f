// The link's addresses. On the board: cabinet id 0 is 10.0.0.1, id 1 is
// 10.0.0.2. Elsewhere the two cabinets are 127.0.0.1 and 127.0.0.2 on
// loopback. Port 5320 on both sides; GAME_LINK_PORT moves both ends,
// GAME_LINK_PEER ("address:port") the peer alone. An address other than
// the two link addresses is refused, and so is the cabinet's own address
// and port.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr uint16_t LINK_PORT = 5320;

struct LinkAddresses {
    uint32_t own = 0;  // IPv4, host order
    uint16_t ownPort = LINK_PORT;
    uint32_t peer = 0;
    uint16_t peerPort = LINK_PORT;
};

// Role of a cabinet id: 1 for id 1, otherwise 0 (the master).
int32_t LinkRoleOfCabinet(int32_t cabinetId);
// The addresses of the role with the environment's settings; false with a
// message in `error` when a setting is malformed or names another address.
bool LinkResolveAddresses(int32_t role, LinkAddresses* out, std::string* error);
// "ifconfig eth0 <own address> netmask 255.255.255.0" of the role, as the
// board sets its port.
std::vector<std::string> LinkIfconfigCommand(int32_t role);
std::string LinkAddressText(uint32_t address);
