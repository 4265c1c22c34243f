// The factory's lift board: rides background matrix 1 (the lift) keeping its
// placed position and angles relative to it, and hands the hiding place that
// leans on it its displacement every frame. Shots lower its hit points and
// mark it; it never breaks.
#pragma once

#include <cstdint>

#include "game/gimmick/base/gim_base.h"

class CGimLiftBoard : public CGimBase {
public:
    static constexpr int32_t kBank = 469;
    static constexpr int32_t kObject = 3;
    static constexpr int32_t kWallColl = 120;
    static constexpr int32_t kColl = 121;

    // Nodes 0 and 1: the placement record and {hit points}. Without them
    // the board stays inert.
    CGimLiftBoard(MlTask* loader, const uint8_t* root, const uint8_t* record);
    ~CGimLiftBoard() override;

    void Prepare() override {}
    void Main() override;
    void Draw() override;
    void SetAttachedHide(CGimBase* hide) override { m_attachedHide = hide; }

    int32_t GetLiftState() const { return m_liftState; }
    const QvVector4& GetOffset() const { return m_liftOffset; }
    HyObject* GetDrawObject() const { return m_drawObj; }

private:
    void Ride();

    int32_t m_liftState = 0;
    QvVector4 m_liftOffset{0.0f, 0.0f, 0.0f, 1.0f};
};
