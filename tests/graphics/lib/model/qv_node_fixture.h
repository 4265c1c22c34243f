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

// Builds a motion: channels added in order, then laid out with their keys
// in one block.
class MotionBuilder {
public:
    MotionBuilder(uint32_t flags, float start, float end) : m_header{flags, start, end, 0, 0} {}

    // The channel's play mode is ORed into its type word; by default it
    // clamps to a range wide enough to leave every frame as it is.
    struct ChannelSpec {
        uint32_t kind;
        uint32_t type;
        int32_t node;
        uint32_t play = QV_MOTION_PLAY_CLAMP;
        float mapStart = -1e9f, mapEnd = 1e9f;
        float activeStart = -1e9f, activeEnd = 1e9f;
    };

    // Keys given as raw records of one layout.
    template <class Key>
    MotionBuilder& Add(const ChannelSpec& spec, const std::vector<Key>& keys) {
        Pending p;
        p.channel = {spec.kind,
                     spec.type | spec.play,
                     spec.node,
                     spec.activeStart,
                     spec.activeEnd,
                     spec.mapStart,
                     spec.mapEnd,
                     int32_t(keys.size()),
                     0,
                     0};
        p.keys.resize(keys.size() * sizeof(Key));
        if (!keys.empty()) std::memcpy(p.keys.data(), keys.data(), p.keys.size());
        m_pending.push_back(std::move(p));
        return *this;
    }

    // Lays the motion out; the result stays valid while this builder lives.
    const QvMotion* Build() {
        size_t keyBytes = 0;
        for (const Pending& p : m_pending) keyBytes += (p.keys.size() + 7) & ~size_t(7);
        const size_t channelBytes = m_pending.size() * sizeof(QvMotionChannel);
        m_storage.assign((sizeof(QvMotion) + 12 + channelBytes + keyBytes) / 8 + 2, 0);
        auto* base = reinterpret_cast<uint8_t*>(m_storage.data());
        auto* motion = reinterpret_cast<QvMotion*>(base);
        *motion = m_header;
        motion->channelCount = int32_t(m_pending.size());
        auto* channels = reinterpret_cast<QvMotionChannel*>(base + 24);
        uint8_t* keys = base + 24 + channelBytes;
        for (size_t i = 0; i < m_pending.size(); ++i) {
            channels[i] = m_pending[i].channel;
            std::memcpy(keys, m_pending[i].keys.data(), m_pending[i].keys.size());
            if (!m_pending[i].keys.empty()) {
                EXPECT_TRUE(PlAddrWordSet(&channels[i].keys, keys));
            }
            keys += (m_pending[i].keys.size() + 7) & ~size_t(7);
        }
        if (!m_pending.empty()) {
            EXPECT_TRUE(PlAddrWordSet(&motion->channels, channels));
        }
        return motion;
    }

private:
    struct Pending {
        QvMotionChannel channel;
        std::vector<uint8_t> keys;
    };
    QvMotion m_header;
    std::vector<Pending> m_pending;
    std::vector<uint64_t> m_storage;
};

}  // namespace qvtest
