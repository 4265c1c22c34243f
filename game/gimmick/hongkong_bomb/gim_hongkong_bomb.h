// The Hong Kong time bomb: a bomb body with a five-cell timer display and
// nine cuttable parts. When the mission's timer starts it flashes the parts
// to shoot next in a random order; cutting them all disarms it (clear
// condition 13), the display reaching zero or a shot on the detonator zone
// explodes it (fail condition 7).
#pragma once

#include <cstdint>

#include "game/gimmick/base/gim_base.h"
#include "game/gimmick/hongkong_bomb/gim_bomb_order.h"

class CGimHongkongBomb : public CGimBase {
public:
    static constexpr int32_t kBank = 470;
    static constexpr int32_t kParts = 9;
    static constexpr int32_t kModels = 34;
    static constexpr int32_t kColliders = 11;
    static constexpr int32_t kCasing = 0;
    static constexpr int32_t kDetonator = 1;
    static constexpr int32_t kSparkEffect = 13;
    static constexpr int32_t kExplosionEffect = 19;
    static constexpr uint32_t kCuePartHit = 0x80002777u;
    static constexpr uint32_t kCueCasingHit = 0x8000277Du;
    static constexpr uint32_t kCueTick = 0x800475FBu;
    static constexpr uint32_t kCueExplode = 0x80047602u;
    static constexpr int32_t kFailCondition = 7;
    static constexpr int32_t kClearCondition = 13;
    static constexpr uint32_t kAllIntact = 511;

    enum : int32_t { kLoading = 0, kWaiting = 1, kCounting = 2, kExploded = 3, kDisarmed = 4 };

    // Model slots: the body, the five timer cells, the second body, then
    // per part its intact, cut and flashing models.
    static constexpr int32_t kModelBody = 0;
    static constexpr int32_t kModelTimer = 1;
    static constexpr int32_t kModelSecondBody = 6;
    static int32_t PartModel(int32_t part, int32_t look) { return 7 + 3 * part + look; }
    enum : int32_t { kLookIntact = 0, kLookCut = 1, kLookFlashing = 2 };
    // Bank items of the model slots and the colliders.
    static int32_t ModelItem(int32_t slot);
    static int32_t ColliderItem(int32_t index);
    // The collider of part p.
    static int32_t PartCollider(int32_t part) { return 2 + part; }

    // Node 0: the placement record. The disarming order is drawn here.
    CGimHongkongBomb(MlTask* parent, const uint8_t* root, const uint8_t* record);
    ~CGimHongkongBomb() override;

    void Prepare() override {}
    void Main() override;
    void Draw() override;

    int32_t GetBombState() const { return m_bombState; }
    int32_t GetProgress() const { return m_progress; }
    uint32_t GetIntactMask() const { return m_intactMask; }
    int32_t GetShownMs() const { return m_shownMs; }
    int32_t GetTimeLimitSec() const { return m_timeLimitSec; }
    const GimBombOrder& GetOrder() const { return m_sequence; }
    HyObject* GetModel(int32_t slot) const { return m_models[slot]; }
    CHitCollider* GetCollider(int32_t index) const { return m_colliders[index]; }
    // The look a part is drawn with now (kLookIntact, kLookCut, kLookFlashing).
    int32_t PartLook(int32_t part) const;
    // The flashing models' colour words at the shown time.
    static void FlashColour(int32_t shownMs, float out[4]);

private:
    void Load();
    void Wait();
    void CheckHits();
    void CheckPart(int32_t part);
    void SparkAll(CHitCollider* c, uint32_t cue, int32_t part);
    void AdvanceOrder();
    void CountDown();
    void Explode();
    void Report(bool cleared);
    void DrawFlashing(HyObject* model) const;
    void BombMatrix(QvMatrix* out) const;

    GimBombOrder m_sequence;
    int32_t m_progress = 0;
    uint32_t m_intactMask = 0;
    int32_t m_bombState = kLoading;
    int32_t m_timeLimitSec = 0;
    int32_t m_shownMs = 0;
    HyObject* m_models[kModels] = {};
    CHitCollider* m_colliders[kColliders] = {};
};
