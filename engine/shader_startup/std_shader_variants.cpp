// The table opens with the plain variant, the plain variant with one to four
// blend weights and with draw-object profile 1, and ends with the fully lit,
// textured and masked variant. Between them: what the game's models and
// primitives register under the engine set and the flag tables (unlit, or
// lit with or without specular under each fragment-light mode), each with
// no, one or two shadow maps, for the common texture looks, first rigid,
// then skinned, as many as fit; and the lit variants of draw-object
// profile 1 that the flag tables ask for.
#include "engine/shader_startup/std_shader_variants.h"

#include <array>

namespace {

// Texture looks: which maps a mesh has and where its first coordinates come from.
struct Look {
    int32_t normalMap, base, decals, twoSided, coord0;
};
constexpr Look kLooks[] = {
    {0, 0, 0, 0, 0},   // colour only
    {0, 1, 0, 0, 0},   // base texture
    {0, 1, 0, 0, -1},  // base texture on sphere coordinates
    {0, 1, 1, 0, 0},   // base and decal
    {1, 1, 0, 0, 0},   // normal-mapped
    {0, 1, 0, 1, 0},   // two-sided
};
// Fragment-light modes (parallel, point) of the render-mode words.
constexpr int32_t kFragLights[][2] = {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}};
// Skinned meshes: four and two weights, colour-only and base-textured looks.
constexpr int32_t kSkinBlends[] = {4, 2};
constexpr int32_t kSkinLooks = 2;

QvShaderOptions Options() {
    QvShaderOptions o;
    qvShaderOptionsInit(&o);
    return o;
}

struct Table {
    std::array<QvShaderKey, kStdShaderVariantCount> keys{};
    int32_t count = 0;
    QvShaderKey last{};

    bool Full() const { return count == kStdShaderVariantCount - 1; }
    void Add(const QvShaderOptions& o) {
        const QvShaderKey key = qvShaderMakeKey(&o);
        if (Full() || qvShaderKeyEqual(key, last)) return;
        for (int32_t i = 0; i < count; ++i) {
            if (qvShaderKeyEqual(keys[size_t(i)], key)) return;
        }
        keys[size_t(count++)] = key;
    }
};

QvShaderOptions LastVariant() {
    QvShaderOptions o = Options();
    int32_t* f = o.field;
    f[QV_OPT_LIGHTING] = f[QV_OPT_SPECULAR] = 1;
    f[QV_OPT_FRAG_PARALLEL] = f[QV_OPT_FRAG_POINT] = 1;
    f[QV_OPT_NORMAL_MAP] = f[QV_OPT_BASE] = f[QV_OPT_DECALS] = 1;
    f[QV_OPT_SPECULAR_TEX] = f[QV_OPT_ENV_MASK] = 1;
    f[QV_OPT_COORD0 + 2] = -1;
    f[QV_OPT_USER_PROFILE] = 1;
    return o;
}

QvShaderOptions LookOptions(const Look& look, int32_t blend) {
    QvShaderOptions o = Options();
    int32_t* f = o.field;
    f[QV_OPT_NORMAL_MAP] = look.normalMap;
    f[QV_OPT_BASE] = look.base;
    f[QV_OPT_DECALS] = look.decals;
    f[QV_OPT_TWO_SIDED] = look.twoSided;
    f[QV_OPT_COORD0] = look.coord0;
    f[QV_OPT_VERTEX_BLEND] = blend;
    return o;
}

void AddLook(Table* t, const Look& look, int32_t blend) {
    QvShaderOptions o = LookOptions(look, blend);
    int32_t* f = o.field;
    if (!look.normalMap && !look.twoSided) {
        for (int32_t shadows = 0; shadows <= 2; ++shadows) {
            f[QV_OPT_SHADOWS] = shadows;
            t->Add(o);
        }
    }
    f[QV_OPT_LIGHTING] = 1;
    for (int32_t specular = 0; specular <= 1; ++specular) {
        f[QV_OPT_SPECULAR] = specular;
        for (const auto& lights : kFragLights) {
            f[QV_OPT_FRAG_PARALLEL] = lights[0];
            f[QV_OPT_FRAG_POINT] = lights[1];
            for (int32_t shadows = 0; shadows <= 2; ++shadows) {
                f[QV_OPT_SHADOWS] = shadows;
                t->Add(o);
            }
        }
    }
}

// The flag tables' (0x10000, 0x6) pair: one parallel fragment light under
// draw-object profile 1.
void AddProfileOne(Table* t, const Look& look, int32_t blend) {
    QvShaderOptions o = LookOptions(look, blend);
    int32_t* f = o.field;
    f[QV_OPT_USER_PROFILE_DRAWOBJ] = 1;
    f[QV_OPT_LIGHTING] = 1;
    f[QV_OPT_FRAG_PARALLEL] = 1;
    for (int32_t specular = 0; specular <= 1; ++specular) {
        f[QV_OPT_SPECULAR] = specular;
        t->Add(o);
    }
}

Table Build() {
    Table t;
    const QvShaderOptions last = LastVariant();
    t.last = qvShaderMakeKey(&last);
    QvShaderOptions o = Options();
    for (int32_t blend = 0; blend <= 4; ++blend) {
        o.field[QV_OPT_VERTEX_BLEND] = blend;
        t.Add(o);
    }
    o = Options();
    o.field[QV_OPT_USER_PROFILE_DRAWOBJ] = 1;
    t.Add(o);
    for (const Look& look : kLooks) AddLook(&t, look, 0);
    for (const Look& look : kLooks) AddProfileOne(&t, look, 0);
    for (int32_t blend : kSkinBlends) {
        for (int32_t i = 0; i < kSkinLooks; ++i) AddProfileOne(&t, kLooks[i], blend);
    }
    for (int32_t blend : kSkinBlends) {
        for (int32_t i = 0; i < kSkinLooks; ++i) AddLook(&t, kLooks[i], blend);
    }
    t.keys[size_t(t.count++)] = t.last;
    return t;
}

}  // namespace

const QvShaderKey* StdShader_VariantTable() {
    static const Table table = Build();
    return table.keys.data();
}
