// A fighting character's speech text: a 3-D text model placed every frame
// on the line from its base's direction point to its body part 2.
#pragma once

#include <cstdint>

#include "game/stage/string_model/string_model.h"

class CZp;

class CZpSerif : public CStringModel {
public:
    CZpSerif(CZp* chara, int32_t kind);
    // Text kind 0 or 1 under the character, scale 1.0; null when memory runs
    // out.
    static CZpSerif* Create(CZp* chara, int32_t kind);

    void Main() override;
    void Draw() override {}

private:
    CZp* m_chara;
};
