// Hit-shape data on arbitrary bytes: the input split into three parts, the
// holder built over them, posed on a four-node model, then gun rays, body
// contacts and attacks. The holder only reads the parts: their bytes stay
// as they were, whether a part is refused or used.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "game/collision/hit_mgr/hit_mgr.h"
#include "game/collision/model_shape/model_hit_shapes.h"
#include "game/fighter/zp/zp.h"
#include "tests/support/bare_chara.h"
#include "tests/support/object_manager_scope.h"
#include "tests/support/posed_object.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;
    // Three blocks of their own, 16-byte aligned as bank memory is.
    const size_t third = size / 3;
    const size_t sizes[3] = {third, third, size - 2 * third};
    void* blocks[3];
    const void* parts[3];
    uint32_t partSizes[3];
    size_t at = 0;
    for (int p = 0; p < 3; ++p) {
        blocks[p] = std::aligned_alloc(16, (sizes[p] + 16) & ~size_t(15));
        if (sizes[p] > 0) std::memcpy(blocks[p], data + at, sizes[p]);
        at += sizes[p];
        parts[p] = blocks[p];
        partSizes[p] = uint32_t(sizes[p]);
    }
    {
        BareChara owner;
        QvMatrix nodes[4];
        for (int n = 0; n < 4; ++n) {
            qvMtxIdentity(&nodes[n]);
            nodes[n].m[13] = float(n);
        }
        ObjectManagerScope objects;
        PosedObject posed(nodes, 4);
        QvMatrix world;
        qvMtxIdentity(&world);
        auto shapes = std::make_unique<CModelHitShapes>(owner.get(), parts, partSizes);
        shapes->UpdateMatrices(&world, posed.Get());
        SHitQuery query = {};
        SHitResult result;
        for (int n = 0; n < 4; ++n) {
            const SHitRay ray = {{float(n) * 0.5f, float(n), 10, 1}, {0, 0, -1, 1}};
            shapes->RayTest(&ray, &query, &result);
            const QvVector4 c = {0, float(n), 0, 1};
            BodyHitInfo info;
            BodyHitInfo::Set(&info, 7, 1.0f, 3, 1, &ray.direction);
            shapes->TestSphere(&c, 0.5f * float(n + 1), n & 1 ? &info : nullptr);
            shapes->TestAttack(&info);
        }
        CHitMgr::ClearHits();
    }
    at = 0;
    for (int p = 0; p < 3; ++p) {
        if (sizes[p] > 0 && std::memcmp(blocks[p], data + at, sizes[p]) != 0) __builtin_trap();
        at += sizes[p];
    }
    for (void* b : blocks) std::free(b);
    return 0;
}
