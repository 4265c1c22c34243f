// What the network setting pages learn about a port from the host's files and
// the board library, and the host changes for the second port as argument
// vectors for the platform's runner (off the board they are only logged).
#pragma once

#include <cstdint>
#include <string>

#include "board/backup/am_sys_data.h"

// The port shows under "/sys/class/net" (below the board library's test root).
bool TclPortPresent(const char* port);
// The hardware address in ifconfig's form ("00:1A:2B:3C:4D:5E"); empty when
// it cannot be read.
std::string TclPortMacText(const char* port);
// A DHCP client ("dhcpcd") for the port is in the process list.
bool TclDhcpClientRuns(const char* port);
// The port's DHCP client has written "/etc/dhcpc/dhcpcd-<port>.cache".
bool TclDhcpCacheExists(const char* port);
// The base-board driver module "basebd" is loaded ("/proc/modules").
bool TclBaseBoardModuleLoaded();
// The base board (an "MPC8272" device) is on the PCI bus.
bool TclBaseBoardPresent();
// Address, mask, gateway and name servers in force on the port; 0 for what
// cannot be read.
NetworkParams TclReadPortValues(const char* port);

// Applies eth1's static setting: stops a running client (kill by process
// number when it has no cache yet, else "dhcpcd -k eth1" and two seconds'
// wait), then "ifconfig eth1 A netmask M" and, with a gateway,
// "route add -net default gw G eth1". A malformed address or mask changes
// nothing and answers false.
bool TclApplyEth1Static(uint32_t address, uint32_t netmask, uint32_t gateway);
// Applies eth1's DHCP setting when no client runs: a placeholder address and
// route, then "dhcpcd -R eth1" started without waiting.
void TclApplyEth1Dhcp();
