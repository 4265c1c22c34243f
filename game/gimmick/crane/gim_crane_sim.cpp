// The crane's trolley and its rope and beam: 15 points and 22 links relaxed
// 40 times a frame, with the floor, the post and the wall slot as obstacles.
#include <cmath>
#include <cstdlib>

#include "framework/core/frame_timer.h"
#include "game/chara/chara_mgr/chara_mgr.h"
#include "game/fighter/zp/zp.h"
#include "game/gimmick/crane/gim_crane.h"
#include "game/stage/scene/scene_table.h"
#include "graphics/lib/math/qv_angle.h"
#include "graphics/lib/math/qv_random.h"
#include "sound/manager/sound_manager.h"

namespace {

// Moves a trolley point and lets a rope and beam follow it as loose points joined by links.
// BuildSimulation has to run first, as it sets the points, the rest lengths and the anchor. Step
// then updates the anchor, adds the pull and gravity to the velocities, moves the points and has
// Relax bring them back within links and obstacles. Velocities are then taken from the distance
// covered since the last step, so what Relax corrected carries over into the next one.
constexpr QvVector4 kCraneStart[CGimCrane::kNodes] = {
    {0.0f, 57.24f, 0.0f, 1.0f},
    {0.0f, 57.24f - 1.8f * 1, 0.0f, 1.0f},
    {0.0f, 57.24f - 1.8f * 2, 0.0f, 1.0f},
    {0.0f, 57.24f - 1.8f * 3, 0.0f, 1.0f},
    {0.0f, 57.24f - 1.8f * 4, 0.0f, 1.0f},
    {0.0f, 57.24f - 1.8f * 5, 0.0f, 1.0f},
    {0.0f, 57.24f - 1.8f * 6, 0.0f, 1.0f},
    {0.0f, 57.24f - 1.8f * 7, 0.0f, 1.0f},
    {0.0f, 37.34f, 0.0f, 1.0f},
    {0.0f, 22.44f, 0.0f, 1.0f},
    {-32.5f, 22.44f, -3.0f, 1.0f},
    {32.5f, 22.44f, -3.0f, 1.0f},
    {-32.5f, 22.44f, 3.0f, 1.0f},
    {32.5f, 22.44f, 3.0f, 1.0f},
    {0.0f, 12.44f, 0.0f, 1.0f},
};
// Node pairs, ended by a pair of -1 words.
constexpr int32_t kCraneLinkTable[][2] = {
    {0, 1},   {1, 2},  {2, 3},  {3, 4},  {4, 5},  {5, 6},   {6, 7},   {7, 8},
    {8, 10},  {8, 11}, {8, 12}, {8, 13}, {8, 9},  {10, 11}, {11, 13}, {13, 12},
    {12, 10}, {10, 9}, {11, 9}, {12, 9}, {13, 9}, {9, 14},  {-1, -1},
};

constexpr float kCraneGravity = 0.29400003f;
constexpr int kCraneRelaxPasses = 40;
constexpr float kCraneBounce = -0.9f;
constexpr float kCraneLinkStiffness = 0.2f;
constexpr float kCraneDamping = 0.97f;
constexpr float kCraneSlotHalf = 5.0f;
constexpr float kCraneBeamLength = 65.0f;
constexpr float kCraneEdgePull = 0.1f;

float CraneLength(float x, float y, float z) { return std::sqrt(x * x + y * y + z * z); }

}  // namespace

void CGimCrane::BuildSimulation() {
    m_frameCounter = 0;
    for (int32_t i = 0; i < kNodes; ++i)
        m_node[i] = {kCraneStart[i], kCraneStart[i], {0, 0, 0, 0}, {0, 0, 0, 1}};
    m_linkCount = 0;
    while (kCraneLinkTable[m_linkCount][0] != -1 || kCraneLinkTable[m_linkCount][1] != -1)
        ++m_linkCount;
    std::free(m_links);
    m_links = static_cast<Link*>(std::calloc(size_t(m_linkCount), sizeof(Link)));
    if (m_links == nullptr) {
        // A zero count keeps Relax away from the null array.
        m_linkCount = 0;
    } else {
        for (int32_t i = 0; i < m_linkCount; ++i) {
            const QvVector4& a = kCraneStart[kCraneLinkTable[i][0]];
            const QvVector4& b = kCraneStart[kCraneLinkTable[i][1]];
            // The start pose fixes the rest length, so a fresh rope has no stretch: nodes 7 and 8
            // start at y 44.64 and 37.34, which gives 7.3.
            const float rest = CraneLength(b.x - a.x, b.y - a.y, b.z - a.z);
            m_links[i] = {kCraneLinkTable[i][0], kCraneLinkTable[i][1], rest, rest};
        }
    }
    m_anchor = m_node[0].pos;
}

void CGimCrane::Step() {
    MoveTrolley();
    PullBeam();
    const float d = m_target.z - m_anchor.z;
    // At most 0.5 of the gap is closed a step, and gaps under 0.1 are left: a gap of 3 moves 0.5,
    // a gap of 0.3 closes at once.
    if (std::fabs(d) >= 0.1f) m_anchor.z += d < -0.5f ? -0.5f : (d > 0.5f ? 0.5f : d);
    if (GetSceneResultArg() > 0) ++m_frameCounter;
    for (Node& n : m_node) {
        n.vel.y -= kCraneGravity;
        n.pos.x += n.vel.x;
        n.pos.y += n.vel.y;
        n.pos.z += n.vel.z;
    }
    Relax();
    for (Node& n : m_node) {
        n.vel = {(n.pos.x - n.prev.x) * kCraneDamping, (n.pos.y - n.prev.y) * kCraneDamping,
                 (n.pos.z - n.prev.z) * kCraneDamping, n.vel.w};
        n.prev = n.pos;
    }
}

void CGimCrane::MoveTrolley() {
    m_anchor.y = kAnchorY;
    if (m_phase == 0) {
        // The sway repeats every 144 counts, its argument running from 0 to 143 x 455 = 65065. It
        // stands still while Step holds m_frameCounter.
        m_anchor.x = 25.0f * qvSin(QvAngle((m_frameCounter % 144) * 455));
        m_target.z = -60.0f;
        if (std::fabs(-60.0f - m_anchor.z) < 10.0f) m_phase = 1;
    } else {
        if (m_anchor.x < m_leftLimit) {
            // The sign of the old speed marks the arrival. Later steps still find the trolley
            // beyond the limit, but with the speed already turned, so the wait and the sound do
            // not start again.
            if (m_speed < 0.0f) {
                m_wait = 30.0f;
                SoundPlaySe(kCueLeftEnd);
            }
            m_speed = 1.2f;
            if (const CZp* player = CCharaMgr::GetPlayerChara(0)) {
                const QvVector4 origin{0.0f, 0.0f, 0.0f, 1.0f};
                player->LocalToWorld(&m_target, &origin);
            }
            // The player's z is reduced to one of two lanes, split at -60. Without a player the
            // old target stays and maps to the same lane again.
            m_target.z = m_target.z >= -60.0f ? -50.0f : -70.0f;
        } else if (m_anchor.x > 20.0f) {
            if (m_speed > 0.0f) {
                m_wait = 30.0f;
                m_leftLimit = qvRandomInt(3) == 0 ? -20.0f : -32.0f;
                SoundPlaySe(kCueRightEnd);
            }
            m_speed = -0.8f;
        }
        if (GetSceneResultArg() < 1) {
            // the trolley holds
        } else if (m_wait >= 0.0f) {
            m_wait -= CFrameTimer::GetScaledStep();
        } else {
            m_anchor.x += m_speed;
        }
    }
}

void CGimCrane::PullBeam() {
    if (m_anchor.x >= 0.0f) return;
    Node& n = m_node[m_target.z >= -60.0f ? 13 : 11];
    const float vx = m_target.x - n.pos.x, vy = m_target.y - n.pos.y, vz = m_target.z - n.pos.z;
    const float len = CraneLength(vx, vy, vz);
    if (len > 3.0f && GetSceneResultArg() >= 0) {
        // The pull is 0.2 along the full 3D direction with its y part dropped: offsets of 30, -40
        // and 0 have length 50 and add 0.12 to x.
        n.vel.x += 0.2f * vx / len;
        n.vel.z += 0.2f * vz / len;
    }
}

// Relax calls this before the links and after each one, so every link starts from points that are
// on the anchor and above the floor. With 22 links that makes 23 calls a pass.
void CGimCrane::PinAndClamp() {
    m_node[0].pos = m_anchor;
    // prev follows the anchor too, so Step derives a zero velocity for node 0 instead of the
    // trolley's own movement.
    m_node[0].prev = m_anchor;
    m_node[0].vel = {0.0f, 0.0f, 0.0f, m_node[0].vel.w};
    for (int32_t i = 10; i <= 13; ++i) {
        Node& c = m_node[i];
        if (c.pos.y >= kFloorY) continue;
        c.pos.y = kFloorY;
        if (c.vel.y < 0.0f) c.vel.y *= kCraneBounce;
    }
    for (int32_t i = 2; i <= 8; ++i) {
        float& x = m_node[i].pos.x;
        if (x < -kRopeClamp) x = -kRopeClamp;
        if (x > kRopeClamp) x = kRopeClamp;
    }
}

void CGimCrane::Relax() {
    for (int pass = 0; pass < kCraneRelaxPasses; ++pass) {
        PinAndClamp();
        for (int32_t i = 0; i < m_linkCount; ++i) {
            QvVector4& a = m_node[m_links[i].a].pos;
            QvVector4& b = m_node[m_links[i].b].pos;
            const float dx = b.x - a.x, dy = b.y - a.y, dz = b.z - a.z;
            const float e = CraneLength(dx, dy, dz);
            if (e > 0.0f) {
                // Each end takes a fifth of the error, which leaves 60 percent of it: at length 10
                // and rest 5, c is 0.1, both ends move 1 along the link and the length becomes 8.
                const float c = kCraneLinkStiffness * (e - m_links[i].rest) / e;
                a.x += c * dx;
                a.y += c * dy;
                a.z += c * dz;
                b.x -= c * dx;
                b.y -= c * dy;
                b.z -= c * dz;
            }
            PinAndClamp();
        }
        for (int32_t i = 10; i <= 13; ++i) KeepClearOfPost(m_node[i]);
        KeepEdgeClear(12, 13);
        KeepEdgeClear(10, 11);
    }
}

void CGimCrane::KeepClearOfPost(Node& corner) {
    QvVector4& p = corner.pos;
    const float dx = p.x - kPostX, dz = p.z - kPostZ;
    const float r = std::sqrt(dx * dx + dz * dz);
    // A corner inside the post is moved straight out to its radius. Within 0.3 of the axis it is
    // left alone, which also keeps the division away from zero.
    if (r > 0.3f && r < kPostRadius) {
        p.x = kPostX + kPostRadius * dx / r;
        p.z = kPostZ + kPostRadius * dz / r;
    }
    // The wall slot beyond the post.
    const float side = p.z - kPostZ;
    // Past the post a corner is kept at least 5 from kPostZ, on the side where the radial push
    // left it: a side of 2 becomes 5. At exactly 0 there is no side to choose, so it stays.
    if (p.x > kPostX && std::fabs(side) < kCraneSlotHalf) {
        if (side > 0.0f)
            p.z = kPostZ + kCraneSlotHalf;
        else if (side < 0.0f)
            p.z = kPostZ - kCraneSlotHalf;
    }
}

// Seen from above, the edge is a line from first to second. If its nearest point to the post lies
// inside the radius, that point is moved out to the circle, and second is drawn towards the place
// where a full-length edge from first through it would end. first is not moved.
void CGimCrane::KeepEdgeClear(int32_t first, int32_t second) {
    const QvVector4& a = m_node[first].pos;
    QvVector4& b = m_node[second].pos;
    const float ex = b.x - a.x, ez = b.z - a.z;
    const float len2 = ex * ex + ez * ez;
    if (len2 <= 0.0f) return;
    const float t = ((kPostX - a.x) * ex + (kPostZ - a.z) * ez) / len2;
    // The nearest point then lies beyond an end of the edge, and KeepClearOfPost already handles
    // the corners.
    if (t < 0.0f || t > 1.0f) return;
    const float px = a.x + t * ex, pz = a.z + t * ez;
    const float ox = px - kPostX, oz = pz - kPostZ;
    const float r = std::sqrt(ox * ox + oz * oz);
    if (r >= kPostRadius || r <= 0.0f) return;
    m_edgeContact = {kPostX + kPostRadius * ox / r, 0.0f, kPostZ + kPostRadius * oz / r, 1.0f};
    const float cx = m_edgeContact.x - a.x, cz = m_edgeContact.z - a.z;
    const float cl = std::sqrt(cx * cx + cz * cz);
    if (cl <= 0.0f) return;
    m_edgeEnd = {a.x + kCraneBeamLength * cx / cl, 0.0f, a.z + kCraneBeamLength * cz / cl, 1.0f};
    float fx = kCraneEdgePull * (m_edgeEnd.x - b.x), fz = kCraneEdgePull * (m_edgeEnd.z - b.z);
    const float fl = std::sqrt(fx * fx + fz * fz);
    // The pull is a tenth of the gap, capped at 1 a call: a gap of 5 moves 0.5, a gap of 30 moves
    // 1 instead of 3.
    if (fl > 1.0f) {
        fx /= fl;
        fz /= fl;
    }
    b.x += fx;
    b.z += fz;
}
