// The wall with windows: a building front of 37 separately drawn panes, each
// with its own model, colliders and hit points; window panes shatter pane by
// pane and break linked pairs with them. A hiding place of hide type 2.
#pragma once

#include <cstdint>

#include "game/gimmick/debris_task/gim_debris_task.h"
#include "game/gimmick/effect_task/gim_effect_task.h"
#include "game/gimmick/hide/gim_hide_base.h"
#include "game/gimmick/wall_window/gim_wall_window_tables.h"

class CGimWallWindow : public CGimHideBase {
public:
    static constexpr int32_t kPanes = GIM_WALL_PANES;
    static constexpr int32_t kSmallPanes = 6;  // variant 2
    static constexpr uint32_t kCueGlass = 0x800475F9u;
    static constexpr uint32_t kCueFrame = 0x800475FAu;  // panes 22, 24, 26

    // Nodes 0, 1 and 2: the placement, hide and window records (the window
    // record: every pane's hit points, then the variant 0, 1 or 2).
    CGimWallWindow(MlTask* parent, const uint8_t* root, const uint8_t* record);
    ~CGimWallWindow() override;

    void Prepare() override {}
    void Main() override;
    void Draw() override;
    int32_t GetHp() const override { return 0; }
    void RequestBreak() override;

    int32_t GetVariant() const { return m_variant; }
    int32_t GetWallState() const { return m_wallState; }
    GimWallTableSet GetTableSet() const { return m_tableSet; }
    int32_t GetPaneHp(int32_t i) const { return m_pane[i].hitPoints; }
    bool IsPaneBroken(int32_t i) const { return m_pane[i].broken != 0; }
    bool IsPaneIntact(int32_t i) const { return m_pane[i].intact != 0; }
    CHitCollider* GetPaneHit(int32_t i) const { return m_pane[i].hit; }
    CBodyCollider* GetPaneBody(int32_t i) const { return m_pane[i].body; }
    HyObject* GetPaneObject(int32_t i) const { return m_pane[i].object; }
    float GetPaneOffset(int32_t i) const { return m_pane[i].xOffset; }

private:
    struct Pane {
        GimDebrisRequest debris{};
        QvMatrix breakMatrix{};
        HyObject* object = nullptr;  // owned
        HyObject* brokenObject = nullptr;
        CHitCollider* hit = nullptr;
        CBodyCollider* body = nullptr;
        CCollMgr::Collider* sight = nullptr;
        int32_t intact = 1;
        int32_t hitPoints = 0;
        int32_t broken = 0;
        QvMatrix matrix{};  // as last drawn
        float xOffset = 0.0f;
    };

    bool SetUp(const uint8_t* window);
    void ChooseTables();
    int32_t PaneCount() const { return m_variant == 2 ? kSmallPanes : kPanes; }
    const GimWallPaneRow& PaneRow(int32_t i) const;
    QvVector4 PanePos(int32_t i) const;
    void RunPane(int32_t i);
    void TakeShots(int32_t i);
    void SpawnEffect(int32_t bank, int32_t number);
    bool BreakTest(int32_t i);
    void StartBreak(int32_t i);
    void ReleasePanes();

    const uint8_t* m_window = nullptr;
    int32_t m_wallState = 0;
    int32_t m_variant = 0;
    GimWallTableSet m_tableSet = GimWallTableSet::Standard;
    GimWallTables m_normal{};
    GimEffectRequest m_hitEffect{};
    Pane m_pane[kPanes];
};
