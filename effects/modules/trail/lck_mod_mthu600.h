// The jittered strip (type 600, tag "MTHU"): textured strips along a spline
// through control points that are shaken by random offsets drawn anew at
// set intervals; each sample has its own width and a colour that runs from
// a head through a body to a tail colour. Lightning and laser beams.
#pragma once

#include <cstdint>

#include "effects/modules/catalogue/lck_module_frame.h"
#include "effects/modules/trail/lck_trail_blocks.h"
#include "effects/runtime/curve/lck_spline.h"
#include "effects/runtime/prim/lck_prim_draw.h"
#include "effects/runtime/renderer/lck_quad_node.h"

struct LckStripSample {
    LckVec3 path;
    LckVec3 jitter;
    LckVec3 final;
    const LckStripStyle* style;
    float width;
    float colour[4];
    int32_t fadeClass;  // -1 head part, 0 body, 1 tail part
};

// A strip command: the node reads the strip part; the texture index is the
// strip's own.
struct LckStripCommand {
    LckStripsCommand strip;
    int32_t textureIndex;
};

// Own flag bits (the module's spare word).
enum : uint16_t {
    LCK_STRIP_UPDATED = 0x01,
    LCK_STRIP_HEAD_VARIES = 0x02,
    LCK_STRIP_BODY_VARIES = 0x04,
    LCK_STRIP_TAIL_VARIES = 0x08,
    LCK_STRIP_WIDTH_VARIES = 0x10,
    LCK_STRIP_POINTS_PERIODIC = 0x20,
    LCK_STRIP_DETAILS_PERIODIC = 0x40,
};

class LckModMTHU600 : public LckModFrame {
public:
    static constexpr uint32_t kTypeId = 600;

    LckModMTHU600(LckEffectContext* effect, LckEmitterContext* emitter, LckRenderSlot* slot);
    ~LckModMTHU600() override;

    void OnBegin(LckMatrix* matrix, float step) override;
    void OnUpdate(LckMatrix* matrix, float step) override;
    void OnFinish(LckMatrix* matrix, float step) override;
    void OnDraw(LckMatrix* matrix, float step) override;

    bool IsDisabled() const { return m_disabled; }
    uint16_t Bits() const { return m_word; }
    uint32_t SampleCount() const { return m_samples; }
    uint32_t StripCount() const { return m_strips; }
    uint32_t SegmentsPerStrip() const { return m_perStrip; }
    const LckStripSample* Samples() const { return m_sample; }
    const LckStripVertex* Vertices() const { return m_vertices; }
    const LckStripCommand* Commands() const { return m_commands; }

private:
    // The record an entry field points to, inside the data; null otherwise.
    template <class T>
    const T* Entry(const LckDataPtr& field) const;
    void BuildPoints(bool jitter);
    void DrawDetails();
    void BuildVertices();
    void Release();

    const LckStripBlock* m_block = nullptr;
    LckModKeys m_points;
    const LckStripStyle* m_style[3] = {};
    const LckStripPeriod* m_period = nullptr;
    const LckStripFade* m_fadeRecord = nullptr;
    bool m_disabled = false;
    LckPath* m_path = nullptr;
    LckPathKey* m_keys = nullptr;
    LckVec3* m_local = nullptr;
    LckStripSample* m_sample = nullptr;
    LckStripVertex* m_vertices = nullptr;
    LckStripCommand* m_commands = nullptr;
    uint32_t m_samples = 0;
    uint32_t m_pointCount = 0;
    float m_colours[3][3][4] = {};  // head, body, tail: current, base, variation
    float m_width = 0.0f;
    float m_widthVariation = 0.0f;
    LckMatrix m_leaf;
    LckMatrix m_inverse;
    uint32_t m_strips = 1;
    uint32_t m_perStrip = 1;
    float m_pointTimer = 0.0f;
    float m_detailTimer = 0.0f;
    float m_headFade = 0.0f;
    float m_tailFade = 0.0f;
    float m_vLength = 0.0f;
};

LCK_MODULE_ENTRY_DECLARE(LckModMTHU600)
