// The ribbon trail emitter.
#include "effects/modules/trail/lck_mod_mpbe102.h"

#include <algorithm>
#include <cmath>

#include "effects/base/heap/lck_heap.h"
#include "effects/base/maths/lck_matrix.h"
#include "effects/base/maths/lck_number.h"
#include "effects/base/maths/lck_vector.h"
#include "effects/base/util/lck_output.h"
#include "effects/base/view/lck_camera.h"
#include "effects/base/view/lck_view.h"
#include "effects/modules/particle/lck_mod_mpbe101.h"
#include "effects/modules/particle/lck_particle_maths.h"
#include "effects/modules/particle/lck_particle_settings.h"

namespace {

// A corrupt block cannot hold the frame in the pre-roll for longer.
constexpr int32_t kRibbonMaxPreRoll = 10000;
// Trail points a pre-roll may move in all (steps x live trails x points):
// a block that asks more is refused as bad data.
constexpr uint64_t kRibbonMaxPreRollWork = uint64_t(1) << 24;
// Vertex-buffer bytes a block may ask for.
constexpr uint64_t kRibbonMaxBytes = 0x4000000;

// The size is tested in 64 bits before it is narrowed for the heap call, so an oversized request
// fails and cannot wrap to a small one. Callers must treat null as failure.
void* RibbonAlloc(uint64_t bytes) {
    if (bytes == 0 || bytes > kRibbonMaxBytes) return nullptr;
    return LckHeapAlloc(uint32_t(bytes), 0);
}

LckVec3 RibbonRange(const float r[6]) {
    return {LckRandSpreadRange(r[0], r[1]), LckRandSpreadRange(r[2], r[3]),
            LckRandSpreadRange(r[4], r[5]), 0.0f};
}

}  // namespace

LckModMPBE102::LckModMPBE102(LckEffectContext* effect, LckEmitterContext* emitter, LckRenderSlot* slot)
    : LckModFrame(effect, emitter, slot, PlMakeTag("MPBE")) {
    m_state |= LCK_MODULE_DRAWS;
    m_block = CheckedBlock<LckRibbonBlock>();
}

LckModMPBE102::~LckModMPBE102() { Release(); }

LCK_MODULE_ENTRY_DEFINE(LckModMPBE102)

void LckModMPBE102::OnBegin(LckMatrix*, float) {
    if (IsStopped() || m_block == nullptr) return;
    const LckRibbonBlock& b = *m_block;
    m_kept48 = b.kept48;
    m_blend = b.blendMode;
    // Two points are the minimum: the texture coordinate divides by the count less one, and the
    // last point takes its direction from the one before.
    m_points = b.points < 2 ? 2 : b.points;
    // The worst case of live trails; an interval of 0 or less sizes as 1.0.
    const float interval = b.spawnInterval > 0.0f ? b.spawnInterval : 1.0f;
    // A life of 10 and an interval of 4 give 2.5, cut to 2 plus 1, so 3 bursts. At 3 trails a
    // burst, the capacity is 9. A ratio that is negative, NaN or too large counts as one burst,
    // and OnUpdate then skips spawns over the capacity.
    const float perInterval = b.life / interval;
    const uint64_t bursts = perInterval >= 0.0f && perInterval < 65536.0f ? uint64_t(perInterval) + 1 : 1;
    const uint64_t capacity = uint64_t(b.perSpawn) * bursts;
    const uint64_t vertices = capacity * m_points * 2;
    if (capacity > 0xFFFF || vertices * sizeof(LckStripVertex) > kRibbonMaxBytes) {
        Fail();
        return;
    }
    m_capacity = uint32_t(capacity);
    if (b.ribbon != 0 && vertices != 0) {
        m_vertices = static_cast<LckStripVertex*>(RibbonAlloc(vertices * sizeof(LckStripVertex)));
        if (m_vertices == nullptr) {
            Fail();
            return;
        }
        // Texture coordinates are the same for all trails and are written only here, with v
        // running from 0 at the head to 1 at the tail. Later updates fill in just positions and
        // colours, so a trail can move to another block of the buffer.
        const float last = float(m_points - 1);
        for (uint32_t trail = 0; trail < m_capacity; ++trail) {
            LckStripVertex* v = m_vertices + uint64_t(trail) * m_points * 2;
            for (uint32_t j = 0; j < m_points; ++j) {
                v[2 * j] = {0.0f, 0.0f, 0.0f, 0, 0.0f, float(j) / last};
                v[2 * j + 1] = {0.0f, 0.0f, 0.0f, 0, 1.0f, float(j) / last};
            }
        }
    }
    // A colour list needs a key; durations may not be negative.
    m_keys = CheckedKeys(b.colourKeys, 20);
    if (m_keys.Count() == 0) {
        Fail();
        return;
    }
    m_colourDuration = 0.0f;
    for (uint32_t i = 0; i < m_keys.Count(); ++i) {
        const float duration = m_keys.Key<float>(i)[0];
        // The negated test refuses a NaN duration as well as a negative one.
        if (!(duration >= 0.0f)) {
            Fail();
            return;
        }
        m_colourDuration += duration;
    }
    m_output = 0;
    // Starting with a full interval makes the first update spawn at once.
    m_sinceSpawn = b.spawnInterval;
    if (b.preRoll > 0.0001f) {
        // Rounded up to match the loop below: a pre-roll of 2.5 runs at t = 0, 1 and 2, which is 3
        // steps.
        const uint64_t steps = b.preRoll < float(kRibbonMaxPreRoll) ? uint64_t(std::ceil(b.preRoll))
                                                                     : uint64_t(kRibbonMaxPreRoll);
        if (steps * std::max<uint64_t>(m_capacity, 1) * m_points > kRibbonMaxPreRollWork) {
            LckWarn("[Lck][Err]MPBE pre-roll of %llu steps over %u trails is refused.\n",
                    static_cast<unsigned long long>(steps), m_capacity);
            Fail();
            return;
        }
        float t = 0.0f;
        // These updates need the capacity, keys and spawn timer set above. Output is still 0, so
        // the trails move and age without writing vertices. A failed spawn stops the module and so
        // ends the loop.
        for (int32_t n = 0; t < b.preRoll && !IsStopped(); ++n) {
            if (n == kRibbonMaxPreRoll) {
                LckWarn("[Lck][Err]MPBE pre-roll stopped after %d steps.\n", kRibbonMaxPreRoll);
                break;
            }
            OnUpdate(nullptr, 1.0f);
            t += 1.0f;
        }
    }
    m_output = 1;
}

void LckModMPBE102::OnUpdate(LckMatrix* matrix, float step) {
    // A zero step leaves the trails and their last vertices as they were.
    if (IsStopped() || m_block == nullptr || step == 0.0f) return;
    const LckRibbonBlock& b = *m_block;
    m_sinceSpawn += step;
    // A spawn duration of exactly -1 removes the time limit.
    const bool allowed = GetLocalTime() <= double(b.spawnDuration) || b.spawnDuration == -1.0f;
    // At most one burst is spawned per update, and time beyond the interval is dropped. With an
    // interval of 4 and steps of 3 the timer reaches 6, spawns and goes back to 0.
    if (allowed && m_sinceSpawn >= b.spawnInterval) {
        for (uint32_t i = 0; i < b.perSpawn; ++i) {
            // A spawn the vertex buffer could not hold is skipped.
            if (m_live >= m_capacity) break;
            // A failed spawn has already released the trails and the vertex buffer, so nothing
            // below may run.
            if (SpawnTrail() == 0) return;
        }
        m_sinceSpawn = 0.0f;
    }
    // Trails that died in the last update are freed here, after the spawn. They therefore still
    // count against the capacity while new ones are added.
    RemoveDeadTrails();
    m_trailCount = 0;
    // Buffer blocks are handed out afresh in list order, so the drawn trails lie packed from the
    // start of the buffer. A trail past the capacity is still stepped, but gets no block.
    for (LckTrail* t = m_trails; t != nullptr; t = t->next) {
        LckStripVertex* slot =
            m_vertices != nullptr && m_trailCount < m_capacity ? m_vertices + uint64_t(m_trailCount) * m_points * 2
                                                               : nullptr;
        StepTrail(t, slot, matrix, step, m_output);
        ++m_trailCount;
    }
}

void LckModMPBE102::OnFinish(LckMatrix*, float) { Release(); }

void LckModMPBE102::OnDraw(LckMatrix*, float) {
    if (m_trails == nullptr || m_trailCount == 0 || IsStopped() || m_block == nullptr || m_block->ribbon == 0 ||
        m_vertices == nullptr || m_slot == nullptr || m_slot->renderer == nullptr) {
        return;
    }
    // Each trail is one strip: 3 trails of 8 points make 48 vertices at 16 per strip.
    const uint32_t drawn = m_trailCount < m_capacity ? m_trailCount : m_capacity;
    m_command = {m_vertices, int32_t(drawn * m_points * 2), int32_t(m_points * 2)};
    m_slot->renderer->blendMode = int32_t(m_blend);
    if (auto* quad = dynamic_cast<LckQuadNodeBase*>(m_slot->renderer)) quad->AddCommand(LCK_QUAD_STRIPS, &m_command);
}

// Returns 1 once the trail is linked in, or 0 after failing the whole module.
int LckModMPBE102::SpawnTrail() {
    const LckRibbonBlock& b = *m_block;
    LckParticleSettings shape;
    shape.shape = b.shape;
    for (int i = 0; i < 3; ++i) {
        shape.centre[i] = b.centre[i];
        shape.box[i] = b.box[i];
    }
    shape.cameraCentre = b.cameraCentre;
    shape.radius = b.radius;
    // The offset is kept apart from the centre because velocity mode 1 uses it as the outward
    // direction.
    const LckVec3 offset = LckParticleShapeOffset(shape);
    const LckVec3 position = LckVec3Sum(LckParticleSpawnCentre(shape), offset);
    // Modes other than 0 and 1 leave the velocity at zero, so only the acceleration moves such a
    // trail.
    LckVec3 velocity = {0.0f, 0.0f, 0.0f, 0.0f};
    if (b.velocityMode == 1) {
        LckVec3 direction = offset;
        LckVecNormalize(&direction, nullptr);
        // A spawn point at the centre has no outward direction, so a random one is used.
        if (LckVecLength(&direction) < 0.0001f) {
            direction = LckParticleRandomDirection();
            LckVecNormalize(&direction, nullptr);
        }
        direction.Scale(b.speed[0] + LckRandSpread(b.speed[1] - b.speed[0]));
        velocity = direction;
    } else if (b.velocityMode == 0) {
        velocity = RibbonRange(b.velocity);
    }
    const LckVec3 accel = RibbonRange(b.accel);
    auto* points = static_cast<LckVec3*>(RibbonAlloc(uint64_t(m_points) * sizeof(LckVec3)));
    // The trail is allocated only once its points exist. If this second allocation fails, the
    // points must be freed here, as no list entry owns them yet.
    auto* trail = static_cast<LckTrail*>(points != nullptr ? LckHeapAlloc(sizeof(LckTrail), 0) : nullptr);
    if (trail == nullptr) {
        if (points != nullptr) LckHeapFree(points, 0);
        Fail();
        return 0;
    }
    *trail = {};
    trail->points = points;
    trail->pointCount = m_points;
    trail->ribbon = b.ribbon;
    trail->accel = accel;
    trail->velocity = velocity;
    trail->life = b.life;
    trail->speedRate = b.speedRate;
    trail->clamp = b.clamp;
    trail->halfWidth = b.width / 2.0f;
    // All points start at the spawn position, and the trail stretches out as its head moves away.
    for (uint32_t i = 0; i < m_points; ++i) points[i] = position;
    // New trails go to the front of the list, which shifts the older ones to later blocks in the
    // vertex buffer.
    trail->next = m_trails;
    if (m_trails != nullptr) m_trails->prev = trail;
    m_trails = trail;
    ++m_live;
    return 1;
}

// Colour and motion use the age at the end of the step.
void LckModMPBE102::StepTrail(LckTrail* trail, LckStripVertex* slot, const LckMatrix* matrix, float step,
                              uint32_t output) {
    LckTrail& t = *trail;
    t.age += step;
    const uint32_t colour = TrailColour(t.age);
    // A speed rate of -0.1 at age 12 gives -0.2. With clamp 1 the factor stops at 0, otherwise the
    // trail turns back along its starting velocity.
    float factor = 1.0f + t.speedRate * t.age;
    if (factor < 0.0f && t.clamp == 1) factor = 0.0f;
    LckVec3 d = t.velocity;
    d.Scale(factor);
    d.AddXyz(t.accel.x * t.age, t.accel.y * t.age, t.accel.z * t.age);
    d.Scale(step);
    // Runs from the tail so that each point takes the old place of the one ahead of it. Running
    // from the head would copy the head's position into all of them.
    for (uint32_t i = t.pointCount - 1; i > 0; --i) t.points[i] = t.points[i - 1];
    t.points[0].Add(d);
    t.life -= step;
    // Only marked here, because the loop in OnUpdate still needs this trail's next pointer.
    if (t.life <= 0.0f) t.dead = 1;
    if (output != 0 && t.ribbon != 0 && slot != nullptr) RibbonVertices(trail, slot, colour, matrix);
}

uint32_t LckModMPBE102::TrailColour(float age) const {
    // A key is a duration followed by its colour, hence the + 1. A single key gives a constant
    // colour, with no need of the age.
    if (m_keys.Count() == 1) return LckParticlePack(m_keys.Key<float>(0) + 1);
    // A total duration of zero leaves nothing to wrap by, so the age is then used as it is.
    if (m_block->colourLoop != 0 && m_colourDuration > 0.0f) age = LckParticleWrapAge(age, m_colourDuration);
    float c[4];
    LckParticleKeyColour(m_keys, age, c);
    return LckParticlePack(c);
}

void LckModMPBE102::RibbonVertices(const LckTrail* trail, LckStripVertex* slot, uint32_t colour,
                                   const LckMatrix* matrix) const {
    LckVec3 view = {0.0f, 0.0f, -1.0f, 0.0f};
    if (LckCamera* camera = LckCurrentCamera()) {
        LckVec3 eye, target;
        camera->GetEye(&eye);
        camera->GetTarget(&target);
        view = LckVec3Difference(target, eye);
    }
    // The trail points are in the matrix's local space, so the view direction is brought into that
    // space before it is crossed with them.
    if (matrix != nullptr) {
        LckMatrix inverse;
        LckMtxInverse(&inverse, matrix);
        const LckVec3 world = view;
        LckVecTransformNormal(&view, &inverse, &world);
    }
    LckVecNormalize(&view, nullptr);
    const LckVec3* p = trail->points;
    const uint32_t n = trail->pointCount;
    for (uint32_t i = 0; i < n; ++i) {
        // Both forms point from tail to head, so the sides do not swap over at the last point.
        const LckVec3 along = i + 1 < n ? LckVec3Difference(p[i], p[i + 1]) : LckVec3Difference(p[i - 1], p[i]);
        LckVec3 side;
        LckVecCross(&side, &view, &along);
        LckVecNormalize(&side, nullptr);
        side.Scale(trail->halfWidth);
        LckStripVertex& left = slot[2 * i];
        LckStripVertex& right = slot[2 * i + 1];
        left.x = p[i].x + side.x;
        left.y = p[i].y + side.y;
        left.z = p[i].z + side.z;
        right.x = p[i].x - side.x;
        right.y = p[i].y - side.y;
        right.z = p[i].z - side.z;
        left.colour = right.colour = colour;
    }
}

void LckModMPBE102::RemoveDeadTrails() {
    LckTrail* t = m_trails;
    while (t != nullptr) {
        // Read before the trail is freed, since the link goes with it.
        LckTrail* next = t->next;
        if (t->dead != 0) {
            if (t->prev != nullptr) t->prev->next = next;
            if (next != nullptr) next->prev = t->prev;
            // A removed first trail has no predecessor to relink, so the list head must move on
            // instead.
            if (m_trails == t) m_trails = next;
            LckHeapFree(t->points, 0);
            LckHeapFree(t, 0);
            --m_live;
        }
        t = next;
    }
}

// Marks all trails dead so that one routine does the freeing. A repeated call finds an empty list
// and a null buffer, which matters because finishing, failing and destruction all come through
// here.
void LckModMPBE102::Release() {
    for (LckTrail* t = m_trails; t != nullptr; t = t->next) t->dead = 1;
    RemoveDeadTrails();
    m_trailCount = 0;
    if (m_vertices != nullptr) LckHeapFree(m_vertices, 0);
    m_vertices = nullptr;
}

void LckModMPBE102::Fail() {
    Release();
    Stop();
}
