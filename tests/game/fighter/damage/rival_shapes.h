// A rival's body for the shot tests: hit shapes of one sphere (radius 1) on
// part 1, which lies 3 to the character's right, posed from a fixed node set.
#pragma once

#include <memory>
#include <vector>

#include "game/collision/model_shape/model_hit_shapes.h"
#include "game/fighter/zp/zp.h"
#include "tests/support/posed_object.h"
#include "tools/formats/hit_shape_writer.h"

class RivalShapes {
public:
    explicit RivalShapes(CZp* rival) : m_rival(rival) {
        const QvMatrix nodes[3] = {At(0, 0, 0), At(3.0f, 0, 0), At(0, 2.0f, 0)};
        m_posed = std::make_unique<PosedObject>(nodes, 3);
        m_data = WriteHitShapes({HitShapeSphere(1, 1.0f)});
        const void* data[3] = {m_data.data(), nullptr, nullptr};
        const uint32_t size[3] = {uint32_t(m_data.size()), 0, 0};
        m_shapes = std::make_unique<CModelHitShapes>(rival, data, size);
        Place();
    }
    // The shapes moved with the character.
    void Place() {
        QvMatrix world;
        m_rival->GetWorldMatrix(&world);
        m_shapes->UpdateMatrices(&world, m_posed->Get());
    }

private:
    static QvMatrix At(float x, float y, float z) {
        QvMatrix m = kQvMtxIdentity;
        const QvVector v{x, y, z};
        qvMtxSetTranslation(&m, &v);
        return m;
    }

    CZp* m_rival;
    std::unique_ptr<PosedObject> m_posed;
    std::vector<uint8_t> m_data;
    std::unique_ptr<CModelHitShapes> m_shapes;
};
