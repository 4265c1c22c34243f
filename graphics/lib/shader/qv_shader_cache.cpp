/*
 * Keeps the table that leads from a standard-shader key to its GL programs, and the queue of keys
 * still to be built. Registering a key queues it; qvShaderNextVariant shows the head of the queue,
 * and qvShaderAddProgram with those options, or qvShaderMarkFirstPendingFailed, takes it off, so a
 * build loop must end each round with one of the two. The state is shared in g_cache, whose arrays
 * live in the memory given to qvShaderCacheBind; until then no key can be stored. Records move as
 * variants are added, so an index or pointer handed out holds only until the next change.
 */
#include "graphics/lib/shader/qv_shader_cache.h"

#include <cstring>

#include "graphics/lib/gl/qv_gl_entry.h"

// Entry i is looked up into locations[i], so the order here must follow the QV_LOC enumeration; a
// swapped pair would send values to the wrong uniform.
const char* const kQvShaderLocationNames[QV_LOC_COUNT] = {
    "qvgluNumParallelLight",   "qvgluNumPointLight",          "qvgluNumSpotLight",
    "qvgluPointLightFallOffEnd", "qvgluPointLightFallOffScale", "qvgluSpotLightFallOffEnd",
    "qvgluSpotLightFallOffScale", "qvgluSpotLightAngleScale",  "qvgluTexBaseAlpha",
    "qvgluTexDecalAlpha",      "qvgluTexDecal2Alpha",         "qvgluTexDecal3Alpha",
    "qvgluTexShininessLevel",  "qvgluTexDualParaboloidLevel", "qvgluTexAddLevel",
    "qvgluTexShadowColor",     "qvgluTexShadow2Color",        "qvgluTexUser1Param",
    "qvgluTexUser2Param",      "qvgluTexUser3Param",          "qvgluTexUser4Param",
    "qvgluTexUser5Param",      "qvgluTexUser6Param",          "qvgluTexUser7Param",
    "qvgluTexUser8Param",      "qvgltexNormal",               "qvgltexBase",
    "qvgltexDecal",            "qvgltexDecal2",               "qvgltexDecal3",
    "qvgltexSpecular",         "qvgltexShininess",            "qvgltexDualParaboloid",
    "qvgltexEnvMask",          "qvgltexModulate",             "qvgltexAdd",
    "qvgltexOpacity",          "qvgltexUser1",                "qvgltexUser2",
    "qvgltexUser3",            "qvgltexUser4",                "qvgltexUser5",
    "qvgltexUser6",            "qvgltexUser7",                "qvgltexUser8",
    "qvgltexShadow",           "qvgltexShadow2",              "qvgltexUserSampler2D1",
    "qvgltexUserSampler2D2",   "qvgltexUserSampler3D1",       "qvgltexUserSampler3D2",
    "qvgltexUserSamplerCube1", "qvgltexUserSamplerCube2",     "qvgluDualParaboloidMatrix",
    "qvgluUserUniform",        "qvgluPositionMatrix",         "qvgluNormalMatrix"};

namespace {

// The three groups share one array, so built, pending and failed records together never exceed
// capacity. The keys array mirrors the records only for the built prefix; later entries are stale
// until qvShaderKeyList refreshes them.
struct Cache {
    QvShaderKey* keys = nullptr;
    QvShaderVariant* records = nullptr;
    int32_t capacity = 0;
    int32_t registered = 0;  // R
    int32_t built = 0;       // B
    int32_t failed = 0;      // F, records R..R+F-1
    QvShaderKey plain{};
    QvShaderKey textured{};
};
Cache g_cache;

// The ten registrations leave six records, because qvShaderPrimKey and the first two kLit rows
// give the plain and textured keys again and a known key is not added twice.
void RegisterStandard() {
    QvShaderOptions o{};
    g_cache.plain = qvShaderMakeKey(&o);
    qvShaderRegisterKey(g_cache.plain);
    o.field[QV_OPT_BASE] = 1;
    g_cache.textured = qvShaderMakeKey(&o);
    qvShaderRegisterKey(g_cache.textured);
    qvShaderRegisterKey(qvShaderPrimKey(0));
    qvShaderRegisterKey(qvShaderPrimKey(1));
    static const int32_t kLit[6][3] = {{0, 0, 0}, {0, 1, 0}, {0, 1, 1},
                                       {1, 0, 0}, {1, 1, 0}, {1, 1, 1}};
    for (const auto& l : kLit) qvShaderRegisterKey(qvShaderLitPrimKey(l[0], l[1], l[2]));
}

// The kind decides which handles are live and which entry point frees them. Zeroing them
// afterwards makes a second call on the same record harmless.
void DeletePrograms(QvShaderVariant* v) {
    if (v->kind == QV_VARIANT_ARB && qvgl::glDeleteProgramsARB != nullptr) {
        if (v->vertexProgram != 0) qvgl::glDeleteProgramsARB(1, &v->vertexProgram);
        if (v->fragmentProgram != 0) qvgl::glDeleteProgramsARB(1, &v->fragmentProgram);
    } else if (v->kind == QV_VARIANT_GLSL && v->program != 0 &&
               qvgl::glDeleteObjectARB != nullptr) {
        qvgl::glDeleteObjectARB(v->program);
    }
    v->program = v->vertexProgram = v->fragmentProgram = 0;
}

int32_t FindFrom(const QvShaderKey& key, int32_t from, int32_t to) {
    for (int32_t i = from; i < to; ++i) {
        if (qvShaderKeyEqual(g_cache.records[i].key, key)) return i;
    }
    return -1;
}

// Overwrites the handles without deleting them. A record being replaced must go through
// DeletePrograms first, while a slot opened by an insertion still holds a copy of its neighbour's
// handles, which must not be deleted.
void Fill(QvShaderVariant* v, const QvShaderPrograms* p) {
    v->program = v->vertexProgram = v->fragmentProgram = 0;
    // -1 is GL's answer for a name that is not an active uniform, so ARB variants and absent
    // uniforms look the same to the drawing code.
    for (int32_t& l : v->locations) l = -1;
    if (p->kind == QV_VARIANT_ARB) {
        v->kind = QV_VARIANT_ARB;
        v->vertexProgram = p->vertexProgram;
        v->fragmentProgram = p->fragmentProgram;
        return;
    }
    v->kind = QV_VARIANT_GLSL;
    v->program = p->program;
    if (qvgl::glGetUniformLocationARB == nullptr) return;
    for (int32_t i = 0; i < QV_LOC_COUNT; ++i) {
        v->locations[i] = qvgl::glGetUniformLocationARB(p->program, kQvShaderLocationNames[i]);
    }
}

}  // namespace

// One variant takes a 16-byte key and a 260-byte record, so a capacity of 100 needs 27600 bytes.
size_t qvShaderProgramRecordSize(int32_t capacity) {
    return capacity <= 0 ? 0 : size_t(capacity) * (sizeof(QvShaderKey) + sizeof(QvShaderVariant));
}

void qvShaderCacheBind(const QvShaderProfile* profile, void* memory, int32_t capacity) {
    qvShaderProfileSet(profile);
    // Forgets the former table without deleting its programs; qvShaderReleaseAll has to run before
    // this if they are to be freed.
    g_cache = Cache{};
    if (memory != nullptr && capacity > 0) {
        g_cache.keys = static_cast<QvShaderKey*>(memory);
        g_cache.records = reinterpret_cast<QvShaderVariant*>(g_cache.keys + capacity);
        g_cache.capacity = capacity;
    }
    // Without memory the capacity stays 0 and each registration answers -1, but the plain and
    // textured keys are still computed.
    RegisterStandard();
}

int32_t qvShaderRegisterKey(const QvShaderKey& key) {
    Cache& c = g_cache;
    // The search takes in the failed records, so a key that failed is answered with its old index
    // and not queued again.
    const int32_t found = FindFrom(key, 0, c.registered + c.failed);
    if (found >= 0) return found;
    if (c.registered + c.failed >= c.capacity) return -1;
    const int32_t d = c.registered;
    // Opens slot R by moving the first failed record to the end. With R = 5 and F = 2, record 5
    // goes to 7, the new one takes 5, and the failed group becomes 6..7.
    if (c.failed > 0) c.records[d + c.failed] = c.records[d];
    QvShaderVariant& v = c.records[d];
    std::memset(&v, 0, sizeof v);
    v.key = key;
    v.kind = QV_VARIANT_PENDING;
    ++c.registered;
    return d;
}

int32_t qvShaderRegisterOptions(const QvShaderOptions* options) {
    return qvShaderRegisterKey(qvShaderMakeKey(options));
}

QvShaderVariant* qvShaderFindVariant(const QvShaderKey& key) {
    const Cache& c = g_cache;
    // With nothing built the loop would still leave lo at 0 and read keys[0], which may be stale
    // or have no memory behind it.
    if (c.built == 0) return nullptr;
    int32_t lo = 0, hi = c.built;
    while (lo + 1 < hi) {
        const int32_t mid = (lo + hi) / 2;
        // Keeps lo on the last entry not above the key. If every entry is above it, lo stays 0 and
        // the final equality test rejects it.
        if (qvShaderKeyCompare(c.keys[mid], key) <= 0) lo = mid;
        else hi = mid;
    }
    // Key array entries of the built prefix equal their records' keys.
    return qvShaderKeyEqual(c.keys[lo], key) ? &c.records[lo] : nullptr;
}

int32_t qvShaderAddProgram(const QvShaderPrograms* programs, const QvShaderOptions* options) {
    Cache& c = g_cache;
    const QvShaderKey key = qvShaderMakeKey(options);
    // Pending records are searched first, as a finished build is normally one of them; the last
    // resort, qvShaderRegisterKey, also finds failed records.
    int32_t d = FindFrom(key, c.built, c.registered);
    if (d < 0) d = FindFrom(key, 0, c.built);
    if (d < 0) d = qvShaderRegisterKey(key);
    if (d < 0) return -1;
    if (d >= c.registered) {
        // A failed variant given programs after all: back to the pending list.
        const QvShaderVariant v = c.records[d];
        // Swaps the record with the first failed one, then moves the border past it. With R = 5, F
        // = 2 and d = 6, it lands in slot 5, R becomes 6 and only record 6 stays failed.
        c.records[d] = c.records[c.registered];
        c.records[c.registered] = v;
        d = c.registered++;
        --c.failed;
    }
    if (d < c.built) {
        // The key is unchanged, so the sorted order holds and only the programs are exchanged.
        DeletePrograms(&c.records[d]);
        Fill(&c.records[d], programs);
        return d;
    }
    // Frees slot B by moving the first pending record into the place of the one being built;
    // pending order may change here.
    if (d != c.built) c.records[d] = c.records[c.built];
    int32_t g = c.built;
    // Insertion step that keeps keys and records sorted in parallel. Adding 20 to built keys 10,
    // 30, 40 shifts 40 and 30 up and stops at g = 1.
    while (g >= 1 && qvShaderKeyCompare(c.keys[g - 1], key) >= 0) {
        c.records[g] = c.records[g - 1];
        c.keys[g] = c.keys[g - 1];
        --g;
    }
    c.keys[g] = key;
    c.records[g].key = key;
    ++c.built;
    Fill(&c.records[g], programs);
    return g;
}

void qvShaderMarkFirstPendingFailed() {
    Cache& c = g_cache;
    if (c.registered <= c.built) return;
    const QvShaderVariant v = c.records[c.built];
    // Closes the gap so the other pending records keep their order, then reuses the last pending
    // slot for the failed one. With B = 2 and R = 5, records 3..4 move to 2..3 and the failed
    // record goes to 4, next to the older failed ones, so no extra capacity is needed.
    std::memmove(&c.records[c.built], &c.records[c.built + 1],
                 sizeof(QvShaderVariant) * size_t(c.registered - c.built - 1));
    --c.registered;
    c.records[c.registered] = v;
    c.records[c.registered].kind = QV_VARIANT_FAILED;
    ++c.failed;
}

// Only looks at the queue: repeated calls give the same variant until it is built or marked
// failed.
int32_t qvShaderNextVariant(QvShaderOptions* options) {
    const int32_t pending = g_cache.registered - g_cache.built;
    if (pending > 0 && options != nullptr) *options = qvShaderVariantOptions(g_cache.built);
    return pending;
}

int32_t qvShaderRegisteredCount() { return g_cache.registered; }
int32_t qvShaderPendingCount() { return g_cache.registered - g_cache.built; }
int32_t qvShaderBuiltCount() { return g_cache.built; }
int32_t qvShaderFailedCount() { return g_cache.failed; }
int32_t qvShaderGetCounts(int32_t* built, int32_t* registered) {
    if (built != nullptr) *built = g_cache.built;
    if (registered != nullptr) *registered = g_cache.registered;
    return g_cache.registered - g_cache.built;
}

QvShaderOptions qvShaderVariantOptions(int32_t index) {
    // A bad index gives all-zero options, which are also those of the plain variant, so callers
    // must check the range themselves.
    if (index < 0 || index >= g_cache.registered + g_cache.failed) return QvShaderOptions{};
    return qvShaderKeyDecode(g_cache.records[index].key);
}

QvShaderVariant* qvShaderVariantAt(int32_t index) {
    if (index < 0 || index >= g_cache.registered + g_cache.failed) return nullptr;
    return &g_cache.records[index];
}

const QvShaderKey* qvShaderKeyList() {
    // Registration and the moves among pending records leave the keys array alone, so this part is
    // copied afresh on each call.
    for (int32_t i = g_cache.built; i < g_cache.registered; ++i) {
        g_cache.keys[i] = g_cache.records[i].key;
    }
    return g_cache.keys;
}

void qvShaderCacheRestart() {
    // Built variants stay usable, and a standard variant among them is found again rather than
    // queued.
    g_cache.registered = g_cache.built;
    g_cache.failed = 0;
    if (g_cache.capacity > 0) RegisterStandard();
}

// Needs the GL context current when programs exist. The records stay where they are, so the former
// built ones now head the queue, in key order, before the older pending ones.
void qvShaderReleaseAll() {
    for (int32_t i = 0; i < g_cache.built; ++i) {
        DeletePrograms(&g_cache.records[i]);
        g_cache.records[i].kind = QV_VARIANT_PENDING;
    }
    g_cache.built = 0;
}

QvShaderKey qvShaderPlainKey() { return g_cache.plain; }
QvShaderKey qvShaderTexturedKey() { return g_cache.textured; }
