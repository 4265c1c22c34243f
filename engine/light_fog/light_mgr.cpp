// Light sets of the engine.
#include "engine/light_fog/light_mgr.h"

#include <cmath>
#include <cstring>

#include "engine/render_pass/render_pass_mgr.h"
#include "graphics/objects/draw_context/hy_draw_context.h"
#include "graphics/objects/light/hy_light.h"
#include "graphics/objects/light/hy_light_set.h"
#include "graphics/objects/render_attr/hy_render_attr.h"

namespace {

struct LightManager {
    int32_t mode = 0;
};

// The sets are static storage, so a pointer from LightMgr_GetSet keeps its address through
// LightMgr_Destroy and a later LightMgr_Create. What opens and closes access is g_manager, not the
// array.
LightSet g_sets[LIGHT_SET_COUNT];
LightManager* g_manager = nullptr;

LightSet* SetAt(int32_t s) {
    return g_manager != nullptr && s >= 0 && s < LIGHT_SET_COUNT ? &g_sets[s] : nullptr;
}

// Callers that get a record back may index g_sets[s].lights[n] directly, because s, n and the
// manager have all been checked here.
LightRecord* RecordAt(int32_t s, int32_t n) {
    LightSet* set = SetAt(s);
    return set != nullptr && n >= 0 && n < LIGHT_SET_LIGHTS ? &set->records[n] : nullptr;
}

// Takes a plain function pointer, so the lambdas passed in cannot capture and can write constants
// only. WriteBoth is a template because the setters' lambdas capture their arguments.
void ForAllGroups(LightRecord& r, void (*write)(LightValues&)) {
    write(r.current);
    write(r.copy);
    write(r.saved);
}

// Leaves the set without light objects: LightMgr_SetParallel and LightMgr_SetPoint answer 0 until
// LightMgr_CreateLights has run again. All three groups get the defaults, so restoring a light
// that was never saved since the reset brings back defaults.
void ResetSet(LightSet& set) {
    for (HyLight*& light : set.lights) {
        if (light != nullptr) light->Release();
        light = nullptr;
    }
    for (LightRecord& r : set.records) ForAllGroups(r, [](LightValues& v) { v.enable = 0; });
    // Lights 0 to 3 become white; record 4 only has its enable flag cleared and keeps its other
    // values.
    for (int32_t n = 0; n < 4; ++n) {
        ForAllGroups(set.records[n], [](LightValues& v) { v.colour[0] = v.colour[1] = v.colour[2] = 1.0f; });
    }
    for (int32_t n = 1; n <= 2; ++n) {
        ForAllGroups(set.records[n], [](LightValues& v) {
            v.vector[0] = 0.0f;
            v.vector[1] = 1.0f;
            v.vector[2] = 0.0f;
        });
    }
    ForAllGroups(set.records[3], [](LightValues& v) {
        v.vector[0] = v.vector[1] = v.vector[2] = 0.0f;
        v.nearDist = 1.0f;
        v.farDist = 1000.0f;
    });
    set.attrParam = -2.0f;
}

void ClearVector(LightSet& set) { set.vector[0] = set.vector[1] = set.vector[2] = 0.0f; }

// Writes the same values into the current and copy groups.
template <typename Write>
void WriteBoth(LightRecord& r, Write write) {
    write(r.current);
    write(r.copy);
}

void MakeAmbient(HyLight* light, float r, float g, float b, float a) {
    const float colour[4] = {r, g, b, a};
    light->SetAmbient(colour);
}

void MakeParallel(HyLight* light, const float direction[3], float r, float g, float b, float a) {
    const QvVector d{direction[0], direction[1], direction[2]};
    const float colour[4] = {r, g, b, a};
    light->SetParallel(&d, colour);
}

// The colours for lights 0, 1 and 2 in that order. The directions are not part of a preset.
struct Preset {
    float ambient[4];
    float first[4];
    float second[4];
};

constexpr Preset kMode2Default = {{0.15f, 0.2f, 0.2f, 1.0f}, {0.75f, 1.0f, 0.9f, 1.0f}, {0.25f, 0.3f, 0.3f, 1.0f}};
constexpr struct {
    int32_t code;
    Preset preset;
} kMode2[] = {
    {6, {{0.05f, 0.1f, 0.1f, 1.0f}, {0.85f, 0.9f, 0.8f, 1.0f}, {0.05f, 0.1f, 0.1f, 1.0f}}},
    {3, {{0.15f, 0.2f, 0.2f, 1.0f}, {1.25f, 1.0f, 0.9f, 1.0f}, {0.25f, 0.3f, 0.3f, 1.0f}}},
    {4, {{0.15f, 0.2f, 0.2f, 1.0f}, {1.25f, 1.5f, 0.9f, 1.0f}, {0.25f, 0.3f, 0.3f, 1.0f}}},
    {5, {{0.15f, 0.2f, 0.2f, 1.0f}, {0.75f, 1.5f, 0.9f, 1.0f}, {0.25f, 0.3f, 0.3f, 1.0f}}},
};
constexpr Preset kMode3Dark = {{0.1f, 0.1f, 0.1f, 1.0f}, {0.9f, 1.0f, 1.0f, 1.0f}, {0.5f, 0.5f, 0.5f, 1.0f}};
constexpr Preset kMode3Warm = {{0.25f, 0.2f, 0.1f, 1.0f}, {1.0f, 0.8f, 0.4f, 1.0f}, {0.6f, 0.5f, 0.4f, 1.0f}};
constexpr Preset kMode3Other = {{0.1f, 0.1f, 0.1f, 1.0f}, {0.5f, 1.0f, 0.7f, 1.0f}, {0.5f, 0.6f, 0.7f, 1.0f}};

LightAreaClassifier g_areaClassifier = nullptr;

int32_t AreaCode(float x, float y, float z) {
    const QvVector4 p = {x, y, z, 1.0f};
    return g_areaClassifier != nullptr ? g_areaClassifier(&p) : 0;
}

// Area code to colours. In mode 2 the codes 3 to 6 have rows of their own and any other code takes
// the default: code 4 gives light 1 the colour (1.25, 1.5, 0.9). In mode 3 the codes 0 and 3 are
// dark, 2 is warm and the rest share kMode3Other. With no classifier the code is 0, hence
// kMode2Default or kMode3Dark.
const Preset& PresetFor(int32_t mode, int32_t code) {
    if (mode == 2) {
        const Preset* chosen = &kMode2Default;
        for (const auto& row : kMode2) {
            if (row.code == code) chosen = &row.preset;
        }
        return *chosen;
    }
    if (code == 0 || code == 3) return kMode3Dark;
    return code == 2 ? kMode3Warm : kMode3Other;
}

// Writes to the light objects only. The records keep their own colours, which the next
// LightMgr_Apply puts back into the lights.
void ApplyPreset(LightSet& set, const Preset& p) {
    // Both parallel lights take the direction of record 1; record 2's vector is not used here.
    const float* direction = set.records[1].current.vector;
    if (set.lights[0] != nullptr) MakeAmbient(set.lights[0], p.ambient[0], p.ambient[1], p.ambient[2], p.ambient[3]);
    if (set.lights[1] != nullptr) MakeParallel(set.lights[1], direction, p.first[0], p.first[1], p.first[2], p.first[3]);
    if (set.lights[2] != nullptr) MakeParallel(set.lights[2], direction, p.second[0], p.second[1], p.second[2], p.second[3]);
}

// The key light shines from the sun toward the position: a parallel light's
// direction is the way its light travels.
void ApplySun(LightSet& set, float x, float y, float z) {
    // The sun stands at (0, 44, 180).
    const float d[3] = {x - 0.0f, y - 44.0f, z - 180.0f};
    const float length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    // Too close to the sun there is no usable direction, and the division below would blow up. The
    // negated test also turns away a NaN length.
    if (!(length > 0.01f)) return;
    LightValues& v = set.records[1].current;
    // The direction is stored in record 1 itself, so it outlasts this call: LightMgr_Apply pushes
    // it again until a setter, restore or copy replaces it. The faded colour is not stored, so the
    // fade does not build up from call to call.
    for (int i = 0; i < 3; ++i) v.vector[i] = d[i] / length;
    // Falls linearly to black at a distance of 250. At (0, 44, 80) the length is 100 and the fade
    // 1 - 100 / 250 = 0.6.
    const float fade = std::fmax(0.0f, 1.0f - length / 250.0f);
    if (set.lights[1] != nullptr)
        MakeParallel(set.lights[1], v.vector, v.colour[0] * fade, v.colour[1] * fade, v.colour[2] * fade, 1.0f);
}

}  // namespace

void LightMgr_SetAreaClassifier(LightAreaClassifier classifier) { g_areaClassifier = classifier; }

int LightMgr_Create() {
    if (g_manager == nullptr) g_manager = new LightManager;
    for (LightSet& set : g_sets) {
        for (HyLight*& light : set.lights) light = nullptr;
        for (LightRecord& r : set.records) ForAllGroups(r, [](LightValues& v) { v.enable = 0; });
    }
    // Needs the manager allocated above, since LightMgr_Reset refuses without it. The light
    // pointers are null by now, so it releases nothing and only writes the defaults.
    LightMgr_Reset();
    // LightMgr_Reset leaves the mode alone, so it is set back separately.
    g_manager->mode = 0;
    return 1;
}

int LightMgr_Destroy() {
    if (g_manager == nullptr) return 0;
    // Must come before the delete: once g_manager is null the reset does nothing and the lights
    // would stay unreleased.
    LightMgr_Reset();
    delete g_manager;
    g_manager = nullptr;
    return 1;
}

int LightMgr_Reset() {
    if (g_manager == nullptr) return 0;
    for (LightSet& set : g_sets) ResetSet(set);
    return 1;
}

// The counts work as thresholds: parallel 2 makes slots 1 and 2, and larger values make no more.
// Slots not asked for keep the light they have, while a slot asked for gets a new object in place
// of the old. Record values reach a new object through a setter or the next LightMgr_Apply.
int LightMgr_CreateLights(int32_t s, int32_t parallel, int32_t point) {
    LightSet* set = SetAt(s);
    if (set == nullptr) return 0;
    const bool make[LIGHT_SET_LIGHTS] = {true, parallel > 0, parallel > 1, point > 0, false};
    for (int32_t n = 0; n < LIGHT_SET_LIGHTS; ++n) {
        if (!make[n]) continue;
        if (set->lights[n] != nullptr) set->lights[n]->Release();
        set->lights[n] = new HyLight;
    }
    return 1;
}

const LightSet* LightMgr_GetSet(int32_t s) { return SetAt(s); }

// Changes the record only. LightMgr_ApplyToPass reads the flag when it chooses between the light
// object and null.
int LightMgr_EnableLight(int32_t s, int32_t n) {
    LightRecord* r = RecordAt(s, n);
    if (r == nullptr) return 0;
    r->current.enable = 1;
    return 1;
}

int LightMgr_DisableLight(int32_t s, int32_t n) {
    LightRecord* r = RecordAt(s, n);
    if (r == nullptr) return 0;
    r->current.enable = 0;
    return 1;
}

int LightMgr_SetAmbient(int32_t s, float r, float g, float b) {
    LightSet* set = SetAt(s);
    if (set == nullptr) return 0;
    // The colour is stored before the light object is looked at, so values set ahead of
    // LightMgr_CreateLights still reach the light through LightMgr_Apply.
    WriteBoth(set->records[0], [&](LightValues& v) {
        v.colour[0] = r;
        v.colour[1] = g;
        v.colour[2] = b;
    });
    ClearVector(*set);
    if (set->lights[0] == nullptr) return 0;
    MakeAmbient(set->lights[0], r, g, b, 0.1f);
    return 1;
}

int LightMgr_SetParallel(int32_t s, int32_t n, float r, float g, float b, float dx, float dy, float dz) {
    LightRecord* rec = RecordAt(s, n);
    if (rec == nullptr || g_sets[s].lights[n] == nullptr) return 0;
    LightSet& set = g_sets[s];
    // One negative component rejects the whole colour: (-1, 0.5, 0.5) changes only the direction.
    // The light is then built from the record, not from the arguments, so it receives the stored
    // colour.
    const bool takeColour = r >= 0.0f && g >= 0.0f && b >= 0.0f;
    WriteBoth(*rec, [&](LightValues& v) {
        if (takeColour) {
            v.colour[0] = r;
            v.colour[1] = g;
            v.colour[2] = b;
        }
        v.vector[0] = dx;
        v.vector[1] = dy;
        v.vector[2] = dz;
    });
    ClearVector(set);
    const LightValues& v = rec->current;
    MakeParallel(set.lights[n], v.vector, v.colour[0], v.colour[1], v.colour[2], 1.0f);
    return 1;
}

int LightMgr_SetPoint(int32_t s, int32_t n, float r, float g, float b, float x, float y, float z,
                      float nearDist, float farDist) {
    LightRecord* rec = RecordAt(s, n);
    if (rec == nullptr || g_sets[s].lights[n] == nullptr) return 0;
    LightSet& set = g_sets[s];
    WriteBoth(*rec, [&](LightValues& v) {
        v.colour[0] = r;
        v.colour[1] = g;
        v.colour[2] = b;
        v.vector[0] = x;
        v.vector[1] = y;
        v.vector[2] = z;
        v.nearDist = nearDist;
        v.farDist = farDist;
    });
    ClearVector(set);
    const QvVector p{x, y, z};
    const float colour[4] = {r, g, b, 0.1f};
    set.lights[n]->SetPoint(&p, colour, nearDist, farDist);
    return 1;
}

// Takes the whole current group, the enable flag included. There is one saved slot per light, so a
// second save overwrites the first.
int LightMgr_SaveLight(int32_t s, int32_t n) {
    LightRecord* r = RecordAt(s, n);
    if (r == nullptr) return 0;
    r->saved = r->current;
    return 1;
}

// Writes the record only; the light object follows at the next LightMgr_Apply. The copy group is
// not touched.
int LightMgr_RestoreLight(int32_t s, int32_t n) {
    LightRecord* r = RecordAt(s, n);
    if (r == nullptr) return 0;
    r->current = r->saved;
    return 1;
}

int LightMgr_CopySet(int32_t a, int32_t b) {
    LightSet* to = SetAt(a);
    const LightSet* from = SetAt(b);
    if (to == nullptr || from == nullptr) return 0;
    // The enable flags travel with the values, but the light objects, the copy and saved groups
    // and attrParam of set a stay as they are.
    for (int32_t n = 0; n < LIGHT_SET_LIGHTS; ++n) to->records[n].current = from->records[n].current;
    return 1;
}

int LightMgr_SetSetParam(int32_t s, float value) {
    LightSet* set = SetAt(s);
    if (set == nullptr) return 0;
    set->attrParam = value;
    return 1;
}

// A refused set number also answers 0.0, so the result alone does not tell it from a stored 0.
float LightMgr_GetSetParam(int32_t s) {
    const LightSet* set = SetAt(s);
    return set != nullptr ? set->attrParam : 0.0f;
}

// Pushes lights 0 to 3 whether enabled or not, so a light switched on later already has its
// values. It also undoes what the light modes wrote into the objects, which is why
// LightMgr_ApplyToPass works the modes out anew on each call.
int LightMgr_Apply() {
    if (g_manager == nullptr) return 0;
    for (LightSet& set : g_sets) {
        const LightValues* v[4];
        for (int32_t n = 0; n < 4; ++n) v[n] = &set.records[n].current;
        if (set.lights[0] != nullptr) MakeAmbient(set.lights[0], v[0]->colour[0], v[0]->colour[1], v[0]->colour[2], 0.0f);
        for (int32_t n = 1; n <= 2; ++n) {
            if (set.lights[n] != nullptr)
                MakeParallel(set.lights[n], v[n]->vector, v[n]->colour[0], v[n]->colour[1], v[n]->colour[2], 0.0f);
        }
        if (set.lights[3] != nullptr) {
            const QvVector p{v[3]->vector[0], v[3]->vector[1], v[3]->vector[2]};
            const float colour[4] = {v[3]->colour[0], v[3]->colour[1], v[3]->colour[2], 0.0f};
            set.lights[3]->SetPoint(&p, colour, v[3]->nearDist, v[3]->farDist);
        }
    }
    return 1;
}

int LightMgr_ApplyToPass(int32_t pass, int32_t s, float x, float y, float z) {
    LightSet* set = SetAt(s);
    HyDrawContext* context = RenderPassMgr_Get(pass);
    if (set == nullptr || context == nullptr) return 0;
    // The parameter goes to the current context, which need not be pass p's.
    HyDrawContext* current = HyDrawContextGetCurrent();
    if (current != nullptr) current->WritableAttr()->spareFloat[0] = set->attrParam;

    // Only sets 0 to 2 follow the light mode. The other sets go to the pass with what the setters
    // or LightMgr_Apply last wrote. Reading g_manager is fine here because SetAt has returned a
    // set. The light objects belong to the set, so a later call with another position rewrites the
    // same ones.
    if (s <= 2) {
        const int32_t mode = g_manager->mode;
        if (mode == 1) ApplySun(*set, x, y, z);
        else if (mode == 2 || mode == 3) ApplyPreset(*set, PresetFor(mode, AreaCode(x, y, z)));
    }

    HyLightSet* record = context->WritableLight();
    // A disabled light is passed as null, which replaces whatever light the record held before.
    // The ambient light has a place of its own, so lights 1 to 4 go to slots 0 to 3.
    record->SetAmbientLight(set->records[0].current.enable != 0 ? set->lights[0] : nullptr);
    for (int32_t n = 1; n < LIGHT_SET_LIGHTS; ++n)
        record->SetLight(n - 1, set->records[n].current.enable != 0 ? set->lights[n] : nullptr);
    return 1;
}

int LightMgr_SetMode(int32_t mode) {
    if (g_manager == nullptr) return 0;
    g_manager->mode = mode;
    return 1;
}

int32_t LightMgr_GetMode() { return g_manager != nullptr ? g_manager->mode : 0; }
