// The warehouse's cardboard stack: no life, no hits; it turns see-through
// while it stands between player 0's camera and player 0's character.
#pragma once

#include <cstdint>

#include "game/gimmick/base/gim_base.h"

class CGimCardBoard : public CGimBase {
public:
    static constexpr int32_t kBank = 475;
    static constexpr float kSeeThroughAlpha = 0.2f;
    // The attribute byte of the stack's view mesh.
    static constexpr int32_t kViewAttribute = 31;
    // Per shape variant (0, 1): the model object and the view mesh item.
    static constexpr int32_t kObjects[2] = {107, 108};
    static constexpr int32_t kViewMeshes[2] = {298, 299};

    // Nodes 0 and 1: the placement record and the variant word.
    CGimCardBoard(MlTask* loader, const uint8_t* root, const uint8_t* record);
    ~CGimCardBoard() override;

    void Prepare() override {}
    void Main() override;
    void Draw() override;
    void DrawPost() override {}
    void Finish() override;

    int32_t GetBoxState() const { return m_boxState; }
    int32_t GetVariant() const { return m_variant; }
    HyObject* GetDrawObject() const { return m_drawObj; }

private:
    void ViewTest();

    const uint8_t* m_paramNode = nullptr;
    int32_t m_variant = 0;
    int32_t m_boxState = 0;
};
