/*
 * Resolves logical port numbers to a group and an index within it. The constructor limits the
 * count to 0..16 and marks each port with index -1, which both lookups treat as not set until Set
 * has accepted an entry.
 */
#include "sound/port/ar_port_map.h"

ArPortMap::ArPortMap(int32_t count, int32_t sePorts, int32_t adxHandles)
    : m_count(count < 0 ? 0 : (count > kMaxPorts ? kMaxPorts : count)),
      m_groupCounts{sePorts, 0, adxHandles} {
    for (int32_t i = 0; i < kMaxPorts; ++i) {
        m_index[i] = -1;
        m_group[i] = 0;
    }
}

bool ArPortMap::Set(int32_t port, int32_t index, uint16_t group) {
    // Group 1 has a member count of 0, so the index test refuses every entry for it.
    if (port < 0 || port >= m_count || index < 0 || index >= m_count || group >= AR_GROUP_COUNT ||
        index >= m_groupCounts[group]) {
        return false;
    }
    m_index[port] = index;
    m_group[port] = group;
    return true;
}

int32_t ArPortMap::IndexOf(int32_t port) const {
    return port >= 0 && port < m_count ? m_index[port] : -1;
}

int32_t ArPortMap::GroupOf(int32_t port) const {
    return port >= 0 && port < m_count && m_index[port] >= 0 ? m_group[port] : -1;
}
