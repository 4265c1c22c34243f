// Where the network test finds the maker's network service: host name,
// port, the text its test page must contain, and the time-out of the
// connection test. Settings of this program, process-wide.
#pragma once

#include <cstdint>
#include <string>

struct TCL_NETWORK_SERVICE {
    std::string hostName = "localhost";
    int32_t port = 80;
    std::string expectedText = "ZELMO-OK";
    int32_t timeoutSec = 30;
};

// The settings in force (the defaults above until set).
const TCL_NETWORK_SERVICE& TclGetNetworkService();
void TclSetNetworkService(const TCL_NETWORK_SERVICE& service);
