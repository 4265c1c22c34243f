// The portraits at the top of the fight screen and the two cabinet icons:
// kind 2 and 3 the cabinet icons, 4 the own portrait, 5 an opponent's
// (mirrored to face the own one, and scaled by the extra value).
#pragma once

#include <cstdint>

#include "game/sprite/task/tc_spr.h"

constexpr int32_t SPR_PORTRAIT_INDICES = 14;

class TCSprCharaIcon : public TCSpr {
public:
    // info: x, y, z and the fourth placement word; record: kind, portrait index.
    TCSprCharaIcon(MlTask* parent, const float info[4], const int32_t record[2]);

    void Main() override;
    void Draw() override;

    int32_t GetKind() const { return m_kind; }
    int32_t GetPortraitIndex() const { return m_portrait; }
    // The bank item of the scene built, -1 before.
    int32_t GetSceneItem() const { return m_sceneItem; }

    // The scene item of a portrait row (alternate or plain) at the index; -1 none.
    static int32_t PortraitScene(bool alternate, int32_t index);

private:
    void Build();

    int32_t m_kind;
    int32_t m_portrait;
    int32_t m_sceneItem = -1;
};
