// The gun-hit collider as the hit manager sees it, the shot query and the
// exchange record through which colliders answer numbered Get and Set codes.
#pragma once

#include <cstdint>

#include "game/collision/collider/coll_obj.h"
#include "game/collision/hit_shape/shape_transform.h"
#include "graphics/lib/math/qv_vector.h"

// What a shot asks for, and where a cast writes back its ray.
struct SHitQuery {
    static constexpr uint32_t kSkipOwner = 0x1;  // skip colliders of ownerId (0: none)
    static constexpr uint32_t kSkipKind = 0x2;   // skip colliders whose kind is `kind`
    static constexpr uint32_t kHasRay = 0x4;     // set by a cast that hit: the ray is valid

    uint32_t flags;
    int32_t ownerId;  // the shooter
    uint16_t kind;
    uint16_t mode;   // 0: front-facing hits, 1: hits from behind
    uint32_t value;  // carried into the hit entries; shooters store the strength as a float
    QvVector4 origin;
    QvVector4 direction;
};

// The collider exchange record. Codes say which fields they read and fill;
// callers zero the record or set what the code needs.
struct SCollExchange {
    QvVector4 vector;
    uint32_t spare[4];  // never read or written
    int32_t value;      // counts, flags, indices, ids, kinds; a hit entry's index in
    int32_t value2;     // a triangle corner, a triangle count
    void* pointer;      // the query (Set 0), the ray (Set 5)
    void* pointer2;     // the result (Set 0), a caller buffer (Get 15, 16)
};

class CHitCollider : public virtual CCollObj {
public:
    // Exact test of the ray with the query's mode; a hit fills the result
    // when one is given.
    virtual int RayTest(const SHitRay* ray, const SHitQuery* query, SHitResult* result) = 0;
    // The ray against the bounding volume.
    virtual int PreTest(const SHitRay* ray) = 0;
    // Whether the sphere touches the element or bounding spheres.
    virtual int BoundTest(const QvVector4* centre, float radius) = 0;
    virtual int Set(int32_t code, SCollExchange* record) = 0;
    virtual int Get(int32_t code, SCollExchange* record) = 0;

    // The collider's extent vector (Get code 1: its centre); 0 and nothing
    // written when it answers none.
    static int GetExtent(CHitCollider* c, QvVector4* out);
    // The material index of the first contact (its surface attribute's low
    // byte): 1 with the index, 0 without a contact.
    static int GetMaterial(CHitCollider* c, int32_t* index);
};
