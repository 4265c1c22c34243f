// A model that hangs on a node of a fighting character's skeleton (its gun,
// a display part): a task under the character that follows the node every
// frame, unless told not to, and draws in the game pass with the
// character's opacity.
#pragma once

#include <cstdint>

#include "framework/task/task.h"
#include "game/chara/model_obj/model_obj.h"
#include "game/fighter/parts/zp_part_records.h"
#include "graphics/lib/math/qv_matrix.h"

class CZp;
struct HyNodeMatrices;

class CZpPartModel : public ApTask {
public:
    // Under the character, the record's model bound.
    CZpPartModel(CZp* chara, const CZpPartRecord& record);
    // Null when memory runs out.
    static CZpPartModel* Create(CZp* chara, const CZpPartRecord& record);

    void Main() override;
    void Draw() override;

    virtual void SetVisible(int32_t visible) { m_model.SetVisible(visible); }
    virtual void SetFrame(const float frame[16]);
    virtual void ApplyNodeAttr(const HyNodeMatrices* record) { m_model.ApplyNodeAttr(record); }
    virtual const QvMatrix* GetFrame() const { return &m_frame; }

    // 1: follow the node; 0: keep the last frame (the model still animates).
    void SetMode(int32_t follow) { m_follow = follow; }
    int32_t GetMode() const { return m_follow; }
    const CZpPartRecord& GetRecord() const { return m_record; }
    CModelObj* GetModel() { return &m_model; }
    CZp* GetChara() const { return m_chara; }

protected:
    CZp* m_chara;
    CZpPartRecord m_record;
    int32_t m_follow = 1;
    QvMatrix m_frame = kQvMtxIdentity;
    CModelObj m_model;
};
