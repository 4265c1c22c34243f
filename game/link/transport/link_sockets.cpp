// The manager's transport set-up: the link address, the sockets and the TCP
// connection.
#include <string>

#include "board/backup/backup_mgr.h"
#include "framework/core/debug.h"
#include "game/link/manager/private_network_mgr.h"
#include "game/link/transport/link_address.h"
#include "game/link/transport/tcp_link.h"
#include "game/link/transport/udp_link.h"
#include "platform/command_runner.h"

// Returns the role in every case. Without an instance nothing remembers the role, so the command
// then runs on each call.
int32_t CPrivateNetworkMgr::SetLinkAddress() {
    const int32_t role = LinkRoleOfCabinet(CBackupMgr::GetCabinetId());
    // Ready retries every frame until its socket stands; the port keeps the
    // address it was given, so the line runs once for the role.
    CPrivateNetworkMgr* m = s_instance;
    if (m != nullptr && m->m_addressRole == role) return role;
    PlatformRunCommand(LinkIfconfigCommand(role));
    if (m != nullptr) m->m_addressRole = role;
    return role;
}

// Gives 1 once m_link points at a newly opened transport. The transport objects are made on first
// use and kept, so a later call only reopens their sockets.
int32_t CPrivateNetworkMgr::MakeSocket() {
    CPrivateNetworkMgr* m = s_instance;
    if (m == nullptr) return 0;
    // The TCP object is asked separately, so a socket it still holds is closed even when m_link is
    // null.
    if (m->m_link != nullptr || (m->m_tcp != nullptr && m->m_tcp->HasSocket())) CloseSockets();
    // Tested after the close, so a change to another transport still releases the old sockets.
    if (m->m_transport != LINK_TRANSPORT_UDP && m->m_transport != LINK_TRANSPORT_TCP) return 0;
    LinkAddresses addresses;
    std::string error;
    if (!LinkResolveAddresses(m->m_role, &addresses, &error)) {
        // The flag keeps a retry in every frame from repeating the same message.
        if (!m->m_addressRefused) PlErrorPrintf("link: %s", error.c_str());
        m->m_addressRefused = true;
        return 0;
    }
    if (m->m_transport == LINK_TRANSPORT_UDP) {
        if (m->m_udp == nullptr) m->m_udp = new CUdpLink;
        if (!m->m_udp->Open(addresses)) return 0;
        m->m_link = m->m_udp;
        PlDebugPrintf("MAKE SOCKET SUCCESS");
        return 1;
    }
    if (m->m_tcp == nullptr) m->m_tcp = new CTcpLink;
    if (!m->m_tcp->Open(m->m_role, addresses)) return 0;
    // The TCP link is installed before it is connected; its Write and Read give 0 until Connect or
    // Accept has succeeded.
    m->m_link = m->m_tcp;
    return 1;
}

int32_t CPrivateNetworkMgr::Connect() {
    CPrivateNetworkMgr* m = s_instance;
    if (m == nullptr || m->m_tcp == nullptr || m->m_role != 1) return 0;
    return m->m_tcp->Connect();
}

int32_t CPrivateNetworkMgr::Accept() {
    CPrivateNetworkMgr* m = s_instance;
    if (m == nullptr || m->m_tcp == nullptr || m->m_role != 0) return 0;
    return m->m_tcp->Accept();
}

void CPrivateNetworkMgr::CloseSockets() {
    CPrivateNetworkMgr* m = s_instance;
    if (m == nullptr) return;
    if (m->m_udp != nullptr) m->m_udp->Close();
    if (m->m_tcp != nullptr) m->m_tcp->Close();
    // The serial link has no socket closed here and stays installed; a socket transport is taken
    // out because its descriptor is gone.
    if (m->m_link != m->m_serialLink) m->m_link = nullptr;
}

int32_t CPrivateNetworkMgr::GetScreenClass() { return CBackupMgr::IsNarrowScreen() != 0 ? 2 : 1; }
