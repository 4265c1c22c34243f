// The pad server object, its per-frame step and its global entry points.
#include "framework/input/pad_server.h"

#include <string>

#include "framework/core/debug.h"
#include "framework/core/intrusive_list.h"
#include "framework/input/pad_client.h"
#include "framework/text/tree_format.h"

namespace {

PlPadServer* g_padServer = nullptr;
unsigned long g_padWindow = 0;
constexpr const char* kDefaultDevicePrefix = "/dev/input/js";
std::string g_devicePrefix = kDefaultDevicePrefix;

// Shared guard of the entry points. They return 0 when it yields null, so a 0 from one of the
// getters can also mean that there is no server.
PlPadServer* ServerOrWarn() {
    if (g_padServer == nullptr) PlWarningPrintf("pad server does not exist.");
    return g_padServer;
}

}  // namespace

PlPadServer::PlPadServer() {
    m_tag = PlMakeTag("PADS");
    for (int32_t i = 0; i < PL_PAD_PORT_MAX; ++i) m_ports[i].index = uint8_t(i);
}

// Clearing m_server keeps registered clients from holding a pointer to the deleted server. The
// clients themselves are not deleted here.
PlPadServer::~PlPadServer() {
    PlIntrusiveClear(m_clients, {&PlPad::m_next, &PlPad::m_previous},
                     [](PlPad* client) { client->m_server = nullptr; });
    for (PlPadPort& port : m_ports) CloseDevice(port);
    ResetAssign();
}

// The result points into the server object, so it must not be used after the server is destroyed.
PlPadPort* PlPadServer::GetPort(int32_t port) {
    return port >= 0 && port < PL_PAD_PORT_MAX ? &m_ports[port] : nullptr;
}

const PlPadPort* PlPadServer::GetPort(int32_t port) const {
    return port >= 0 && port < PL_PAD_PORT_MAX ? &m_ports[port] : nullptr;
}

void PlPadServer::Register(PlPad* client) {
    PlIntrusivePushFront(m_clients, client, {&PlPad::m_next, &PlPad::m_previous});
}

void PlPadServer::Unregister(PlPad* client) {
    PlIntrusiveRemove(m_clients, client, {&PlPad::m_next, &PlPad::m_previous});
}

void PlPadServer::LoadAssign(const char* text) {
    // Has to come first, because it clears m_text and releases the earlier tree; run after the
    // assignment below, it would erase the new pointer.
    ResetAssign();
    // Only the pointer is kept, not a copy, so the caller's text must outlive any use of
    // GetAssignText.
    m_text = text;
    if (text == nullptr) return;
    PlTreeInitCharClasses();
    PlTreeParseState state;
    m_tree = PlTree::Parse(&state, text);
}

void PlPadServer::ResetAssign() {
    m_text = nullptr;
    // Also reached when no tree was loaded, so Delete must accept null. Clearing m_tree afterwards
    // prevents a second release by the destructor or the next load.
    PlTreeNode::Delete(m_tree);
    m_tree = nullptr;
}

// The first call opens the devices and then carries on with a normal step. Any state other than
// new or running becomes stopped, and from then on each call does no work and still returns 1.
int PlPadServer::Execute() {
    if (m_state == PL_PAD_SERVER_NEW) {
        OpenDevices();
        m_state = PL_PAD_SERVER_RUNNING;
    } else if (m_state != PL_PAD_SERVER_RUNNING) {
        m_state = PL_PAD_SERVER_STOPPED;
        return 1;
    }
    // Runs before the ports because StepPort builds its bits and analog channels from the logical
    // values. Events are read inside StepPort, so they can influence those values no sooner than
    // the next walk.
    WalkAssign();

    bool portsOk = true;
    for (int32_t i = 0; i < m_portCount; ++i) {
        // A failing port only clears the flag; the remaining ports and all clients still get their
        // step.
        if (!StepPort(m_ports[i])) portsOk = false;
    }
    if (!portsOk) PlWarningPrintf("pad port processing error.");

    bool clientsOk = true;
    // The link is read after Update returns, so a client must still exist and be linked at that
    // point.
    for (PlPad* client = m_clients; client != nullptr; client = client->m_next) {
        if (client->Update() == 0) clientsOk = false;
    }
    if (!clientsOk) PlWarningPrintf("pad client processing error.");
    return portsOk && clientsOk ? 1 : 0;
}

// Deletes nothing, so it belongs before PlPadServerCreate; a live server has to be destroyed
// first.
void PlPadServerInit() { g_padServer = nullptr; }
void PlPadSetWindow(unsigned long window) { g_padWindow = window; }
unsigned long PlPadGetWindow() { return g_padWindow; }

// Devices are not opened here but in the first PlPadServerExecute, so the device prefix can still
// be changed in between.
int PlPadServerCreate() {
    if (g_padServer != nullptr) {
        PlWarningPrintf("pad server already exists.");
        return 0;
    }
    g_padServer = new PlPadServer;
    return 1;
}

int PlPadServerDestroy() {
    if (ServerOrWarn() == nullptr) return 0;
    delete g_padServer;
    g_padServer = nullptr;
    return 1;
}

int PlPadServerExecute() {
    if (ServerOrWarn() == nullptr) return 0;
    return g_padServer->Execute();
}

int PlPadServerLoadAssign(const char* text) {
    if (ServerOrWarn() == nullptr) return 0;
    g_padServer->LoadAssign(text);
    return 1;
}

int PlPadServerResetAssign() {
    if (ServerOrWarn() == nullptr) return 0;
    g_padServer->ResetAssign();
    return 1;
}

PlPadServer* PlPadGetServer() { return g_padServer; }
int PlPadGetPortMax() { return PL_PAD_PORT_MAX; }

// A port's level starts at 1, so 0 means a bad port, no server, or a level explicitly set to 0.
int32_t PlPadGetRequireLevel(int32_t port) {
    if (ServerOrWarn() == nullptr) return 0;
    const PlPadPort* p = g_padServer->GetPort(port);
    return p != nullptr ? p->requireLevel : 0;
}

int PlPadSetRequireLevel(int32_t port, int32_t level) {
    if (ServerOrWarn() == nullptr) return 0;
    PlPadPort* p = g_padServer->GetPort(port);
    if (p == nullptr) return 0;
    p->requireLevel = level;
    return 1;
}

int32_t PlPadGetRepeatContinue(int32_t port) {
    if (ServerOrWarn() == nullptr) return 0;
    const PlPadPort* p = g_padServer->GetPort(port);
    return p != nullptr ? p->repeatContinue : 0;
}

int PlPadSetRepeatContinue(int32_t port, int32_t flag) {
    if (ServerOrWarn() == nullptr) return 0;
    PlPadPort* p = g_padServer->GetPort(port);
    if (p == nullptr) return 0;
    p->repeatContinue = flag;
    return 1;
}

int PlPadSetUserFlag() {
    if (ServerOrWarn() == nullptr) return 0;
    g_padServer->SetUserFlag(1);
    return 1;
}

int PlPadClearUserFlag() {
    if (ServerOrWarn() == nullptr) return 0;
    g_padServer->SetUserFlag(0);
    return 1;
}

int32_t PlPadGetUserFlag() {
    if (ServerOrWarn() == nullptr) return 0;
    return g_padServer->GetUserFlag();
}

// Returns 1 without checking for a server and changes no port.
int PlPadSetDefaultSupportRequireLevel() {
    PlDebugPrintf("PlPadSetDefaultSupportRequireLevel() is not supported.");
    return 1;
}

void PlPadSetDevicePrefix(const char* prefix) {
    // The text is copied into the string, so the caller's buffer may go away afterwards.
    g_devicePrefix = prefix != nullptr ? prefix : kDefaultDevicePrefix;
}

// The pointer refers to the string's own storage and must be fetched again after
// PlPadSetDevicePrefix.
const char* PlPadGetDevicePrefix() { return g_devicePrefix.c_str(); }
