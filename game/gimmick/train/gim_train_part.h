// A window of the subway train: its own gun-hit collider, modelled in the
// train's frame, that breaks at one hit into a falling piece of glass left
// where the window was, while the train's model hides the intact pane.
#pragma once

#include <cstdint>

#include "game/gimmick/base/gim_base.h"
#include "game/gimmick/debris_task/gim_debris_task.h"
#include "game/gimmick/train/gim_train_tables.h"

class CGimTrain;

class CGimTrainPart : public CGimBase {
public:
    static constexpr uint32_t kCueHit = 0x80057664u;

    // A child task of the train; row of table A or B.
    CGimTrainPart(CGimTrain* train, bool tableB, int32_t row);
    ~CGimTrainPart() override;

    void Prepare() override {}
    void Main() override;
    void Draw() override;
    void DrawPost() override {}

    int32_t GetPartState() const { return m_partState; }
    int32_t GetRow() const { return m_row; }
    bool IsBroken() const { return m_broken != 0; }
    const QvVector4& GetLastHit() const { return m_lastHit; }
    TGimDebrisTask* GetDebris() const { return m_debris; }
    HyObject* GetBrokenObject() const { return m_brokenObj; }

private:
    void Break();

    const GimTrainPartRow* m_table = nullptr;
    bool m_tableB = false;
    CGimTrain* m_train = nullptr;
    int32_t m_partState = 0;
    int32_t m_row = 0;
    int32_t m_breakDone = 0;
    int32_t m_broken = 0;
    QvVector4 m_lastHit{};
    TGimDebrisTask* m_debris = nullptr;
    HyObject* m_brokenObj = nullptr;
    int32_t m_breakMotion = -1;
    GimDebrisRequest m_debrisRequest{};
};
