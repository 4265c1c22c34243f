// What the Japan stage's breakable chair, bottles and dishes share: the two
// ways to make one (placed by a file, or laid on a table from a record),
// the item rows, the world matrix, the fall with the table and the draw.
#pragma once

#include <cstdint>

#include "game/gimmick/base/gim_base.h"
#include "game/gimmick/debris_task/gim_debris_task.h"
#include "game/gimmick/effect_task/gim_effect_task.h"

class CGimTable;
class HyMotion;

inline constexpr int32_t GIM_JAPAN_BANK = 472;

// A laid piece of tableware: position, angles, a word nobody reads, the
// variant and (bottles) the falling-motion choice.
struct GimTablewareRecord {
    float x, y, z, w;
    int32_t angleX, angleY, angleZ;
    int32_t unused;
    int32_t variant;
    int32_t fallChoice;
};

// Model, falling (or broken) model, collider, motions and effect of one
// variant; -1 where the row has none.
struct GimTablewareRow {
    int32_t model, fallModel, collider, wall, motion0, motion1, effect;
};

class CGimTableware : public CGimBase {
public:
    ~CGimTableware() override;

    void Prepare() override {}
    void Draw() override;
    void DrawPost() override {}

    CGimTable* GetOwner() const { return m_owner; }
    int32_t GetVariant() const { return m_variant; }
    int32_t GetPhase() const { return m_phase; }
    HyObject* GetModel() const { return m_drawObj; }
    HyObject* GetFallModel() const { return m_fallModel; }
    HyMotion* GetFallMotion() const { return m_fallMotion; }

protected:
    // Placed: the placement record and the parameter block (hit points,
    // variant) are the entity record's two references; without both, or
    // with a variant outside the rows, it stays inert (one message).
    CGimTableware(MlTask* loader, const uint8_t* root, const uint8_t* record, int32_t type,
                  const GimTablewareRow* rows, int32_t rowCount);
    // Laid by a table: its own placement record (area 0, not active, not
    // alive, anchor at the position) and 1 hit point.
    CGimTableware(CGimTable* table, const GimTablewareRecord& record, int32_t type, const GimTablewareRow* rows,
                  int32_t rowCount);

    const GimTablewareRow& Row() const { return m_rows[m_variant]; }
    bool Inert() const { return m_placement == nullptr; }
    // A new copy of the row's model in place of the old one.
    void NewModel(int32_t item);
    // The ready-made falling model with the motion set on it.
    void LoadFall(int32_t model, int32_t motion);
    // Gun-hit, sight and body colliders of the item, in that order.
    void LoadColliders(int32_t item);
    // Whether the owning table lies on its side while this one still shows.
    bool TableFell() const;
    // The falling (or broken) model plays as debris where this one stood.
    void StartDebris(HyObject* object);
    // The effect of the Japan bank at the position, killed when it ends.
    void ShowEffect(int32_t number);
    // World matrix: translation to the position, turned Z-Y-X by the angles;
    // the colliders follow it.
    void Place();
    // The draw through the base's see-through draw, or plainly.
    void SetPlainDraw() { m_plainDraw = true; }

    int32_t m_phase = 0;
    CGimTable* m_owner = nullptr;
    const GimTablewareRow* m_rows;
    int32_t m_variant = 0;
    int32_t m_fallChoice = 0;
    HyObject* m_fallModel = nullptr;
    HyMotion* m_fallMotion = nullptr;
    GimDebrisRequest m_debris{};
    GimEffectRequest m_effect{};

private:
    uint8_t m_param[8] = {};  // laid: its own block
    bool m_plainDraw = false;
};

// The model of a gimmick in render pass 4 at the matrix, lit by the stage
// light set of the point: through the base's see-through draw, or plainly
// (the object's own draw) when `plain`.
void GimDrawLitModel(CGimBase* gimmick, HyObject* object, const QvMatrix& matrix, const QvVector4& lightAt,
                     bool plain);
// The base (identity when null) translated to the point and turned Z-Y-X
// by the angles.
void GimPoseMatrixOn(QvMatrix* out, const QvMatrix* base, const QvVector4& at, int32_t x, int32_t y, int32_t z);
inline void GimPoseMatrix(QvMatrix* out, const QvVector4& at, int32_t x, int32_t y, int32_t z) {
    GimPoseMatrixOn(out, nullptr, at, x, y, z);
}
