// The subway train: by scene it runs along a path recorded in a motion and
// departs on a timetable, accelerates away from where it was placed once
// play begins, or stands parked with some windows already gone. A running
// train may carry a damage zone, lights the tunnel ahead of it, counts the
// player's near misses, and its windows break with one shot.
#pragma once

#include <cstdint>

#include "game/chara/effect_task/effect_holder.h"
#include "game/chara/model_obj/model_obj.h"
#include "game/gimmick/base/gim_base.h"
#include "game/gimmick/train/gim_train_tables.h"

class CGimTrainPart;
class TGimBlastTask;

class CGimTrain : public CGimBase {
public:
    static constexpr int32_t kBank = 477;
    static constexpr uint32_t kCueHit = 0x8005765Eu;
    static constexpr uint32_t kCueDepart = 0x8005765Fu, kCueDepartSecond = 0x8005765Du;
    static constexpr uint32_t kCueAccelerate = 0x80057667u;
    static constexpr int32_t kNearMissStat = 20;
    static constexpr float kNearMissReach2 = 2025.0f;  // 45 units, squared
    // The damage zone's centre lies this far along -x (world) of the train's.
    static constexpr float kHazardBack = 80.0f;

    // Node 0: the placement record; node 1: {hit points, train type 0..5}.
    CGimTrain(MlTask* parent, const uint8_t* root, const uint8_t* record);
    ~CGimTrain() override;

    void Prepare() override {}
    void Main() override;
    void MainPost() override;
    void Draw() override;
    void Finish() override;

    int32_t GetTrainState() const { return m_trainState; }
    int32_t GetTrainType() const { return m_trainType; }
    bool IsTimedRun() const { return m_timedRun != 0; }
    bool IsAccelRun() const { return m_accelRun != 0; }
    bool IsParked() const { return m_parked != 0; }
    bool IsMotionDriven() const { return m_motionDriven != 0; }
    bool IsMoving() const { return m_moving != 0; }
    int32_t GetRunMode() const { return m_runMode; }
    int32_t GetScheduleIndex() const { return m_scheduleIdx; }
    const float* GetSchedule() const { return m_schedule; }
    float GetRunSpeed() const { return m_speed; }
    const QvVector4& GetOffset() const { return m_offset; }
    int32_t GetModelItem() const { return m_modelItem; }
    int32_t GetMotionItem() const { return m_motionItem; }
    int32_t GetHitItem() const { return m_hitItem; }
    int32_t GetWallItem() const { return m_wallItem; }
    bool UsesTableB() const { return m_tableB; }
    const GimTrainPartRow* GetPartTable() const { return m_partTable; }
    CGimTrainPart* GetPart(int32_t n) const { return m_parts[n]; }
    TGimBlastTask* GetHazard() const { return m_hazardTask; }
    CModelObj& GetModel() { return m_model; }
    bool IsNearPlayer() const { return m_nearPlayer != 0; }
    bool WasPlayerStruck() const { return m_playerStruck != 0; }
    CEffectHolder& GetEffect(int32_t n) { return n == 0 ? m_effectA : m_effectB; }
    const QvMatrix& GetLightMatrix() const { return m_lightMatrix; }

private:
    // The effects follow the train's world matrix.
    class MatrixSource : public IMatrixSource {
    public:
        explicit MatrixSource(const QvMatrix* m) : m_m(m) {}
        const QvMatrix* GetMatrix() override { return m_m; }

    private:
        const QvMatrix* m_m;
    };

    void SetUp(const uint8_t* params);
    void ChooseItems();
    void Load();
    void AttachEffects();
    void BindEffect(CEffectHolder& holder, int32_t effect);
    void SetUpRun();
    void StartPosition();
    void Run();
    void Depart();
    void RunStep();
    void AccelerateStep();
    void CheckNearMiss();
    void PlaceWorld();
    void MoveParts();
    void HeadLight();

    int32_t m_trainState = 0;
    int32_t m_timedRun = 0, m_accelRun = 0, m_parked = 0;
    CGimTrainPart* m_parts[GIM_TRAIN_PARTS_MAX] = {};
    const GimTrainPartRow* m_partTable = nullptr;
    bool m_tableB = false;
    CModelObj m_model;
    const float* m_schedule = nullptr;
    int32_t m_scheduleIdx = 0;
    int32_t m_moving = 0;
    float m_speed = 0.0f;
    int32_t m_nearPlayer = 0, m_playerStruck = 0;
    CEffectHolder m_effectA, m_effectB;
    int32_t m_effectBound[2] = {0, 0};
    QvVector4 m_offset{0.0f, 0.0f, 0.0f, 0.0f};
    int32_t m_modelItem = -1, m_motionItem = -1, m_hitItem = -1, m_wallItem = -1;
    TGimBlastTask* m_hazardTask = nullptr;
    QvMatrix m_lightMatrix{};
    int32_t m_trainType = 0;
    int32_t m_motionDriven = 0;
    int32_t m_runMode = 0;
    MatrixSource m_effectSource{&m_matrix};
};
