// The shot-mark watcher of one gun-hit collider of the scenery: for every
// contact the collider reports in a frame it leaves a mark effect of the
// stage's common bank, picked by the contact's kind and the shooter's mark
// row, adds a spark for kind 10, and plays the surface's material sound.
#pragma once

#include <cstdint>

#include "framework/task/task.h"

class CHitCollider;

// The mark row of a character type (0 for types without a row of their own).
int32_t BGHitMarkRow(int32_t charaType);
// The mark item for a contact kind in a row: kind 1 column 0, kinds 2 and 10
// column 1, kind 7 column 2, any other kind 13; -1 for kind 11 (no mark).
int32_t BGHitMarkItem(int32_t row, int32_t kind);
// The material sound of a material index; 0 for none or an index of 10 or
// more.
uint32_t BGHitMaterialCue(int32_t material);

class TBGHitMarks : public ApTask {
public:
    static constexpr int32_t kMarkBank = 466;   // "stage_common"
    static constexpr int32_t kSparkBank = 161;  // "common"
    static constexpr int32_t kSparkObject = 3;
    static constexpr int32_t kSparkLifetime = 1000;
    static constexpr int32_t kQuietType = 8;  // element 0 of this type: no sound

    static TBGHitMarks* Create(MlTask* parent, CHitCollider* collider);
    TBGHitMarks(MlTask* parent, CHitCollider* collider);

    void Main() override;

    CHitCollider* GetCollider() const { return m_collider; }

private:
    // The mark row of the character the collider reports (row 0 without one).
    int32_t ShooterRow();

    CHitCollider* m_collider;
};
