// The Japan stage's bomb thrower.
#include "game/gimmick/bomber/gim_bomber_man.h"

#include <cstring>

#include "engine/data_bank/data_bank.h"
#include "game/gimmick/base/gim_placement.h"
#include "game/gimmick/bomber/bomber_bomb.h"
#include "game/gimmick/factory_arm/gim_factory_common.h"
#include "game/stage/scene/scene_table.h"
#include "graphics/lib/math/qv_matrix_rotate.h"
#include "graphics/lib/math/qv_random.h"

namespace {

// Every rank row is the same.
constexpr GimBomberRankRow kRow = {{200, 90}, {100, 100}, {360, 180}, 0.0f, {1, 1}};

// The aim pair as a fraction of the way.
float AimFraction(const GimRankPair& p) {
    // An equal pair is a fixed aim: kRow's {100, 100} gives 1.0, the fighter's own position.
    if (p.high == p.low) return float(p.high) / 100.0f;
    return (float(p.low) + qvRandomFloat(float(p.high - p.low + 1))) / 100.0f;
}

// Bombs per throw: 1 + qvRandomInt(high) when equal.
int32_t BombCount(const GimRankPair& p) {
    // Equal values still draw: a pair of {3, 3} means one more than a draw from qvRandomInt(3),
    // not a fixed three.
    if (p.high == p.low) return 1 + int32_t(qvRandomInt(uint32_t(p.high)));
    return p.low + int32_t(qvRandomInt(uint32_t(p.high - p.low + 1)));
}

}  // namespace

// The placement is used only if node 0 exists and node 1 does not. In all other cases m_placement
// is cleared and the fields it would have filled get fixed values, so the thrower works either
// way.
CGimBomberMan::CGimBomberMan(MlTask* parent, const uint8_t* root, const uint8_t* record)
    : CGimBase(parent, root, record) {
    m_type = GIM_TYPE_BOMBER_MAN;
    m_bank = kBank;
    if (GetNode(0) != nullptr && GetNode(1) == nullptr && TakePlacement() != 0) {
        // The position is written back into the placement record as its anchor, as raw bytes at an
        // offset.
        const float anchor[4] = {m_pos.x, m_pos.y, m_pos.z, m_pos.w};
        std::memcpy(m_placement + GIM_PLACEMENT_ANCHOR, anchor, sizeof anchor);
    } else {
        m_placement = nullptr;
        m_ready = 0;
        m_visible = 1;
        m_pos = {164.0f, 55.0f, -157.0f, 1.0f};
        m_alive = 1;
        m_rotX = m_rotY = m_rotZ = 0;
    }
    m_areaPoint = m_pos;
}

CGimBomberMan::~CGimBomberMan() { m_BombModel = nullptr; }

const GimBomberRankRow& CGimBomberMan::RankRow(int32_t /*row*/) { return kRow; }

// The states only move forward: load the model, wait for play, throw, finish. Once the scene
// result is no longer 2 the thrower stops for good.
void CGimBomberMan::Main() {
    switch (m_BomberState) {
        case 0:
            if (!AwaitBank(kBank)) return;
            m_BombModel = DataBank_GetObject(kBank, 0);
            m_ready = 1;
            m_BomberState = 1;
            return;
        case 1:
            if (GetSceneResultArg() <= 0) return;
            m_ThrowInterval = GimRankPairInt(RankRow(GimRankRow()).interval);
            m_ThrowTimer = 0;
            m_BomberState = 2;
            return;
        case 2:
            if (SceneGetResult() != 2) {
                m_BomberState = 3;
                return;
            }
            // Counts calls, not scaled time. The throw comes when the count passes the interval,
            // so an interval of 90 throws on the 91st call.
            ++m_ThrowTimer;
            if (m_ThrowTimer <= m_ThrowInterval) return;
            Throw();
            // Timer and interval are renewed even if Throw found no fighter, so a skipped throw is
            // not made up for but waits a whole new interval.
            m_ThrowTimer = 0;
            m_ThrowInterval = GimRankPairInt(RankRow(GimRankRow()).interval);
            return;
        default:
            return;
    }
}

// Each bomb of a throw draws its own aim and flight time. The target lies on the line from thrower
// to fighter: from x 164 to a fighter at x 64, a fraction of 0.5 gives x 114.
void CGimBomberMan::Throw() {
    QvVector4 player;
    if (!GimFactory::PlayerPosition(&player)) return;
    const GimBomberRankRow& row = RankRow(GimRankRow());
    const int32_t n = BombCount(row.bombs);
    for (int32_t i = 0; i < n; ++i) {
        const float t = AimFraction(row.aim);
        QvVector4 target{m_pos.x + (player.x - m_pos.x) * t, m_pos.y + (player.y - m_pos.y) * t,
                         m_pos.z + (player.z - m_pos.z) * t, 1.0f};
        // Turns the target about the thrower's vertical axis by up to the spread to either side,
        // which keeps its distance. The angle is converted at 182.04445 units per degree, so 10
        // degrees become 1820. The spread of 0 in kRow skips this step.
        if (row.spread > 0.0f) {
            const float degrees = qvRandomFloat(row.spread * 2.0f) - row.spread;
            QvMatrix turn;
            qvMtxRotateY(&turn, &kQvMtxIdentity, int32_t(degrees * 182.04445f));
            const QvVector v{target.x - m_pos.x, target.y - m_pos.y, target.z - m_pos.z};
            QvVector4 turned;
            qvMtxTransformVector(&turned, &turn, &v);
            target = {m_pos.x + turned.x, m_pos.y + turned.y, m_pos.z + turned.z, 1.0f};
        }
        // The fraction also shortened the height, so it is set back to the fighter's: the arc has
        // to meet the level at which the bomb lands.
        target.y = player.y;
        const BomberThrow throwRecord{m_BombModel, m_pos, target, GimRankPairInt(row.flight)};
        // The new task gets this thrower as its parent and no pointer is kept here. m_ThrowCount
        // counts bombs, not throws.
        new TBomberBomb(this, throwRecord);
        ++m_ThrowCount;
    }
}
