// In-memory models and motions for the node, motion and inverse-kinematics
// tests: records laid out in one block with their address words set, as
// relocated data would be.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "framework/core/address_word.h"
#include "graphics/lib/model/qv_node_record.h"
#include "graphics/lib/model/qv_object.h"
#include "graphics/lib/motion/qv_motion.h"
#include "tools/formats/motion_writer.h"

namespace qvtest {

inline QvNodeRecord Node(int16_t parent, QvVector t = {0, 0, 0}, QvAngleVector a = {0, 0, 0},
                         QvVector s = {1, 1, 1}, uint32_t flags = 0, int16_t slot = -1) {
    QvNodeRecord n{};
    n.flags = flags;
    n.paletteSlot = slot;
    n.parent = parent;
    n.firstChild = -1;
    n.nextSibling = -1;
    n.restTranslation = t;
    n.restAngles = a;
    n.restScale = s;
    n.inverseBind = kQvMtxIdentity;
    return n;
}

// A model record and its node array in one block; the child and sibling
// links are derived from the parent links.
class TestModel {
public:
    explicit TestModel(std::vector<QvNodeRecord> nodes, int32_t slots = 8) : m_block(new Block{}) {
        EXPECT_LE(nodes.size(), std::size(m_block->nodes));
        for (size_t i = 0; i < nodes.size(); ++i) m_block->nodes[i] = nodes[i];
        const int32_t count = int32_t(nodes.size());
        for (int32_t i = count - 1; i > 0; --i) {
            const int16_t p = m_block->nodes[i].parent;
            if (p < 0 || p >= count) continue;
            m_block->nodes[i].nextSibling = m_block->nodes[p].firstChild;
            m_block->nodes[p].firstChild = int16_t(i);
        }
        m_block->object.nodeCount = count;
        m_block->object.matrixSlotCount = slots;
        EXPECT_TRUE(PlAddrWordSet(&m_block->object.nodes, m_block->nodes));
    }
    const QvObject* get() const { return &m_block->object; }
    QvNodeRecord& node(int32_t i) { return m_block->nodes[i]; }

private:
    struct Block {
        QvObject object;
        QvNodeRecord nodes[64];
    };
    std::unique_ptr<Block> m_block;
};

// Motions come from the format writers' builder.
using ::MotionBuilder;

}  // namespace qvtest
