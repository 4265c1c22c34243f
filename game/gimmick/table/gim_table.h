// The table of the Japan stage: it stands laid with a dish and two bottles
// and is knocked over when the hiding place beside it is used (any hide
// type but 18); at the end of the fall it lies on its side as cover with
// three loose pieces that break off.
#pragma once

#include <cstdint>

#include "game/gimmick/base/gim_base.h"

class CGimTablePiece;
class HyMotion;

inline constexpr int32_t GIM_TABLE_PIECES = 3;
// The hide type that keeps the table standing.
inline constexpr int32_t GIM_TABLE_STANDING_HIDE = 18;
inline constexpr int32_t GIM_TABLE_SETUPS = 6;

// Model, gun-hit and sight collider, wall collider, fall motion (-1: none).
struct GimTableRow {
    int32_t model, collider, wall, motion;
};
const GimTableRow& GimTableStandingRow();
const GimTableRow& GimTableFallenRow();

// What a set-up lays: the dish at A, the bottles at B and C (variants).
struct GimTableSetup {
    int32_t dish, bottleB, bottleC;
};
const GimTableSetup& GimTableSetupOf(int32_t setup);
// The three points, offsets from the table's position that its angles
// do not turn.
inline constexpr float GIM_TABLE_POINT_A[3] = {0.0f, 11.308f, 0.187f};
inline constexpr float GIM_TABLE_POINT_B[3] = {-11.835f, 10.527f, -1.131f};
inline constexpr float GIM_TABLE_POINT_C[3] = {11.835f, 10.527f, 1.131f};

class CGimTable : public CGimBase {
public:
    // The placement record and the parameter block (hit points, set-up
    // number) are the entity record's two references; without both it
    // stays inert (one message).
    CGimTable(MlTask* loader, const uint8_t* root, const uint8_t* record);
    ~CGimTable() override;

    void Prepare() override {}
    void Main() override;
    void Draw() override;
    void DrawPost() override {}

    bool HasFallen() const { return m_fallen != 0; }
    int32_t GetPhase() const { return m_phase; }
    int32_t GetSetupNo() const { return m_setupNo; }
    float GetFallFrame() const { return m_fallFrame; }
    float GetFallEnd() const { return m_fallEnd; }
    const GimTableRow& GetRow() const { return *m_row; }
    HyObject* GetModel() const { return m_drawObj; }
    CGimTablePiece* GetPiece(int32_t n) const { return m_pieces[n]; }

private:
    void AttachColliders();
    void Lay();
    void StartFall();
    void PlayFall();
    void LieFallen();
    void Place();

    const uint8_t* m_param = nullptr;
    int32_t m_phase = 0;
    const GimTableRow* m_row;
    int32_t m_setupNo = 0;
    float m_fallEnd = 0.0f;
    float m_fallFrame = 0.0f;
    int32_t m_fallen = 0;
    HyMotion* m_fallMotion = nullptr;
    CGimTablePiece* m_pieces[GIM_TABLE_PIECES] = {};
};
