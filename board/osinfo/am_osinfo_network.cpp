// amOsinfo: address, netmask, routes and name servers of the port.
#include <net/if.h>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "board/osinfo/am_osinfo_internal.h"
#include "framework/core/debug.h"

namespace {

// Reads and changes the IPv4 settings of one network port. Address and netmask are read through
// socket ioctls, gateway and name servers from the route table and resolv.conf, while changes run
// ifconfig, route and kill. A change stops a running DHCP client, removes the port's routes and
// the name server file, sets the address, and then adds the default route and writes the name
// servers. Address words stay in network byte order throughout. DHCP status 0 and -2 both count as
// running.
bool InterfaceRunning(int status) { return status == 0 || status == -2; }

// One "/proc/net/route" entry of the port.
struct Route {
    uint32_t destination, gateway, flags, mask;
};

// The port's entries; malformed lines are refused with a message.
std::vector<Route> PortRoutes(const char* caller) {
    // An unreadable table gives an empty list, so callers cannot tell it from a port without
    // routes.
    std::vector<Route> routes;
    std::string table;
    if (amOsinfoReadRouteTable(&table) != 0) return routes;
    const std::vector<std::string> lines = OsinfoLines(table);
    for (size_t i = 1; i < lines.size(); ++i) {  // line 0 names the columns
        const std::vector<std::string> f = OsinfoFields(lines[i]);
        // The emptiness test must come first because f[0] is read next. Lines of other interfaces
        // drop out here, so only this port's lines can raise the message below.
        if (f.empty() || f[0] != OsinfoInterface()) continue;
        Route r;
        // The size test guards f[7], the mask column. Words are hex as the kernel prints them:
        // mask 00FFFFFF is 255.255.255.0.
        if (f.size() < 8 || !OsinfoParseHexWord(f[1], &r.destination) ||
            !OsinfoParseHexWord(f[2], &r.gateway) || !OsinfoParseHexWord(f[3], &r.flags) ||
            !OsinfoParseHexWord(f[7], &r.mask)) {
            PlErrorPrintf("%s: malformed route line refused", caller);
            continue;
        }
        routes.push_back(r);
    }
    return routes;
}

// An interface request on the port; false with errno on failure.
bool InterfaceRequest(unsigned long request, ifreq* req) {
    // The datagram socket only gives ioctl a handle; nothing is sent. SOCK_CLOEXEC keeps it out of
    // commands started meanwhile.
    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    // This also wipes an earlier answer, so a caller must use one result before it reuses the
    // request.
    std::memset(req, 0, sizeof *req);
    std::snprintf(req->ifr_name, sizeof req->ifr_name, "%s", OsinfoInterface().c_str());
    req->ifr_addr.sa_family = AF_INET;
    const bool ok = ioctl(fd, request, req) == 0;
    // close may overwrite errno, which the callers log, so it is saved around the call.
    const int error = errno;
    close(fd);
    errno = error;
    return ok;
}

// The port's flags and, when it is up, one IPv4 address word.
int QueryUpAddress(unsigned long request, uint32_t downValue, uint32_t* out, const char* caller) {
    // Returns 0 with downValue when the port is down; on -1 the output is left untouched.
    ifreq req;
    if (!InterfaceRequest(SIOCGIFFLAGS, &req)) {
        OsinfoLog("%s:%s: failed ioctl errno %d\n", "am_osinfo.c", caller, errno);
        return -1;
    }
    if ((req.ifr_flags & IFF_UP) == 0) {
        *out = downValue;
        return 0;
    }
    if (!InterfaceRequest(request, &req)) {
        OsinfoLog("%s:%s: failed ioctl errno %d\n", "am_osinfo.c", caller, errno);
        return -1;
    }
    sockaddr_in address;
    // The netmask reply can be read through ifr_addr too, because the members of the request share
    // one union.
    std::memcpy(&address, &req.ifr_addr, sizeof address);
    *out = address.sin_addr.s_addr;
    return 0;
}

bool CheckAddress(uint32_t address, uint32_t netmask, const char* caller) {
    if (OsinfoIsHostAddress(address) && OsinfoIsNetmask(netmask)) return true;
    PlErrorPrintf("%s: address %s netmask %s refused", caller, OsinfoFormatIpv4(address).c_str(),
                  OsinfoFormatIpv4(netmask).c_str());
    return false;
}

}  // namespace

// The netmask step must follow the address step, since setting an address on Linux resets the mask
// to the default of its class. The first failing step ends the sequence and earlier steps are not
// undone.
int SetIpAddressEth0Ex(uint32_t address, uint32_t netmask) {
    if (!CheckAddress(address, netmask, "SetIpAddressEth0Ex")) return -1;
    const std::string& port = OsinfoInterface();
    struct Step {
        std::vector<std::string> argv;
        const char* failure;
    };
    const Step steps[] = {
        {{"ifconfig", port, "down"}, "%s:%s: failed ioctl(setflags) errno %d\n"},
        {{"ifconfig", port, OsinfoFormatIpv4(address)}, "%s:%s: failed ioctl(set ip) errno %d\n"},
        {{"ifconfig", port, "netmask", OsinfoFormatIpv4(netmask)},
         "%s:%s: failed ioctl(set netmask) errno %d\n"},
        {{"ifconfig", port, "up"}, "%s:%s: failed ioctl(setflags) errno %d\n"},
    };
    for (const Step& step : steps) {
        const int result = OsinfoRun(step.argv);
        if (result != 0) {
            // The number logged as errno is the command's result from OsinfoRun.
            OsinfoLog(step.failure, "am_osinfo.c", "SetIpAddressEth0Ex", result);
            return -1;
        }
    }
    return 0;
}

// A port that is down is no error: the caller gets 0 and the word built from (0, 0, 0, 1).
int GetIpAddressEth0(uint32_t* address) {
    if (address == nullptr) return -1;
    return QueryUpAddress(SIOCGIFADDR, AmSysDataIpv4(0, 0, 0, 1), address, "GetIpAddressEth0");
}

// A port that is down gives netmask 0 with result 0.
int GetNetmaskEth0(uint32_t* netmask) {
    if (netmask == nullptr) return -1;
    return QueryUpAddress(SIOCGIFNETMASK, 0, netmask, "GetNetmaskEth0");
}

// The gateway is checked before it becomes a command argument; 0 and first octets from 224 up are
// refused. The caller's name only goes into the messages.
int OsinfoAddDefaultRoute(uint32_t gateway, const char* caller) {
    if (!OsinfoIsHostAddress(gateway)) {
        PlErrorPrintf("%s: gateway %s refused", caller, OsinfoFormatIpv4(gateway).c_str());
        return -1;
    }
    const int result = OsinfoRun(
        {"route", "add", "default", "gw", OsinfoFormatIpv4(gateway), "dev", OsinfoInterface()});
    if (result != 0) {
        OsinfoLog("%s:%s: failed ioctl errno %d\n", "am_osinfo.c", caller, result);
        return -1;
    }
    return 0;
}

// Works on the list PortRoutes took beforehand, so deletions do not disturb the loop. The outcome
// shows only in the log.
void DelAllRouteEth0() {
    bool maskOrGateway = false;
    bool failed = false;
    for (const Route& r : PortRoutes("DelAllRouteEth0")) {
        // Bit 0 is the kernel's "route is up" flag; other entries are left alone.
        if ((r.flags & 1) == 0) continue;
        int result;
        if (r.destination != 0) {
            PlPrintf("%s:%s: destination %08X netmask %08X\n", "am_osinfo.c", "DelAllRouteEth0",
                     r.destination, r.mask);
            // Mask 0 needs its own test because OsinfoIsNetmask refuses it. A refused entry is
            // skipped and does not set failed.
            if (!OsinfoIsNetmask(r.mask) && r.mask != 0) {
                PlErrorPrintf("DelAllRouteEth0: netmask %08X refused", r.mask);
                continue;
            }
            result = OsinfoRun({"route", "del", "-net", OsinfoFormatIpv4(r.destination), "netmask",
                                OsinfoFormatIpv4(r.mask), "dev", OsinfoInterface()});
        } else {
            PlPrintf("%s:%s: destination default gateway %08X\n", "am_osinfo.c", "DelAllRouteEth0",
                     r.gateway);
            result = OsinfoRun({"route", "del", "default", "dev", OsinfoInterface()});
        }
        if (result != 0) {
            OsinfoLog("%s:%s: failed ioctl errno %d\n", "am_osinfo.c", "DelAllRouteEth0", result);
            failed = true;
            break;
        }
        // A default route has mask 0, so its gateway is what makes it count here.
        if (r.mask != 0 || r.gateway != 0) maskOrGateway = true;
    }
    // The message also appears when there was no route to delete.
    if (!maskOrGateway || failed)
        OsinfoLog("%s: delete all route table error.\n", "DelAllRouteEth0");
}

// Returns -1 for refused values or an unknown DHCP status, in both cases before the port is
// changed. Status -1 needs no client stopped and goes straight on.
int amOsinfoModifyNetworkAdr(uint32_t address, uint32_t netmask) {
    if (!CheckAddress(address, netmask, "amOsinfoModifyNetworkAdr")) return -1;
    int32_t pid = 0;
    const int status = amOsinfoGetDhcpStatusEth0Ex(&pid);
    if (status == 0) {
        OsinfoStopDhcpAndWait();
    } else if (status == -2) {
        // kill with 0 or a negative number would signal whole process groups, so such a number
        // never reaches the command.
        if (pid < 1) {
            PlErrorPrintf("amOsinfoModifyNetworkAdr: unusable process number refused");
        } else {
            const int result = OsinfoRun({"kill", "-15", std::to_string(pid)});
            if (result != 0) {
                OsinfoLog("%s: kill %d returns %d?\n", "amOsinfoModifyNetworkAdr", pid, result);
            }
        }
    } else if (status != -1) {
        OsinfoLog("%s: non-defined status code\n", "amOsinfoModifyNetworkAdr");
        return -1;
    }
    DelAllRouteEth0();
    // Drops the name servers of the previous setup. The result is ignored, so a file that is
    // already absent does no harm.
    unlink(OsinfoResolvConfPath().c_str());
    // A failure is logged but the result stays 0, so amOsinfoModifyNetworkProperty goes on to the
    // route and name servers.
    if (SetIpAddressEth0Ex(address, netmask) != 0) {
        OsinfoLog("%s: set ip address error.\n", "amOsinfoModifyNetworkAdr");
    }
    return 0;
}

int amOsinfoModifyNetworkProperty(const NetworkParams* params) {
    if (params == nullptr) return -2;
    // Checked before anything changes, so a bad gateway leaves the port as it was. Gateway 0 means
    // no default route.
    if (params->m_Gateway != 0 && !OsinfoIsHostAddress(params->m_Gateway)) {
        PlErrorPrintf("amOsinfoModifyNetworkProperty: gateway %s refused",
                      OsinfoFormatIpv4(params->m_Gateway).c_str());
        return -1;
    }
    if (amOsinfoModifyNetworkAdr(params->m_IpAddress, params->m_SubnetMask) != 0) return -1;
    // This has to follow the address change, which deletes the port's routes.
    if (params->m_Gateway != 0) OsinfoAddDefaultRoute(params->m_Gateway, "SetDefaultGatewayEth0");
    FILE* conf = std::fopen(OsinfoResolvConfPath().c_str(), "w");
    if (conf == nullptr) {
        OsinfoLog("%s: fopen failed. (fpConf)\n", "amOsinfoModifyNetworkProperty");
        return -1;
    }
    // The primary goes first because the reader takes the first nameserver line as primary. With
    // both 0 the file stays empty.
    for (uint32_t server : {params->m_PrimaryDns, params->m_SecondaryDns}) {
        if (server != 0) std::fprintf(conf, "nameserver %s\n", OsinfoFormatIpv4(server).c_str());
    }
    // Buffered text may reach the disk only now, so a write error such as a full disk can first
    // show here.
    if (std::fclose(conf) != 0) {
        PlErrorPrintf("amOsinfoModifyNetworkProperty: writing %s failed",
                      OsinfoResolvConfPath().c_str());
        return -1;
    }
    return 0;
}

// Fields are filled one after another, so a return of -1 can leave the earlier ones already
// changed.
int amOsinfoGetNetworkPropertyEth0(NetworkParams* params) {
    if (params == nullptr) return -2;
    const int status = amOsinfoGetDhcpStatusEth0();
    uint32_t address = 0;
    if (!InterfaceRunning(status)) {
        params->m_Flag &= ~AM_SYSDATA_NETWORK_DHCP;
        if (GetIpAddressEth0(&address) != 0) {
            PlPrintf("Failed GetIpAddressEth0()\n");
            return -1;
        }
    } else {
        params->m_Flag |= AM_SYSDATA_NETWORK_DHCP;
        // With status -2 the address is not queried and stays 0, although the DHCP flag is set.
        if (status == 0 && GetIpAddressEth0(&address) != 0) {
            PlPrintf("Failed GetIpAddressEth0()\n");
            return -1;
        }
    }
    params->m_IpAddress = address;

    uint32_t netmask = 0;
    if (GetNetmaskEth0(&netmask) != 0) return -1;
    params->m_SubnetMask = netmask;

    params->m_Gateway = 0;
    for (const Route& r : PortRoutes("amOsinfoGetNetworkPropertyEth0")) {
        // Either the up or the gateway flag is enough, and the last matching default route wins.
        if (r.destination == 0 && (r.flags & 3) != 0) params->m_Gateway = r.gateway;
    }

    params->m_PrimaryDns = 0;
    params->m_SecondaryDns = 0;
    std::string conf;
    // A missing file is no error; both servers stay 0.
    if (OsinfoReadFile(OsinfoResolvConfPath(), &conf)) {
        int servers = 0;
        for (const std::string& line : OsinfoLines(conf)) {
            const std::vector<std::string> f = OsinfoFields(line);
            if (f.empty() || f[0] != "nameserver") continue;
            uint32_t word = 0;
            const bool valid = f.size() >= 2 && OsinfoParseIpv4(f[1], &word);
            // The first nameserver line settles the primary even when its address is bad, which
            // gives 0. A bad second one fails the call, and one equal to the primary is stored as
            // 0. Later lines are not read.
            if (servers++ == 0) {
                params->m_PrimaryDns = valid ? word : 0;
                continue;
            }
            if (!valid) return -1;
            params->m_SecondaryDns = word == params->m_PrimaryDns ? 0 : word;
            break;
        }
    }
    return 0;
}

// Returns the DHCP status, not the result of the property query. Words the query did not reach are
// 0 because params starts zeroed.
int amOsinfoGetNetworkEth0(uint32_t words[6]) {
    if (words == nullptr) return -2;
    NetworkParams params = {};
    amOsinfoGetNetworkPropertyEth0(&params);
    // Relies on NetworkParams being no larger than the six words of the array.
    std::memcpy(words, &params, sizeof params);
    return amOsinfoGetDhcpStatusEth0();
}
