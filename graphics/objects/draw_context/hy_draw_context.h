// The draw context: the deferred drawing list of one render pass. Code sets
// matrices and render attributes on the current context and queues packets;
// each frame the render passes execute the contexts, which sort the packets
// through the render queue and draw them in an opaque and a translucent
// pass, into the window, a pbuffer or a frame-buffer object. The frame end
// empties every list.
//
// The attribute record, light set and uniform array are shared copy-on-write
// between the context and the packets queued from it: Writable* answers a
// private record to write. Main thread only.
#pragma once

#include <cstdint>

#include "framework/core/object.h"
#include "graphics/lib/material/qv_material_pass.h"
#include "graphics/lib/math/qv_matrix.h"
#include "graphics/objects/draw_context/hy_draw_packet.h"
#include "graphics/objects/draw_context/hy_matrix_stack.h"
#include "graphics/objects/draw_context/hy_proj_unit.h"
#include "graphics/objects/draw_context/hy_record_stack.h"
#include "graphics/objects/draw_context/hy_uniform_slot.h"
#include "graphics/objects/light/hy_light_set.h"
#include "graphics/objects/render_attr/hy_render_attr.h"

class HyCamera;
class HyScreen;
class HyTexture;
class HyTexSurface;
class HyTexUnit;
class HyPbufferContext;
class HyFBOFrameBuffer;
class HyFrameRecord;
class LckView;

constexpr int32_t HY_MATRIX_STACK_DEPTH = 64;
constexpr int32_t HY_TEXTURE_SLOTS = 8;
constexpr uint32_t HY_LIGHT_MASK_ALL = 0x3FF;
constexpr uint32_t HY_CONTEXT_FAILED = 0x40000000;  // flags bit 30

class HyDrawContext : public PlObject {
public:
    explicit HyDrawContext(int32_t packetCapacity);
    ~HyDrawContext() override;

    uint32_t GetFlags() const { return m_flags; }

    // Matrix stack.
    QvMatrix* PushMatrix();
    int PopMatrix();
    QvMatrix* GetMatrix() const;
    QvMatrix* LoadMatrix(const float m[16]);

    // Private records to write (never null once constructed).
    HyRenderAttr* WritableAttr();
    HyLightSet* WritableLight();
    HyUniformSlot* WritableUniforms();
    const HyRenderAttr* CurrentAttr() const { return m_attr; }
    const HyLightSet* CurrentLight() const { return m_light; }
    const HyUniformSlot* CurrentUniforms() const { return m_uniforms; }
    int32_t UniformCount() const { return m_uniformCount; }
    int PushAttr();
    int PopAttr();
    int PushLight();
    int PopLight();

    // Packets: the next packet with its callback and user data cleared, or
    // null when the list is full. Keys are masked to 4 bits.
    HyDrawPacket* NewPacket(int32_t keyA, int32_t keyB, int32_t kind);
    HyDrawPacket* NewObjectPacket();
    HyDrawPacket* NewPrimPacket();
    HyDrawPacket* NewEffectPacket();
    int32_t PacketCount() const { return m_packetCount; }
    int32_t PacketCapacity() const { return m_packetCapacity; }
    HyDrawPacket* Packet(int32_t n) const;

    // Executions: 1, or 0 when the target could not be set up.
    int Execute(int32_t clearDepth);
    int ExecuteToTextures(HyTexSurface* colour, HyTexSurface* depth, int32_t clearDepth, int32_t mode);
    int ExecuteToPbuffer(HyTexSurface* colour, HyTexSurface* depth, int32_t clearDepth,
                         HyPbufferContext* pbuffer);
    int ExecuteToFBO(HyFBOFrameBuffer* fbo, int32_t clearDepth, int32_t clearColour,
                     HyTexSurface* colour, HyTexSurface* depth);
    int ExecuteCube(HyFBOFrameBuffer* cube, const QvVector* eye, HyCamera* camera,
                    int32_t clearDepth, int32_t clearColour);
    // The common body: colour-clear mode 1 clears the colour buffer.
    int DrawList(int32_t clearDepth, int32_t colourMode);
    // Adds what an execution of this context would draw to the record: 0 when
    // a packet is not a primitive list (what other packets draw cannot be
    // told from their records) or the runtime camera moved since the frame
    // began.
    int RecordFrame(HyFrameRecord* record) const;

    // Render target (mode 0: a pbuffer of the context's own; other modes draw
    // into the current frame buffer and copy).
    int SetTarget(HyTexSurface* colour, HyTexSurface* depth, int32_t mode);
    HyTexSurface* GetTargetColour() const { return m_targetColour; }
    int32_t GetTargetMode() const { return m_targetMode; }
    unsigned long GetPbuffer() const { return m_pbuffer; }

    // Applied-state caches (used by the render queue).
    void ApplyAttr(const HyRenderAttr* attr);
    void ApplyLights(const HyLightSet* light, uint32_t mask);
    void ApplyUniforms(const HyUniformSlot* uniforms);
    void ForgetApplied();
    void ForgetAppliedAttr() { m_lastAttr = nullptr; }
    // Applies projected-texture units 0 to count - 1.
    void ApplyProjUnits(int32_t count);
    HyProjUnit* GetProjUnit(int32_t n) const;

    // View.
    void SetCamera(HyCamera* camera) { m_camera = camera; }
    HyCamera* GetCamera() const { return m_camera; }
    void SetScreen(HyScreen* screen) { m_screen = screen; }
    HyScreen* GetScreen() const { return m_screen; }
    void SetUserProjection(const float* m) { m_userProjection = m; }
    const QvMatrix* GetViewMatrix() const { return &m_viewMatrix; }
    LckView* GetView() const { return m_view; }
    int SyncView();
    void SetViewFlag(int32_t flag);
    void SetProjUnitCount(int32_t count);
    void SetViewRange(float a, float b);

    // Settings mirrored into the runtime view.
    void SetShaderMaskHigh(uint32_t value);
    uint64_t GetShaderMaskHigh() const { return m_shaderMaskHigh; }
    int32_t SetShaderLevel(int32_t level);
    uint64_t GetShaderLevel() const { return (m_shaderLevel >> 34) & 0x7F; }
    void SetCullSwitch(int32_t on);
    int32_t GetCullSwitch() const { return m_cullSwitch; }
    void SetShaderMaskLow(uint32_t value);
    uint64_t GetShaderMaskLow() const { return m_shaderMaskLow; }
    void SetObjectPacketKind(int32_t kind) { m_objectPacketKind = kind; }
    // The mesh-draw hook that object draws of this context install (null:
    // the library's own).
    void SetMeshHook(QvMaterialPassHook hook) { m_meshHook = hook; }
    QvMaterialPassHook GetMeshHook() const { return m_meshHook; }

    // Textures.
    int BindTexture(HyTexUnit* unit);
    int UploadTexList(HyTexture* texture);
    int SetTexList(HyTexture* list);
    int SetTextureOfList(HyTexture* list, int32_t index);
    int SetTexture(HyTexSurface* texture);
    int SetTextureWord(HyTexUnit* handle);
    int SetTextureSlot(int32_t slot, HyTexSurface* texture);
    int SetTextureSlotWord(int32_t slot, HyTexUnit* handle);
    int SetTextureSlotOfList(int32_t slot, HyTexture* list, int32_t index);
    HyTexture* GetCommandTexList() const { return m_commandTexList; }
    HyTexUnit* GetCommandTexture() const { return m_commandTexture; }
    HyTexUnit* GetTextureSlot(int32_t slot) const;

    // The per-frame reset of this context (HyDrawContextResetAll).
    void ResetFrame();

    HyDrawContext* Next() const { return m_next; }

private:
    void* CopyShared(const void* record, uint32_t size, int32_t* shared);
    void PrepareModelView(HyDrawPacket* packet) const;
    int BeginExecution();
    void EndExecution();
    void DropTarget();
    int CreateOwnPbuffer();

    uint32_t m_flags = 0;
    HyDrawContext* m_previous = nullptr;
    HyDrawContext* m_next = nullptr;
    HyTexture* m_commandTexList = nullptr;
    HyTexUnit* m_commandTexture = nullptr;
    HyCamera* m_camera = nullptr;
    HyScreen* m_screen = nullptr;
    const float* m_userProjection = nullptr;
    HyTexUnit* m_textureSlots[HY_TEXTURE_SLOTS] = {};
    int32_t m_spareWords[6] = {};
    int32_t m_spareFlag = 1;
    QvMatrix m_viewMatrix;

    HyRenderAttr m_ownAttr;
    HyRenderAttr* m_attr = nullptr;
    int32_t m_attrShared = 0;
    const HyRenderAttr* m_lastAttr = nullptr;

    HyLightSet m_ownLight;
    HyLightSet* m_light = nullptr;
    int32_t m_lightShared = 0;
    const HyLightSet* m_lastLight = nullptr;
    uint32_t m_lastLightMask = HY_LIGHT_MASK_ALL;

    HyUniformSlot* m_ownUniforms = nullptr;
    HyUniformSlot* m_uniforms = nullptr;
    int32_t m_uniformShared = 0;
    int32_t m_uniformCount = 0;
    const HyUniformSlot* m_lastUniforms = nullptr;

    // Written when per-frame memory cannot hold a private copy: shared by no
    // queued packet.
    HyRenderAttr m_scratchAttr;
    HyLightSet m_scratchLight;
    HyUniformSlot* m_scratchUniforms = nullptr;
    uint64_t m_scratchFrame = ~uint64_t(0);

    HyMatrixStack* m_matrixStack = nullptr;
    HyRecordStack m_attrStack;
    HyRecordStack m_lightStack;

    HyDrawPacket* m_packets = nullptr;
    void* m_matrixArea = nullptr;
    QvMatrix* m_matrixStart = nullptr;
    int32_t m_packetCapacity = 0;
    int32_t m_packetCount = 0;

    HyTexSurface* m_targetColour = nullptr;
    HyTexSurface* m_targetDepth = nullptr;
    int32_t m_targetMode = 0;
    unsigned long m_pbuffer = 0;
    void* m_pbufferContext = nullptr;

    LckView* m_view = nullptr;
    HyProjUnit* m_projUnits = nullptr;
    int32_t m_objectPacketKind = HY_PACKET_OBJECT;
    QvMaterialPassHook m_meshHook = nullptr;
    int32_t m_executedEmpty = 0;

    uint64_t m_shaderMaskHigh = 0;
    uint64_t m_shaderLevel = 0;
    int32_t m_cullSwitch = 1;
    uint64_t m_shaderMaskLow = 0;

    friend void HyDrawContextResetAll();
};

// The context list and the two globals.
HyDrawContext* HyDrawContextGetList();
HyDrawContext* HyDrawContextGetCurrent();
void HyDrawContextSetCurrent(HyDrawContext* context);
// The context being executed; null outside an execution.
HyDrawContext* HyDrawContextGetExecuting();

// Clears the current context and the context list (graphics start); 1.
int HyDrawContextSystemInit();
// The same at shut-down (the contexts belong to their owners).
void HyDrawContextSystemClear();
// The graphics frame end: every context's records become its own again,
// leftover stacks are reported and emptied, and the packet lists emptied.
void HyDrawContextResetAll();
