// The textured-quad renderer node (kind 8, tag "SBPM"): a coloured quad of
// the node's texture and the primitive commands (strips, billboards, screen
// strips, fills) that modules queue on it during their draw phase; both
// drawn in Draw, the command list emptied every frame.
#pragma once

#include <cstdint>

#include "effects/runtime/model_node/lck_param_node.h"
#include "effects/runtime/prim/lck_prim_draw.h"

struct QvTexList;

enum : int32_t {
    LCK_QUAD_STRIPS = 0,
    LCK_QUAD_BILLBOARDS = 1,
    LCK_QUAD_SCREEN_STRIPS = 2,
    LCK_QUAD_SCREEN_FILL = 3,
    LCK_QUAD_LIT_BILLBOARDS = 4,
};

struct LckQuadCommand {
    int32_t kind;
    const void* data;
    LckQuadCommand* next;
};

// Command data records by kind.
struct LckStripsCommand {
    const LckStripVertex* vertices;
    int32_t count;
    int32_t perStrip;  // 0: one strip
};
struct LckBillboardsCommand {
    const LckBillboard* records;
    int32_t count;
};
struct LckLitBillboardsCommand {
    const LckLitBillboard* records;
    int32_t count;
};
struct LckScreenStripsCommand {
    const LckStripVertex* vertices;
    int32_t count;
    uint32_t word;
    int32_t textureIndex;   // -1: the node's
    int32_t useNodeMatrix;  // else screen pixels as they are
};
struct LckScreenFillCommand {
    const LckStripVertex* vertices;
    int32_t count;
};

class LckQuadNodeBase : public LckParamNode {
public:
    // Half size 10 x 10 at z 0, colour words 0xFFFFFFFF, texRect (0, 0, 1, 1),
    // texture index 0.
    LckQuadNodeBase();
    ~LckQuadNodeBase() override;
    LckQuadNodeBase(const LckQuadNodeBase&) = delete;
    LckQuadNodeBase& operator=(const LckQuadNodeBase&) = delete;

    // The texture resource; 1.
    int32_t SetResource(LckElement* resource) override;
    // From the translation; 0.0 without a camera.
    float GetCameraDistance(const LckCamera* camera) const override;
    float GetViewDepth(const LckCamera* camera) const override;
    // The own quad unless renderFlags has 0x20000, then the commands while a
    // texture is set; the list is emptied in any case.
    void Draw(int32_t pass) override;
    void SetTexOffset(int32_t layer, float s, float t) override;
    void SetTexRect(int32_t layer, float s0, float t0, float s1, float t1) override;
    void AddTexOffset(int32_t layer, float ds, float dt) override;
    void AddTexRect(int32_t layer, float ds0, float dt0, float ds1, float dt1) override;
    LckElement* GetTexture() override { return texture; }

    virtual void DrawStrips(const LckStripsCommand* command);
    virtual void DrawScreenStrips(const LckScreenStripsCommand* command);
    virtual void DrawBillboards(const LckBillboardsCommand* command);
    virtual void DrawLitBillboards(const LckLitBillboardsCommand* command);
    virtual void DrawScreenFill(const LckScreenFillCommand* command);
    virtual void DrawQuad();

    // Queues a command for this frame: null (nothing queued) for null data
    // or when no record can be had. The first uses the inline record.
    LckQuadCommand* AddCommand(int32_t kind, const void* data);
    // Colour A packed into the vertices, corners from halfSize, texture
    // coordinates from texRect.
    void RebuildQuad();

    LckQuadCommand firstCommand = {0, nullptr, nullptr};
    LckQuadCommand* commandHead = nullptr;
    LckQuadCommand* commandTail = nullptr;
    LckElement* texture = nullptr;
    float texRect[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    LckStripVertex vertices[4];
    float halfSize[2] = {10.0f, 10.0f};
    int32_t lastCommandTexture = -1;
    // The draw kind a module names for what it queues on the node.
    int32_t kindWord = 0;

private:
    // The texture resource's list, null when there is none.
    const QvTexList* TexList() const;
    // Mode, texture entry, blend and flags of one batch; false without a
    // texture.
    bool BeginBatch(int32_t mode, int32_t texIndex, bool textured);
    const LckMatrix* CommandMatrix() const;
    void WriteCorners();
    void WriteTexCoords();
    void FreeCommands();
};

class LckQuadNode : public LckQuadNodeBase {
public:
    LckQuadNode();
    ~LckQuadNode() override;
};

// (int)(c x 255) of each component, red in the top byte.
uint32_t LckPackColour(const float colour[4]);
