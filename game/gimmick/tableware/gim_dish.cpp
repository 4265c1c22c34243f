// The dish.
#include "game/gimmick/tableware/gim_dish.h"

#include "game/gimmick/damage/gim_hit_effect.h"
#include "sound/manager/sound_manager.h"

namespace {

// model, falling model, collider, (none), falling motion, (none), effect
constexpr GimTablewareRow kDishRows[GIM_DISH_VARIANTS] = {
    {25, 6, 152, -1, 80, -1, -1},
    {29, 10, 157, -1, 81, -1, 0},
    {30, 11, -1, -1, 82, -1, -1},
    {44, 12, -1, -1, 83, -1, -1},
};

}  // namespace

const GimTablewareRow& GimDishRow(int32_t variant) { return kDishRows[variant]; }

CGimDish::CGimDish(MlTask* loader, const uint8_t* root, const uint8_t* record)
    : CGimTableware(loader, root, record, GIM_TYPE_DISH, kDishRows, GIM_DISH_VARIANTS) {
    // Makes Draw use the object's own draw instead of the base's DrawModel.
    SetPlainDraw();
}

CGimDish::CGimDish(CGimTable* table, const GimTablewareRecord& record)
    : CGimTableware(table, record, GIM_TYPE_DISH, kDishRows, GIM_DISH_VARIANTS) {
    SetPlainDraw();
}

void CGimDish::Main() {
    if (Inert()) return;
    switch (m_phase) {
    case 0:
        if (CheckDataReady() != 2) return;
        NewModel(Row().model);
        if (Row().motion0 >= 0) LoadFall(Row().fallModel, Row().motion0);
        m_ready = 1;
        m_phase = 1;
        return;
    case 1:
        // Variants 2 and 3 have -1 here and go without colliders.
        if (Row().collider >= 0) LoadColliders(Row().collider);
        m_phase = 2;
        return;
    default:
        break;
    }
    // Evaluated separately so that a contact does not skip the shot check.
    const bool contact = CheckBodyHits();
    const bool shot = CheckHits(m_hitColl);
    if (contact || shot) {
        m_state = 1;
        if (m_hp <= 0) Break();
    }
    // A variant 0 dish broken above is hidden by now and fails this test. A variant 1 dish is
    // visible again as the broken dish and can still fall with its table in the same call.
    if (TableFell()) {
        StartDebris(m_fallModel);
        ReleaseAll();
        m_visible = 0;
        SoundPlaySe(GimCue(3, 30107));
    }
    Place();
}

// Variant 0 flies apart as debris, while variant 1 shows its effect and turns into variant 2.
void CGimDish::Break() {
    m_state = 1;
    if (m_variant == 0) StartDebris(m_fallModel);
    ReleaseAll();
    m_visible = 0;
    // Row() follows m_variant, so the effect must be read before the variant changes below: row 1
    // has effect 0, row 2 has none.
    if (Row().effect >= 0) {
        ShowEffect(Row().effect);
    }
    if (m_variant == 1) {
        // What is left lies on the table: the broken dish, without colliders.
        m_variant = GIM_DISH_BROKEN;
        // Row() now gives row 2: model 30, falling model 11, motion 82. m_phase is not reset, so
        // no colliders are loaded for it.
        NewModel(Row().model);
        LoadFall(Row().fallModel, Row().motion0);
        // Undoes the hiding above. Without it the broken dish would not be drawn, and TableFell
        // would never let it fall.
        m_visible = 1;
    }
    m_state = 2;
}
