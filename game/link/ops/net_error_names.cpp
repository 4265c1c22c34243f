/*
 * Turns a link error code into the number and name to show.
 */
#include "game/link/manager/private_network_mgr.h"

namespace {
// The code is the index, so rows must keep the order of the codes. Numbers repeat, as 6381 does.
constexpr NetErrorRow kRows[NET_ERROR_CODES] = {
    {7000, "NONE"},
    {6380, "UNKNOWN"},
    {6381, "CONNECTION_TIMEOUT"},
    {6381, "SYNCH_TIMEOUT"},
    {6381, "BGDISP_TIMEOUT"},
    {6381, "INPUT_TIMEOUT"},
    {6381, "BATTLERECV_TIMEOUT"},
    {6382, "BOTH_MASTER"},
    {6382, "BOTH_SLAVE"},
    {6380, "OPPONENT_ERROR"},
    {6382, "CABINET_ID"},
    {6380, "NEGOTIATION_ID"},
    {6380, "NEGOTIATION_TIMEOUT"},
    {6389, "PACKETLOST"},
    {6381, "CHECK_TIMEOUT"},
    {6383, "DIFFERENT_RESOLUTION"},
};
}  // namespace

NetErrorRow GetErrorName(int32_t code) {
    // Negative or too large codes give the UNKNOWN row.
    return code >= 0 && code < NET_ERROR_CODES ? kRows[code] : kRows[NET_ERROR_UNKNOWN];
}
