// The jittered strip.
#include "effects/modules/trail/lck_mod_mthu600.h"

#include "effects/base/heap/lck_heap.h"
#include "effects/base/maths/lck_matrix.h"
#include "effects/base/maths/lck_number.h"
#include "effects/base/maths/lck_vector.h"
#include "effects/base/node/lck_node.h"
#include "effects/base/view/lck_camera.h"
#include "effects/base/view/lck_view.h"
#include "effects/runtime/curve/lck_curve.h"
#include "effects/runtime/data/lck_data_set.h"
#include "effects/runtime/resource/lck_texture_resource.h"
#include "graphics/lib/view/qv_tex_list.h"

namespace {

// Builds a camera-facing ribbon along a spline through randomly shaken control points and draws it
// as one or more textured strips. The constructor checks the data and fixes the sample and strip
// counts; OnBegin allocates the buffers and fills in what stays constant per sample. Each update
// places the points and evaluates the path, redraws widths, jitter and colours when their timer
// runs out, and then turns the samples into vertex pairs, which OnDraw cuts into strips. Bad data
// or a failed allocation sets m_disabled, which turns later begins, updates and draws into no-ops.
enum { kStripCurrent = 0, kStripBase = 1, kStripVariation = 2 };

// Samples and control points a block may ask for.
constexpr uint32_t kStripMaxCount = 0x10000;

// A value between -1 and 1.
float StripR() { return LckRandSpread(2.0f) - 1.0f; }

void* StripAlloc(uint64_t count, uint64_t bytes) {
    // Multiplied in 64 bits so that the limit is tested before the size is narrowed for the heap.
    // An empty or oversized request gives null, which OnBegin treats as a failed allocation.
    const uint64_t total = count * bytes;
    if (total == 0 || total > 0x7FFFFFFFu) return nullptr;
    return LckHeapAlloc(uint32_t(total), 0);
}

// Takes the pointer by reference so that the caller's own copy is cleared and a second Release
// does nothing.
template <class T>
void StripFree(T*& block) {
    if (block != nullptr) LckHeapFree(block, 0);
    block = nullptr;
}

// The texture count of the node's texture resource; 0 without one.
int32_t StripTextureCount(LckNode* node) {
    LckElement* texture = node->GetTexture();
    if (texture == nullptr || texture->GetTag() != PlMakeTag("TEX ")) return 0;
    const QvTexList* list = static_cast<const LckTextureResource*>(texture)->texList;
    return list != nullptr ? list->count : 0;
}

}  // namespace

// Follows two links, from the field to an entry and from the entry to the record. Each target must
// be 4-byte aligned and fit in the data that remains before it is read, so the entry is checked
// before its own link is followed.
template <class T>
const T* LckModMTHU600::Entry(const LckDataPtr& field) const {
    if (m_dataSet == nullptr) return nullptr;
    const auto* entry = field.Get<LckStripEntry>();
    if (entry == nullptr || (reinterpret_cast<uintptr_t>(entry) & 3) != 0 ||
        m_dataSet->BytesAfter(entry) < sizeof *entry) {
        return nullptr;
    }
    const T* record = entry->record.Get<T>();
    if (record == nullptr || (reinterpret_cast<uintptr_t>(record) & 3) != 0 ||
        m_dataSet->BytesAfter(record) < sizeof(T)) {
        return nullptr;
    }
    return record;
}

LckModMTHU600::LckModMTHU600(LckEffectContext* effect, LckEmitterContext* emitter, LckRenderSlot* slot)
    : LckModFrame(effect, emitter, slot, PlMakeTag("MTHU")) {
    m_state |= LCK_MODULE_DRAWS;
    LckMtxIdentity(&m_leaf);
    LckMtxIdentity(&m_inverse);
    m_block = CheckedBlock<LckStripBlock>();
    const LckStripWidth* width = nullptr;
    if (m_block != nullptr) {
        m_points = CheckedKeys(m_block->points, sizeof(LckStripPoint));
        width = Entry<LckStripWidth>(m_block->width);
        for (int i = 0; i < 3; ++i) m_style[i] = Entry<LckStripStyle>(m_block->style[i]);
        m_period = Entry<LckStripPeriod>(m_block->period);
        m_fadeRecord = Entry<LckStripFade>(m_block->fade);
    }
    // Later code reads the styles, the period and the fade without null checks, so one missing
    // record disables the whole module.
    if (IsStopped() || m_block == nullptr || width == nullptr || m_style[0] == nullptr || m_style[1] == nullptr ||
        m_style[2] == nullptr || m_period == nullptr || m_fadeRecord == nullptr) {
        Stop();
        m_disabled = true;
        return;
    }
    const LckStripBlock& b = *m_block;
    m_pointCount = m_points.Count();
    // Segments lie between samples, so 8 segments need 9 samples. Widening first keeps the
    // addition from wrapping past the limit below.
    const uint64_t samples = uint64_t(b.segments) + 1;
    // BuildPoints divides by the sample count less one and BuildVertices reads sample 1, so two
    // samples are the minimum. Zero strips would divide by zero just below.
    if (samples < 2 || m_pointCount < 2 || samples > kStripMaxCount || m_pointCount > kStripMaxCount ||
        b.strips == 0) {
        m_disabled = true;
        return;
    }
    m_samples = uint32_t(samples);
    m_perStrip = b.segments / b.strips;
    m_strips = b.strips;
    // With fewer segments than strips, each sample starts its own strip: 2 segments over 5 strips
    // become 3 strips, the last holding a single vertex pair.
    if (m_perStrip == 0) {
        m_strips = m_samples;
        m_perStrip = 1;
    }
    static const uint16_t kVaries[3] = {LCK_STRIP_HEAD_VARIES, LCK_STRIP_BODY_VARIES, LCK_STRIP_TAIL_VARIES};
    for (int s = 0; s < 3; ++s) {
        bool varies = false;
        for (int c = 0; c < 4; ++c) {
            const float base = m_style[s]->colour[2 * c];
            float variation = m_style[s]->colour[2 * c + 1];
            // base +- variation stays within 0 to 1.
            if (variation > base) variation = base;
            // A base of 0.9 with a variation of 0.3 is cut to 0.1, so draws run from 0.8 to 1.0.
            if (variation > 1.0f - base) variation = 1.0f - base;
            m_colours[s][kStripBase][c] = base;
            m_colours[s][kStripVariation][c] = variation;
            m_colours[s][kStripCurrent][c] = base;
            if (variation != 0.0f) varies = true;
        }
        if (varies) m_word |= kVaries[s];
    }
    m_width = width->width;
    m_widthVariation = width->variation;
    if (m_widthVariation != 0.0f) m_word |= LCK_STRIP_WIDTH_VARIES;
    m_path = new LckPath;
    if (m_path == nullptr) m_disabled = true;
}

// The path lasts as long as the module, while the buffers dropped by Release are made anew on each
// begin.
LckModMTHU600::~LckModMTHU600() {
    Release();
    delete m_path;
}

LCK_MODULE_ENTRY_DEFINE(LckModMTHU600)

void LckModMTHU600::Release() {
    StripFree(m_keys);
    StripFree(m_local);
    StripFree(m_sample);
    StripFree(m_vertices);
    StripFree(m_commands);
}

// With the buffers gone, OnUpdate and OnDraw return early on their null checks until the next
// OnBegin.
void LckModMTHU600::OnFinish(LckMatrix*, float) { Release(); }

void LckModMTHU600::OnBegin(LckMatrix* matrix, float) {
    if (m_disabled) return;
    if (matrix != nullptr) m_leaf = *matrix;
    // Must precede BuildPoints, which uses the inverse to bring points from other spaces into the
    // leaf's frame.
    LckMtxInverse(&m_inverse, &m_leaf);
    Release();
    const uint32_t n = m_samples;
    m_keys = static_cast<LckPathKey*>(StripAlloc(m_pointCount, sizeof(LckPathKey)));
    m_local = static_cast<LckVec3*>(StripAlloc(m_pointCount, sizeof(LckVec3)));
    m_sample = static_cast<LckStripSample*>(StripAlloc(n, sizeof(LckStripSample)));
    m_vertices = static_cast<LckStripVertex*>(StripAlloc(n, 2 * sizeof(LckStripVertex)));
    m_commands = static_cast<LckStripCommand*>(StripAlloc(m_strips, sizeof(LckStripCommand)));
    if (m_keys == nullptr || m_local == nullptr || m_sample == nullptr || m_vertices == nullptr ||
        m_commands == nullptr) {
        Release();
        m_disabled = true;
        return;
    }
    for (uint32_t i = 0; i < m_pointCount; ++i) {
        const LckStripPoint& p = *m_points.Key<LckStripPoint>(i);
        m_local[i] = {p.x, p.y, p.z, 0.0f};
    }
    m_headFade = float(m_fadeRecord->head);
    m_tailFade = float(m_fadeRecord->tail);
    m_vLength = float(m_block->vLength);
    // The last strip takes the remainder: 10 segments in 3 strips give 3 per strip, so it starts
    // at sample 6 and holds 5 samples.
    const uint32_t lastFirst = (m_strips - 1) * m_perStrip;
    const uint32_t lastLeft = n - lastFirst;
    for (uint32_t i = 0; i < n; ++i) {
        LckStripSample& s = m_sample[i];
        s = {};
        s.style = i == 0 ? m_style[0] : i == n - 1 ? m_style[2] : m_style[1];
        const float fi = float(i);
        // With 11 samples, a head fade of 3 and a tail fade of 2, samples 0 to 2 are head, 3 to 7
        // body and 8 to 10 tail. The tail part has one sample more than its fade, so that the last
        // one arrives at the full tail colour.
        s.fadeClass = fi < m_headFade ? -1 : fi >= float(n) - m_tailFade - 1.0f ? 1 : 0;
        s.width = m_width;
        float v;
        if (i >= lastFirst) {
            // A last strip of one sample has no length to divide by, so its v is 0.
            v = lastLeft > 1 ? float(i - lastFirst) * (m_vLength / float(lastLeft - 1)) : 0.0f;
        } else {
            v = float(i % m_perStrip) * (m_vLength / float(m_perStrip));
        }
        m_vertices[2 * i] = {0.0f, 0.0f, 0.0f, 0, 0.0f, v};
        m_vertices[2 * i + 1] = {0.0f, 0.0f, 0.0f, 0, 1.0f, v};
    }
    // A periodic draw is left to OnUpdate, whose timer starts at 0 and so fires on the first
    // update. Without a period the offsets are drawn once here and kept.
    if (m_period->points > 0.0f) {
        m_word |= LCK_STRIP_POINTS_PERIODIC;
    } else {
        BuildPoints(true);
    }
    if (m_period->details > 0.0f) {
        m_word |= LCK_STRIP_DETAILS_PERIODIC;
    } else {
        // Reads each sample's style and fade class, so it has to come after the loop above.
        DrawDetails();
    }
}

void LckModMTHU600::OnUpdate(LckMatrix* matrix, float step) {
    if (m_disabled || m_sample == nullptr) return;
    if (matrix != nullptr) m_leaf = *matrix;
    LckMtxInverse(&m_inverse, &m_leaf);
    if ((m_word & LCK_STRIP_POINTS_PERIODIC) != 0) {
        // With a period of 3 and a step of 1, new offsets are drawn on updates 1, 4 and 7. The
        // updates between still place the points again, because the leaf or the attached node may
        // have moved.
        if (m_pointTimer > 0.0f) {
            BuildPoints(false);
        } else {
            BuildPoints(true);
            m_pointTimer = m_period->points;
        }
        m_pointTimer -= step;
    } else {
        BuildPoints(false);
    }
    if ((m_word & LCK_STRIP_DETAILS_PERIODIC) != 0) {
        if (!(m_detailTimer > 0.0f)) {
            DrawDetails();
            m_detailTimer = m_period->details;
        }
        m_detailTimer -= step;
    }
    // The module's first update builds the vertices even when the step is 0; after that a zero
    // step leaves them as they are.
    if ((m_word & LCK_STRIP_UPDATED) == 0 || step != 0.0f) {
        BuildVertices();
        m_word |= LCK_STRIP_UPDATED;
    }
}

void LckModMTHU600::BuildPoints(bool jitter) {
    for (uint32_t i = 0; i < m_pointCount; ++i) {
        const LckStripPoint& p = *m_points.Key<LckStripPoint>(i);
        LckVec3& local = m_local[i];
        // Without jitter, m_local keeps the last drawn offsets, so the shape holds still between
        // draws.
        if (jitter) {
            local = {p.x, p.y, p.z, 0.0f};
            if (p.jitterX != 0.0f || p.jitterY != 0.0f || p.jitterZ != 0.0f) {
                const float rx = StripR(), ry = StripR(), rz = StripR();
                local.AddXyz(rx * p.jitterX, ry * p.jitterY, rz * p.jitterZ);
            }
        }
        LckVec3 placed = local;
        LckNode* attached = m_emitter != nullptr ? m_emitter->attachSource : nullptr;
        // Every case ends in the leaf's frame. Space 0 is already there, and space 1 is a world
        // position taken back through the inverse. Space 2 follows the leaf's translation but not
        // its rotation or scale, and space -1 follows a node of the attached source.
        switch (p.space) {
            case 1:
                LckVecTransform(&placed, &m_inverse, &local);
                break;
            case 2: {
                LckVec3 world = local;
                world.AddXyz(m_leaf.m[12], m_leaf.m[13], m_leaf.m[14]);
                LckVecTransform(&placed, &m_inverse, &world);
                break;
            }
            case -1:
                // With no attached source the point stays as it is, just as in space 0.
                if (attached != nullptr) {
                    LckMatrix node;
                    attached->GetNodeMatrixMul(&node, &m_leaf, p.node);
                    LckVec3 world;
                    LckVecTransform(&world, &node, &local);
                    LckVecTransform(&placed, &m_inverse, &world);
                }
                break;
            default:  // 0, and spaces outside -1..2
                break;
        }
        LckPathKey::Set(&m_keys[i], p.time, placed.x, placed.y, placed.z, p.tension, p.continuity, p.bias,
                        p.easeIn, p.easeOut);
    }
    m_path->SetKeys(m_keys, int32_t(m_pointCount));
    const float last = float(m_samples - 1);
    for (uint32_t i = 0; i < m_samples; ++i) {
        float t = float(i) / last;
        if (t > 1.0f) t = 1.0f;
        LckVec3& at = m_sample[i].path;
        m_path->Evaluate(t, &at.x, &at.y, &at.z);
    }
}

void LckModMTHU600::DrawDetails() {
    static const uint16_t kVaries[3] = {LCK_STRIP_HEAD_VARIES, LCK_STRIP_BODY_VARIES, LCK_STRIP_TAIL_VARIES};
    for (int s = 0; s < 3; ++s) {
        if ((m_word & kVaries[s]) == 0) continue;
        // Each channel gets its own random factor between -1 and 1, applied to the base rather
        // than to the last result, so the colours do not drift.
        for (int c = 0; c < 4; ++c)
            m_colours[s][kStripCurrent][c] = m_colours[s][kStripBase][c] + StripR() * m_colours[s][kStripVariation][c];
    }
    const float* head = m_colours[0][kStripCurrent];
    const float* body = m_colours[1][kStripCurrent];
    const float* tail = m_colours[2][kStripCurrent];
    // Stands in for a zero fade to keep the divisions below finite. With no head fade no sample is
    // in the head class, and with no tail fade only the last one steps, after its colour is
    // stored.
    const float headFade = m_headFade != 0.0f ? m_headFade : 0.001f;
    const float tailFade = m_tailFade != 0.0f ? m_tailFade : 0.001f;
    float running[4] = {head[0], head[1], head[2], head[3]};
    for (uint32_t i = 0; i < m_samples; ++i) {
        LckStripSample& s = m_sample[i];
        if ((m_word & LCK_STRIP_WIDTH_VARIES) != 0) s.width = m_width + StripR() * m_widthVariation;
        const float* j = s.style->jitter;
        s.jitter = {0.0f, 0.0f, 0.0f, 0.0f};
        if (j[0] != 0.0f || j[1] != 0.0f || j[2] != 0.0f) {
            const float rx = StripR(), ry = StripR(), rz = StripR();
            s.jitter = {rx * j[0], ry * j[1], rz * j[2], 0.0f};
        }
        // The colour is stored before the step: a head of 0, a body of 1 and a head fade of 4 give
        // 0, 0.25, 0.5, 0.75 and then 1.
        for (int c = 0; c < 4; ++c) s.colour[c] = running[c];
        if (s.fadeClass == -1) {
            for (int c = 0; c < 4; ++c) running[c] += (body[c] - head[c]) / headFade;
        } else if (s.fadeClass == 1) {
            for (int c = 0; c < 4; ++c) running[c] += (tail[c] - body[c]) / tailFade;
        }
        // Keeps rounding in the repeated additions from carrying a channel outside 0 to 1.
        LckClamp01x4(running);
    }
}

void LckModMTHU600::BuildVertices() {
    LckVec3 w = {0.0f, 0.0f, -1.0f, 0.0f};
    // Without a current camera the view direction stays at the default along -z.
    if (LckCamera* camera = LckCurrentCamera()) {
        LckVec3 eye, target;
        camera->GetEye(&eye);
        camera->GetTarget(&target);
        w = LckVec3Difference(target, eye);
    }
    // The direction is copied so that the transform does not read and write the same vector.
    const LckVec3 view = w;
    LckVecTransformNormal(&w, &m_inverse, &view);
    LckVecNormalize(&w, nullptr);
    const LckNode* node = m_slot != nullptr ? m_slot->renderer : nullptr;
    const bool nodeColour = node != nullptr && m_slot != nullptr && (m_slot->flags & LCK_LEAF_FRAME_B) != 0;
    for (uint32_t i = 0; i < m_samples; ++i) {
        LckStripSample& s = m_sample[i];
        s.final = LckVec3Sum(s.path, s.jitter);
        // Sample 1 has no final position for this update yet, so the first direction uses its
        // unshaken path point. The later ones run from the previous sample's finished position.
        const LckVec3 d = i == 0 ? LckVec3Difference(m_sample[1].path, s.final)
                                 : LckVec3Difference(s.final, m_sample[i - 1].final);
        LckVec3 side;
        LckVecCross(&side, &w, &d);
        LckVecNormalize(&side, nullptr);
        // The width is applied to both sides of the centre, so a width of 2 puts the edges 4
        // apart.
        side.Scale(s.width);
        float c[4] = {s.colour[0], s.colour[1], s.colour[2], s.colour[3]};
        if (nodeColour) {
            // Combines from s.colour into the copy, so the sample keeps its own colour and the
            // node's colour does not build up over updates.
            LckColorOp(c, int32_t(m_block->colourOp), s.colour, node->colour);
            LckClamp01x4(c);
        }
        const uint32_t packed = LckPackColour(c);
        LckStripVertex& a = m_vertices[2 * i];
        LckStripVertex& b = m_vertices[2 * i + 1];
        a.x = s.final.x + side.x;
        a.y = s.final.y + side.y;
        a.z = s.final.z + side.z;
        b.x = s.final.x - side.x;
        b.y = s.final.y - side.y;
        b.z = s.final.z - side.z;
        a.colour = b.colour = packed;
    }
}

void LckModMTHU600::OnDraw(LckMatrix*, float) {
    if (m_disabled || m_commands == nullptr || m_slot == nullptr || m_slot->renderer == nullptr) return;
    LckNode* node = m_slot->renderer;
    int32_t t = node->GetTextureIndex();
    const int32_t textures = StripTextureCount(node);
    node->blendMode = int32_t(m_block->blendMode);
    auto* quad = dynamic_cast<LckQuadNodeBase*>(node);
    uint32_t first = 0;
    for (uint32_t s = 0; s < m_strips; ++s) {
        // Neighbouring strips share their boundary sample, which closes the gap between them. With
        // 11 samples and 3 segments per strip, the strips cover samples 0 to 3, 3 to 6 and 6 to
        // 10, using 8, 8 and 10 vertices.
        const uint32_t count = s + 1 < m_strips ? 2 * m_perStrip + 2 : 2 * (m_samples - first);
        LckStripVertex* v = m_vertices + 2 * first;
        // A boundary pair ends one strip and starts the next, so its v is rewritten for each:
        // vLength as an end, then 0 as a start.
        v[0].v = v[1].v = 0.0f;
        v[count - 2].v = v[count - 1].v = m_vLength;
        m_commands[s] = {{v, int32_t(count), 0}, t};
        // The node is given the address of the strip's own slot in m_commands, so a later strip
        // does not overwrite it.
        if (quad != nullptr) quad->AddCommand(LCK_QUAD_STRIPS, &m_commands[s]);
        first += m_perStrip;
        // Each strip takes the next texture and wraps at the count: from index 2 of 4, the strips
        // use 2, 3, 0, 1.
        t = t + 1 == textures ? 0 : t + 1;
    }
}
