// A character's gun: a part model that also keeps the muzzle and ejection
// frames, plays the gun's own motions and fires its muzzle flash. It is the
// character's attachment of its hand while it lives.
#pragma once

#include <cstdint>

#include "game/chara/effect_task/effect_holder.h"
#include "game/fighter/parts/zp_part_model.h"

class CZpPartTask : public CZpPartModel, public IMatrixSource {
public:
    CZpPartTask(CZp* chara, int32_t hand, const CZpPartRecord& record, const CZpGunData* gun);
    ~CZpPartTask() override;
    // Under the character, entered as its attachment `hand` (0 or 1); null
    // when memory runs out.
    static CZpPartTask* Create(CZp* chara, int32_t hand, const CZpPartRecord& record,
                               const CZpGunData* gun);

    void Main() override;

    // Following again, shown, at the model's base pose.
    void Restart();
    // Index 1..11 with a bank of 1 or more plays that gun motion from frame
    // 0 at the reload speed (parameter word 30); anything else leaves the
    // running motion.
    void PlayGunMotion(int32_t index);
    // Kind 0: the flash of emitter 100, kind 1: of emitter 200 (effect 0 of
    // bank 320) at the muzzle; other kinds nothing.
    void FireFlash(int32_t kind);

    const QvMatrix* GetMatrix() override { return &m_muzzle; }
    const QvMatrix* GetMuzzleFrame() const { return &m_muzzle; }
    const QvMatrix* GetEjectionFrame() const { return &m_ejection; }
    int32_t GetHand() const { return m_hand; }
    // Run by the character's destructor: the part no longer reaches it.
    void ForgetChara() { m_chara = nullptr; }
    const CZpGunData* GetGunData() const { return m_gun; }

private:
    int32_t m_hand;
    const CZpGunData* m_gun;
    QvMatrix m_muzzle = kQvMtxIdentity;
    QvMatrix m_ejection = kQvMtxIdentity;
};
