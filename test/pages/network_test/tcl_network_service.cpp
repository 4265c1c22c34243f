/*
 * Holds one process-wide settings object behind a getter and a setter; a setter call replaces all
 * its fields together.
 */
#include "test/pages/network_test/tcl_network_service.h"

#include <mutex>

namespace {
std::mutex g_lock;
TCL_NETWORK_SERVICE g_service;
}  // namespace

const TCL_NETWORK_SERVICE& TclGetNetworkService() {
    std::lock_guard<std::mutex> guard(g_lock);
    return g_service;
}

void TclSetNetworkService(const TCL_NETWORK_SERVICE& service) {
    std::lock_guard<std::mutex> guard(g_lock);
    g_service = service;
}
