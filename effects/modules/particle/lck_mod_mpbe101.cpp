// The particle emitter's frame, set-up, update and draw passes.
#include "effects/modules/particle/lck_mod_mpbe101.h"

#include <new>

#include "effects/base/heap/lck_heap.h"
#include "effects/base/maths/lck_matrix.h"
#include "effects/base/maths/lck_vector.h"
#include "effects/base/util/lck_output.h"
#include "effects/base/view/lck_camera.h"
#include "effects/base/view/lck_view.h"
#include "effects/modules/particle/lck_particle_maths.h"
#include "effects/runtime/curve/lck_spline.h"
#include "effects/runtime/data/lck_data_set.h"
#include "effects/runtime/renderer/lck_renderer_registry.h"

namespace {

// Cell arithmetic (a start cell of the wrapping orders spans up to two
// sheets) stays within 32 bits.
constexpr uint64_t kMaxCells = 0x3FFFFFFF;
// A corrupt block cannot hold the frame in the pre-roll for longer.
constexpr int32_t kMaxPreRollSteps = 10000;

// The product is taken in 64 bits, so a huge count from the data is refused instead of wrapping to
// a small block. A zero size also gives null, and BeginPool treats a null pool as failure.
void* AllocRecords(uint32_t count, uint32_t bytes) {
    const uint64_t total = uint64_t(count) * bytes;
    if (total == 0 || total > 0x7FFFFFFFu) return nullptr;
    return LckHeapAlloc(uint32_t(total), 0);
}

// Stands for a block of N raw bytes, so that CheckedBlock can be asked for a size without a struct
// for the layout.
template <uint16_t N>
struct BlockBytes {
    uint8_t bytes[N];
};

// Takes the pointer by reference and clears it, which lets Release run more than once.
template <class T>
void FreeBlock(T*& block) {
    if (block != nullptr) LckHeapFree(block, 0);
    block = nullptr;
}

}  // namespace

LckModMPBE101::LckModMPBE101(LckEffectContext* effect, LckEmitterContext* emitter,
                             LckRenderSlot* slot)
    : LckModMPBE101(effect, emitter, slot, "MPBE", kTypeId, LckRandTableRange, {1u << 1, 0u}) {}

// Shared set-up for the three block types 101, 103 and 105, each with its own size. Another type
// leaves the block null and the configuration undecoded.
LckModMPBE101::LckModMPBE101(LckEffectContext* effect, LckEmitterContext* emitter,
                             LckRenderSlot* slot, const char (&tag)[5], uint32_t type,
                             LckParticleRange range, SpawnSpaces spaces)
    : LckModFrame(effect, emitter, slot, PlMakeTag(tag)), m_range(range), m_spaces(spaces) {
    m_state |= LCK_MODULE_DRAWS;
    LckMtxIdentity(&m_facing);
    const void* block = nullptr;
    if (type == 101) block = CheckedBlock<BlockBytes<LCK_MPBE101_BLOCK_BYTES>>();
    if (type == 103) block = CheckedBlock<BlockBytes<LCK_MPBP103_BLOCK_BYTES>>();
    if (type == 105) block = CheckedBlock<BlockBytes<LCK_MPBT105_BLOCK_BYTES>>();
    if (block == nullptr) return;
    // Brings the block layouts into the one m_cfg that the rest of the class reads.
    LckParticleDecode(type, block, &m_cfg);
    // A scale animation needs two keys.
    if (m_cfg.scaleAnim == 1 && CheckedKeys(*m_cfg.scaleKeyField, 32).Count() < 2) Stop();
}

// Also covers a module destroyed without OnFinish; after OnFinish the pointers are already null.
LckModMPBE101::~LckModMPBE101() { Release(); }

LCK_MODULE_ENTRY_DEFINE(LckModMPBE101)

bool LckModMPBE101::BeginPool(uint32_t recordBytes, bool bufferRequired) {
    if (m_cfg.sheet == 1) {
        m_columns = m_cfg.columns;
        // A row count of zero or below copies the columns: 4 columns and 0 rows make a 4 x 4 sheet
        // of 16 cells.
        m_rows = int32_t(m_cfg.rows) > 0 ? m_cfg.rows : m_cfg.columns;
        if (m_columns < 1) m_columns = 1;
        if (m_rows < 1) m_rows = 1;
        // Widened first, so the product cannot wrap before it is compared with kMaxCells.
        const uint64_t cells = uint64_t(m_columns) * m_rows;
        const LckResourceList* list = m_slot != nullptr ? m_slot->lists : nullptr;
        if (cells > kMaxCells || list == nullptr || list[0].count == 0 ||
            m_cfg.textureEntry >= list[0].count || m_cfg.firstCell >= cells ||
            m_cfg.lastCell >= cells) {
            Stop();
            return false;
        }
        m_cellCount = uint32_t(cells);
        // Cells 2 to 9 give mode 0, or 2 when played backward; 9 to 2 give 1 or 3. Equal cells
        // count as not ascending.
        const bool ascending = m_cfg.firstCell < m_cfg.lastCell;
        // Orders other than backward play forward.
        m_cellOrderMode = m_cfg.cellOrder == 1 ? (ascending ? 2 : 3) : (ascending ? 0 : 1);
    }
    m_pool = static_cast<LckParticle*>(AllocRecords(m_cfg.poolSize, sizeof(LckParticle)));
    m_buffer = AllocRecords(m_cfg.poolSize, recordBytes);
    // The pool is essential, while the buffer is so just for callers that ask; OnDraw checks
    // m_vertices for this reason.
    if (m_pool == nullptr || (bufferRequired && m_buffer == nullptr)) {
        Stop();
        return false;
    }
    return true;
}

// OnBegin uses m_slot->renderer right after this succeeds, so the slot and renderer tests here
// matter to it as well.
bool LckModMPBE101::BeginTexture() {
    if (m_slot != nullptr && m_slot->renderer != nullptr &&
        (m_slot->kind == LCK_RENDERER_QUAD || m_slot->kind == LCK_RENDERER_MODEL)) {
        // A quad renderer's list 1, a model's list 4.
        m_texture = GetTarget(m_cfg.textureEntry);
    }
    if (m_texture == nullptr) Stop();
    return m_texture != nullptr;
}

// Runs after BeginPool, since it links the pool and divides by the sheet's columns and rows.
bool LckModMPBE101::BeginKeys() {
    InitPool();
    m_blend = m_cfg.blendMode;
    if (m_cfg.scaleAnim != 0 && BuildScaleCurve() == 0) {
        Stop();
        return false;
    }
    // A colour list needs a key; durations may not be negative.
    m_colourKeys = CheckedKeys(*m_cfg.colourKeyField, 20);
    if (m_colourKeys.Count() == 0) {
        Stop();
        return false;
    }
    m_colourDuration = 0.0f;
    for (uint32_t i = 0; i < m_colourKeys.Count(); ++i) {
        // A key starts with its duration as a float, and its colour begins at the second float.
        const float duration = m_colourKeys.Key<float>(i)[0];
        // Written so that NaN is refused along with negative durations.
        if (!(duration >= 0.0f)) {
            Stop();
            return false;
        }
        m_colourDuration += duration;
    }
    const float* first = m_colourKeys.Key<float>(0);
    m_firstKeyColour = LckParticlePack(first + 1);
    // The share of the texture one cell covers: 4 columns and 2 rows give 0.25 by 0.5.
    m_cellSize[0] = 1.0f / float(m_columns);
    m_cellSize[1] = 1.0f / float(m_rows);
    return true;
}

// Each step stops the module on failure and ends the set-up. The pre-roll comes last because it
// needs the linked pool, the colour keys and the curve.
void LckModMPBE101::OnBegin(LckMatrix*, float) {
    if (IsStopped()) return;
    if (!BeginPool(4 * sizeof(LckStripVertex), false) || !BeginTexture()) return;
    // A typed view of m_buffer with four vertices per particle; Release frees the memory through
    // m_buffer.
    m_vertices = static_cast<LckStripVertex*>(m_buffer);
    m_slot->renderer->SetTextureIndex(int32_t(m_cfg.textureIndex));
    if (m_cfg.orientMode == 2) {
        m_orient = static_cast<LckMatrix*>(AllocRecords(m_cfg.poolSize, sizeof(LckMatrix)));
        if (m_orient == nullptr) {
            Stop();
            return;
        }
    }
    if (!BeginKeys()) return;
    // Starts with a full interval elapsed, so the first OnUpdate can spawn without waiting.
    m_sinceSpawn = m_cfg.spawnInterval;
    PreRoll();
}

// Simulates the time before the effect starts in steps of one spawn interval: interval 5 and
// pre-roll 20 give four rounds. The lower bound on the interval keeps t advancing.
void LckModMPBE101::PreRoll() {
    if (!(m_cfg.spawnInterval > 0.0001f && m_cfg.preRoll > 0.0001f)) return;
    float t = 0.0f;
    for (int32_t steps = 0; t < m_cfg.preRoll; ++steps) {
        if (steps == kMaxPreRollSteps) {
            LckWarn("[Lck][Err]MPBE pre-roll stopped after %d steps.\n", kMaxPreRollSteps);
            return;
        }
        for (uint32_t i = 0; i < m_cfg.burst; ++i) {
            if ((m_cfg.limitKind == 1 && float(m_spawned) >= m_cfg.limit) || m_free == nullptr)
                break;
            Spawn(TakeFree(), nullptr);
        }
        // Particles spawned in this round are stepped as well, so even the last burst is one
        // interval old when the pre-roll ends.
        for (LckParticle* p = m_live; p != nullptr; p = p->next) PreStep(p, m_cfg.spawnInterval);
        // Returns dead records after the walk, so the next round's burst can reuse them.
        Reap();
        t += m_cfg.spawnInterval;
    }
}

// Spawns and prepares the camera-dependent axes; the live particles themselves are handled in
// OnDraw with the step stored here.
void LckModMPBE101::OnUpdate(LckMatrix* matrix, float step) {
    if (IsStopped()) return;
    m_storedStep = step;
    m_sinceSpawn += step;
    m_emissionTime += step;
    if (m_sinceSpawn >= m_cfg.spawnInterval && m_cfg.burst > 0) {
        for (uint32_t i = 0; i < m_cfg.burst; ++i) {
            // Limit kind 2 ends emission by time, kind 1 by the total number spawned.
            if (m_cfg.limitKind == 2 && m_emissionTime >= m_cfg.limit) break;
            if (m_cfg.limitKind == 1 && float(LckTruncToInt(m_cfg.limit)) <= float(m_spawned))
                break;
            // The timer restarts from zero and drops any excess: 7 elapsed at interval 5 does not
            // leave 2. It restarts even with no free record, so the next try comes a full interval
            // later.
            m_sinceSpawn = 0.0f;
            if (m_free == nullptr) break;  // the rest of the burst finds none either
            Spawn(TakeFree(), matrix);
        }
    }
    if (m_cfg.orientMode != 1 && m_cfg.orientMode != 2) {
        if (LckCamera* camera = LckCurrentCamera()) {
            // The transpose of a rotation is its inverse, so m_facing turns a particle towards the
            // camera. Without a camera the previous matrix stays in use.
            LckMtxTransposeRotation(&m_facing, camera->ViewMatrix());
            LckMtxClearTranslation(&m_facing, nullptr);
        }
    }
    if (m_cfg.rotationMode >= 2) RefreshCameraAxes();
    // Gives back records marked dead since the last update, after this update's spawning, so they
    // are free for the next burst.
    Reap();
}

void LckModMPBE101::OnFinish(LckMatrix*, float) { Release(); }

void LckModMPBE101::OnDraw(LckMatrix* matrix, float) {
    if (IsStopped() || m_live == nullptr) return;
    if (m_texture == nullptr) {
        Stop();
        return;
    }
    LckNode* renderer = m_slot->renderer;
    if (LckCurrentCamera() == nullptr || renderer == nullptr || renderer->GetTexture() == nullptr) {
        // Time that passes while nothing can be drawn is discarded, so particles do not jump when
        // drawing resumes.
        m_storedStep = 0.0f;
        return;
    }
    // The buffer is refilled from its start at every draw.
    m_vertexCount = 0;
    for (LckParticle* p = m_live; p != nullptr; p = p->next) DrawParticle(p, m_storedStep, matrix);
    LckQuadNodeBase* quad = QuadRenderer();
    if (m_vertices == nullptr || m_vertexCount == 0) return;
    // Kept in a member, so the pointer handed to AddCommand stays valid after this method returns.
    m_strips = {m_vertices, int32_t(m_vertexCount), 4};
    renderer->blendMode = int32_t(m_blend);
    if (quad != nullptr) quad->AddCommand(LCK_QUAD_STRIPS, &m_strips);
    // The step is used up; another draw before the next update moves nothing further.
    m_storedStep = 0.0f;
}

// The list heads point into the pool and m_vertices into the buffer, so they are cleared together
// with the memory.
void LckModMPBE101::Release() {
    FreeBlock(m_buffer);
    m_vertices = nullptr;
    m_billboards = nullptr;
    FreeBlock(m_pool);
    FreeBlock(m_orient);
    m_live = m_free = nullptr;
    delete m_spline;
    m_spline = nullptr;
}

// Null when the renderer is not a quad node, in which case OnDraw adds no command.
LckQuadNodeBase* LckModMPBE101::QuadRenderer() const {
    return m_slot != nullptr ? dynamic_cast<LckQuadNodeBase*>(m_slot->renderer) : nullptr;
}

// Falls back to opaque white, so callers can read four floats without testing for a renderer.
const float* LckModMPBE101::RendererColour() const {
    static const float kWhite[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    return m_slot != nullptr && m_slot->renderer != nullptr ? m_slot->renderer->colour : kWhite;
}

void LckModMPBE101::RefreshCameraAxes() {
    LckCamera* camera = LckCurrentCamera();
    if (camera == nullptr) return;
    LckVec3 eye, target;
    camera->GetEye(&eye);
    camera->GetTarget(&target);
    LckVec3 forward = LckVec3Difference(target, eye);
    const LckVec3 up = {0.0f, 1.0f, 0.0f, 0.0f};
    // Crossing the view direction with world up gives the right axis, and crossing that with the
    // view direction gives the up axis: looking along (0, 0, -1) yields (1, 0, 0) and (0, 1, 0).
    LckVecCross(&m_right, &forward, &up);
    LckVecCross(&m_up, &m_right, &forward);
    LckVecNormalize(&m_right, nullptr);
    LckVecNormalize(&m_up, nullptr);
}

// Pool and lists.

void LckModMPBE101::InitPool() {
    m_live = nullptr;
    m_free = nullptr;
    if (m_pool == nullptr) return;
    for (uint32_t i = 0; i < m_cfg.poolSize; ++i) {
        LckParticle& p = m_pool[i];
        p = {};
        // The record's index in the pool. Moving between the lists does not change it, so it
        // identifies the record for its whole life.
        p.slot = i;
        p.next = i + 1 < m_cfg.poolSize ? &m_pool[i + 1] : nullptr;
    }
    m_free = m_pool;
}

// The record is on neither list until LinkLive, and its next still points into the free list until
// then.
LckParticle* LckModMPBE101::TakeFree() {
    LckParticle* p = m_free;
    if (p == nullptr) return nullptr;
    m_free = p->next;
    p->prev = nullptr;
    return p;
}

void LckModMPBE101::LinkLive(LckParticle* particle) {
    particle->prev = nullptr;
    particle->next = m_live;
    if (m_live != nullptr) m_live->prev = particle;
    m_live = particle;
    // Counts spawns over the whole run; Reap does not lower it, so limit kind 1 caps the total and
    // not the number alive.
    ++m_spawned;
}

void LckModMPBE101::Reap() {
    LckParticle* p = m_live;
    while (p != nullptr) {
        // Saved first, because freeing p redirects its next into the free list.
        LckParticle* next = p->next;
        if (p->dead != 0) {
            // Unlinks from both neighbours: A, B, C with B dead becomes A, C, and B heads the free
            // list. That list is singly linked, so prev is cleared.
            if (p->prev != nullptr) p->prev->next = next;
            if (next != nullptr) next->prev = p->prev;
            if (m_live == p) m_live = next;
            p->prev = nullptr;
            p->next = m_free;
            m_free = p;
        }
        p = next;
    }
}

// Walks the live list, so dead particles are still counted until Reap has run.
uint32_t LckModMPBE101::LiveCount() const {
    uint32_t n = 0;
    for (const LckParticle* p = m_live; p != nullptr; p = p->next) ++n;
    return n;
}
