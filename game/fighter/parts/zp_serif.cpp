// The speech text's placement.
#include "game/fighter/parts/zp_serif.h"


#include "game/fighter/zp/zp.h"
#include "game/gimmick/base/gim_base.h"

namespace {

// Slides the text between the base and a bone by the character's speech parameters, then updates
// it; without a base or parameters it keeps its last placement.
constexpr int32_t kSerifPart = 2;

}  // namespace

CZpSerif::CZpSerif(CZp* chara, int32_t kind)
    : CStringModel(chara, CStringModelSetup{{0, 0, 0, 1.0f}, 1.0f, kind}), m_chara(chara) {}

CZpSerif* CZpSerif::Create(CZp* chara, int32_t kind) { return new CZpSerif(chara, kind); }

void CZpSerif::Main() {
    const CsdRecord* csd = m_chara->GetCsdRecord();
    const CGimBase* base = m_chara->GetBaseGimmick();
    if (csd != nullptr && base != nullptr) {
        const QvVector4& d = *base->GetBasePos();
        QvVector4 p;
        m_chara->GetBonePosition(&p, m_chara->GetPartBone(kSerifPart));
        const float t = csd->speechPosition;
        // t is not clamped: 0 gives the base point, 1 the bone, and 0.25 between heights 0 and 40
        // gives 10.
        SetPos({d.x + (p.x - d.x) * t, d.y + (p.y - d.y) * t, d.z + (p.z - d.z) * t, 1.0f});
        SetScale(csd->speechScale);
    }
    Update();
}
