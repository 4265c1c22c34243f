// Signboards placed over the sample Hong Kong bank (the cover gimmicks'
// fixture), with fighters of chosen areas that shots can come from.
#pragma once

#include <cstring>
#include <vector>

#include "game/gimmick/blast/gim_blast_task.h"
#include "game/gimmick/sign_part/gim_sign_part.h"
#include "game/gimmick/signboard/gim_signboard.h"
#include "tests/game/gimmick/cover_fixture.h"
#include "tests/game/gimmick/gim_hit_fakes.h"

class SignTest : public CoverTest {
protected:
    // A signboard of the variant at the place, run until its parts are loaded.
    CGimSignboard* Board(int32_t variant, int32_t partHp, int32_t area = 1,
                         const QvVector4& at = {300.0f, 20.0f, 40.0f, 1.0f}, int32_t blastDamage = 30) {
        GimEntityDesc e = Entity("CGimSignboard", {}, true);
        e.placement.area = area;
        e.placement.blastDamage = blastDamage;
        e.placement.pos[0] = at.x;
        e.placement.pos[1] = at.y;
        e.placement.pos[2] = at.z;
        e.hide.area = area;
        e.parameter = GimWriteSignboardParam(variant, partHp);
        return PlaceOne<CGimSignboard>(e, 3);
    }
    // Shoots the part with a bullet of this damage from the fighter (null:
    // from nobody known) and runs one frame.
    void Hit(CGimSignPart* part, float damage, const CZp* shooter = nullptr) {
        Shoot(part->GetHitColl(), damage, {0.0f, 0.0f, 0.0f, 1.0f},
              shooter != nullptr ? shooter->GetHandle() : kNoShooter);
        Frame();
    }
    static int Count(const std::vector<uint32_t>& cues, uint32_t cue) {
        int n = 0;
        for (uint32_t c : cues) n += c == cue ? 1 : 0;
        return n;
    }
    // The effect tasks under the part with this bank and number.
    static std::vector<TGimEffectTask*> Effects(const CGimSignPart* part, int32_t bank, int32_t number) {
        std::vector<TGimEffectTask*> out;
        for (TGimEffectTask* e : Children<TGimEffectTask>(part))
            if (e->GetBank() == bank && e->GetNumber() == number) out.push_back(e);
        return out;
    }

    FakeFighters m_fighters;
};
