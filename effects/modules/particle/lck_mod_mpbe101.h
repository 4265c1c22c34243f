// The particle emitter (type 101, tag "MPBE"): a fixed pool of particles
// inside one draw leaf, spawned from an emission shape while the module's
// window is open, moved, aged, coloured by keys, scaled by a curve, animated
// through a sprite sheet and drawn as one strip command of textured quads.
// Its machinery (pool and lists, spawning, death, scale curve, colour keys,
// sheet cells, velocity angle) serves the billboard emitters 103 and 105.
#pragma once

#include <cstdint>

#include "effects/modules/catalogue/lck_module_frame.h"
#include "effects/modules/particle/lck_particle_settings.h"
#include "effects/runtime/prim/lck_prim_draw.h"
#include "effects/runtime/renderer/lck_quad_node.h"

class LckElement;
class LckSpline;

struct LckParticle {
    float corner[4][2];  // upper left, lower left, upper right, lower right
    LckVec3 accel, velocity, position;
    float scaleTime, age;
    float life;  // remaining life, or the speed limit
    float cellTimer;
    float width, height;
    uint32_t slot;
    int32_t cell;
    int32_t angle;  // 16-bit units, not wrapped
    uint32_t dead;
    LckParticle* prev;
    LckParticle* next;
};

using LckParticleRange = float (*)(float a, float b);

class LckModMPBE101 : public LckModFrame {
public:
    static constexpr uint32_t kTypeId = 101;

    LckModMPBE101(LckEffectContext* effect, LckEmitterContext* emitter, LckRenderSlot* slot);
    ~LckModMPBE101() override;

    // Set-up and pre-roll; both arguments ignored.
    void OnBegin(LckMatrix* matrix, float step) override;
    // Spawning and the camera values.
    void OnUpdate(LckMatrix* matrix, float step) override;
    void OnFinish(LckMatrix* matrix, float step) override;
    // Moves, ages and draws with the step stored by the last update.
    void OnDraw(LckMatrix* matrix, float step) override;

    void Spawn(LckParticle* particle, const LckMatrix* leaf);
    LckParticle* TakeFree();
    void InitPool();
    void Reap();
    void PreStep(LckParticle* particle, float step);
    // 1 when the particle died.
    int CheckDeath(LckParticle* particle, float step);
    // 1 on success.
    int BuildScaleCurve();
    LckVec3 LinearScale(float time) const;
    void DrawParticle(LckParticle* particle, float step, const LckMatrix* leaf);
    void AdvanceCell(LckParticle* particle) const;
    // s0, t0, s1, t1 of a cell.
    void CellRect(int32_t cell, float rect[4]) const;
    int32_t RandomStartCell() const;
    int32_t VelocityAngle(const LckVec3& velocity) const;
    void WrapColourAge(LckParticle* particle) const;
    uint32_t EvalColour(float age) const;
    void Release();

    const LckParticle* LiveHead() const { return m_live; }
    uint32_t LiveCount() const;
    uint32_t SpawnedCount() const { return m_spawned; }
    uint32_t VertexCount() const { return m_vertexCount; }
    const LckStripVertex* Vertices() const { return m_vertices; }
    float StoredStep() const { return m_storedStep; }
    const LckParticleSettings& Settings() const { return m_cfg; }

protected:
    // Spaces (bit per space value) whose spawn adds the leaf's translation,
    // and whose range velocities the leaf's rotation turns.
    struct SpawnSpaces {
        uint32_t translate;
        uint32_t turn;
    };
    LckModMPBE101(LckEffectContext* effect, LckEmitterContext* emitter, LckRenderSlot* slot,
                  const char (&tag)[5], uint32_t type, LckParticleRange range, SpawnSpaces spaces);

    // Sheet and its checks, the pool and a buffer of `recordBytes` per
    // particle: false (failed) on a bad sheet or a missing pool, or a
    // missing buffer when it is required.
    bool BeginPool(uint32_t recordBytes, bool bufferRequired);
    // The texture by renderer kind (entry `textureEntry`); false (failed)
    // without one.
    bool BeginTexture();
    // Pool lists, blend mode, scale curve, colour keys, cell sizes; false
    // (failed) on any fault.
    bool BeginKeys();
    // Up to a burst of spawns with no leaf matrix, the pre-step of every live
    // particle and the reap, until the pre-roll time is reached.
    void PreRoll();
    // Camera right and up axes; kept without a camera.
    void RefreshCameraAxes();
    // The particle's scale at its scale time after `step`.
    LckVec3 StepScale(LckParticle* particle, float step);
    // Texture rectangle (s0, t0, s1, t1) after the cell timer's step.
    void StepCell(LckParticle* particle, float step, float rect[4]);
    void Move(LckParticle* particle, float step) const;
    // The particle's age after `step`, its colour.
    uint32_t StepColour(LckParticle* particle, float step);
    // One billboard per live particle: cell, scale (times leafScale), motion,
    // velocity angle, death, colour; the position through `matrix` when one
    // is given. False when the particle died.
    bool StepBillboard(LckParticle* particle, float step, const LckMatrix* matrix,
                       const LckVec3& leafScale);
    // The billboards as a kind-1 command, drawn without the renderer's own
    // matrix.
    void SubmitBillboards();
    void LinkLive(LckParticle* particle);
    float Range(float a, float b) const { return m_range(a, b); }
    // x, y and z from the pairs (minimum, maximum) of r, in that order.
    LckVec3 RangeVector(const float r[6]) const;
    LckQuadNodeBase* QuadRenderer() const;
    const float* RendererColour() const;
    // Width, height, angle, cell timer and cell of a new particle.
    void SpawnLook(LckParticle* particle);

    LckParticleSettings m_cfg;
    LckParticleRange m_range;
    SpawnSpaces m_spaces;
    LckMatrix m_facing;
    LckVec3 m_right = {1.0f, 0.0f, 0.0f, 0.0f};
    LckVec3 m_up = {0.0f, 1.0f, 0.0f, 0.0f};
    uint32_t m_blend = 3;
    uint32_t m_cellCount = 0;
    uint32_t m_columns = 1;
    uint32_t m_rows = 1;
    uint32_t m_cellOrderMode = 0;
    uint32_t m_spawned = 0;
    uint32_t m_vertexCount = 0;
    uint32_t m_billboardCount = 0;
    float m_storedStep = 0.0f;
    float m_sinceSpawn = 0.0f;
    float m_emissionTime = 0.0f;
    float m_scaleDuration = 0.0f;
    float m_colourDuration = 0.0f;
    float m_slope[2] = {0.0f, 0.0f};
    float m_cellSize[2] = {1.0f, 1.0f};
    uint32_t m_firstKeyColour = 0;
    bool m_firstKeyPacked = true;  // false: the first key's channels as they are
    LckModKeys m_scaleKeys;
    LckModKeys m_colourKeys;
    LckStripsCommand m_strips = {nullptr, 0, 4};
    LckBillboardsCommand m_billboardCommand = {nullptr, 0};
    LckElement* m_texture = nullptr;
    LckParticle* m_pool = nullptr;
    LckParticle* m_live = nullptr;
    LckParticle* m_free = nullptr;
    void* m_buffer = nullptr;  // vertices (101) or billboards (103, 105)
    LckStripVertex* m_vertices = nullptr;
    LckBillboard* m_billboards = nullptr;
    LckMatrix* m_orient = nullptr;
    LckSpline* m_spline = nullptr;
};

// t less whole durations while at least one (a remainder after many).
float LckParticleWrapAge(float t, float duration);
// The colour keys (duration, R, G, B, A; at least one) at age: a linear mix
// within the key whose duration the age is below, else the last key's.
void LckParticleKeyColour(const LckModKeys& keys, float age, float c[4]);

LCK_MODULE_ENTRY_DECLARE(LckModMPBE101)
