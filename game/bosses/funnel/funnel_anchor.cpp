// The anchors a unit flies to: the stage gimmicks 1 to the boss's anchor
// count in its area, raised by the unit's height offset. Each of the two
// unit groups marks the anchors it holds in its own mask.
#include <cmath>

#include "game/bosses/funnel/funnel.h"
#include "game/chara/chara_mgr/chara_mgr.h"
#include "game/gimmick/base/gim_base.h"
#include "graphics/lib/math/qv_random.h"

namespace {

// Settles which stage anchor the unit flies to next and keeps the boss's record of the taken ones.
// The three pickers first decide on a number and then hand it to TakeAnchor, which swaps the
// unit's bit in its group's mask and loads the flight target and aim. A picker that returns false
// leaves the unit's old anchor and target in place. Anchor 0 stands for none.
float AnchorDistance2(const QvVector4& a, const QvVector4& b) {
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return dx * dx + dy * dy + dz * dz;
}

bool AnchorHeld(int32_t mask, int32_t n) { return (mask & (1 << n)) != 0; }

}  // namespace

bool CFunnel::AnchorAt(int32_t n, QvVector4* position, QvVector4* look) const {
    const CGimBase* gimmick = n > 0 ? m_boss->FindAreaGimmick(n) : nullptr;
    if (gimmick == nullptr) return false;
    const QvVector4 at = *gimmick->GetPosition();
    const QvVector4 to = *gimmick->GetLookPoint();
    const float dx = to.x - at.x, dy = to.y - at.y, dz = to.z - at.z;
    const float length = std::sqrt(dx * dx + dy * dy + dz * dz);
    *look = length > 0.0f ? QvVector4{dx / length, dy / length, dz / length, 0.0f} : QvVector4{0, 0, 1.0f, 0};
    *position = {at.x, at.y + m_anchorHeight, at.z, 1.0f};
    return true;
}

// The old bit is cleared before the new one is set, so taking the anchor already held leaves it
// marked. Moving from 2 to 5 turns a mask of 4 into 32. With n = 0 the lookup fails, so m_target
// and m_aim keep their last values.
void CFunnel::TakeAnchor(int32_t n) {
    int32_t mask = m_boss->GetAnchorMask(m_anchorGroup);
    if (m_anchor > 0) mask &= ~(1 << m_anchor);
    if (n > 0) mask |= 1 << n;
    m_boss->SetAnchorMask(m_anchorGroup, mask);
    m_anchor = n;
    QvVector4 position, look;
    if (AnchorAt(n, &position, &look)) {
        m_target = position;
        m_aim = look;
    }
}

void CFunnel::ReleaseAnchor() { TakeAnchor(0); }

bool CFunnel::MoveToAnchor() {
    const int32_t n = m_boss->PickAnchor(m_anchor);
    QvVector4 position, look;
    // Checked before TakeAnchor, which would store the number even for an anchor without a
    // gimmick.
    if (n == 0 || !AnchorAt(n, &position, &look)) return false;
    TakeAnchor(n);
    return true;
}

bool CFunnel::PickAimAnchor() {
    const CZp* rival = CCharaMgr::GetRivalChara(0);
    if (rival == nullptr) return false;
    QvVector4 rivalAt;
    rival->GetWorldPosition(&rivalAt);
    QvVector4 base = rivalAt;
    if (const CGimBase* gimmick = rival->GetBaseGimmick()) base = *gimmick->GetPosition();
    // The nearest and second-nearest anchors to the rival's base.
    int32_t best[2] = {0, 0};
    float bestD[2] = {0, 0};
    QvVector4 at[2] = {};
    const int32_t count = m_boss->GetAnchorCount();
    for (int32_t n = 1; n <= count; ++n) {
        QvVector4 position, look;
        if (!AnchorAt(n, &position, &look)) continue;
        const float d = AnchorDistance2(position, base);
        if (best[0] == 0 || d < bestD[0]) {
            // The old nearest moves down to second before it is overwritten: distances 50, 20, 30
            // end as 20 and 30.
            best[1] = best[0], bestD[1] = bestD[0], at[1] = at[0];
            best[0] = n, bestD[0] = d, at[0] = position;
        } else if (best[1] == 0 || d < bestD[1]) {
            best[1] = n, bestD[1] = d, at[1] = position;
        }
    }
    if (best[0] == 0) return false;
    int32_t mask = m_boss->GetAnchorMask(m_anchorGroup);
    int32_t chosen = 0;
    if (best[1] == 0) {
        if (AnchorHeld(mask, best[0]) && best[0] != m_anchor) return false;
        chosen = best[0];
    } else {
        // Only this local copy changes. Variant 1 may thus choose its own anchor again, while
        // other variants count it as held: on 3, with 3 and 5 nearest and 5 free, they move to 5.
        if (m_variant == 1 && m_anchor > 0) mask &= ~(1 << m_anchor);
        const bool held0 = AnchorHeld(mask, best[0]), held1 = AnchorHeld(mask, best[1]);
        if (held0 && held1) return false;
        if (held0) {
            chosen = best[1];
        } else if (held1) {
            chosen = best[0];
        } else {
            // Both are free in this group, so the one the other group has not marked wins. If that
            // does not separate them, the anchor closer to the rival itself does, and a tie goes
            // to best[0].
            const int32_t other = m_boss->GetAnchorMask(1 - m_anchorGroup);
            const bool other0 = AnchorHeld(other, best[0]), other1 = AnchorHeld(other, best[1]);
            if (other0 != other1) {
                chosen = other0 ? best[1] : best[0];
            } else {
                chosen = AnchorDistance2(at[0], rivalAt) <= AnchorDistance2(at[1], rivalAt) ? best[0] : best[1];
            }
        }
    }
    TakeAnchor(chosen);
    return true;
}

bool CFunnel::PickVisibleAnchor() {
    int32_t seen[32];
    int32_t n = 0;
    const int32_t count = m_boss->GetAnchorCount();
    // The second limit keeps the list within seen[32]. Held anchors are not filtered out here.
    for (int32_t i = 1; i <= count && n < 32; ++i) {
        QvVector4 position, look;
        if (AnchorAt(i, &position, &look) && OnScreenPoint(position)) seen[n++] = i;
    }
    if (n == 0) return false;
    TakeAnchor(seen[qvRandomInt(uint32_t(n))]);
    return true;
}
