// Map from logical port numbers to (group, index): group 0 the SE ports,
// group 1 a group without members, group 2 the ADX stream handles.
#pragma once

#include <cstdint>

enum : uint16_t { AR_GROUP_SE_PORT = 0, AR_GROUP_EMPTY = 1, AR_GROUP_ADX = 2, AR_GROUP_COUNT = 3 };

class ArPortMap {
public:
    static constexpr int32_t kMaxPorts = 16;

    // `count` logical ports; the groups' member counts bound their indices.
    ArPortMap(int32_t count, int32_t sePorts, int32_t adxHandles);

    // False unless port and index are below the map's count, the group is
    // below 3 and the index below that group's member count.
    bool Set(int32_t port, int32_t index, uint16_t group);
    // -1 for a port out of range or not set.
    int32_t IndexOf(int32_t port) const;
    int32_t GroupOf(int32_t port) const;
    int32_t Count() const { return m_count; }

private:
    int32_t m_count;
    int32_t m_groupCounts[AR_GROUP_COUNT];
    int32_t m_index[kMaxPorts];
    uint16_t m_group[kMaxPorts];
};
