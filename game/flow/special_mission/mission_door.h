// One double door of the special mission's wall: two leaves of bank 474 that
// swing open about their pivots on request, stay open for a hold time and
// close again, with gun-hit colliders posed with the leaves. A character
// taken by an opening looks at the door's centre; the special controller is
// told when the door stands open and when it starts to close.
#pragma once

#include <cstdint>

#include "framework/task/task.h"
#include "graphics/lib/math/qv_angle_vector.h"
#include "graphics/lib/math/qv_vector.h"

class CHitCollider;
class CSpecialController;
class CZp;
class HyObject;

// An opening request.
struct DoorRequest {
    int32_t flag;     // 0: only a closed or waiting door; other: any loaded door
    int32_t delay;    // frames before the leaves move
    int32_t hold;     // frames the door stays open
    int32_t speed;    // angle units per frame while opening
};

class TMissionDoor : public ApTask {
public:
    enum : int32_t { kLoading = 0, kClosed, kWaiting, kOpening, kOpen, kClosing };
    static constexpr int32_t kBank = 474;
    static constexpr int32_t kHitDataA = 251;
    static constexpr int32_t kHitDataB = 252;
    static constexpr int32_t kOpenAngleB = 0x4000;
    static constexpr int32_t kOpenAngleA = -0x4000;
    static constexpr int32_t kCloseSpeed = 273;
    static constexpr uint32_t kCueDoor = 0x800676cb;
    static constexpr uint32_t kCueLeafHit = 0x8000277d;

    // Door `index` (0..19) of the wall's layout.
    TMissionDoor(MlTask* parent, int32_t index);
    // Both colliders leave the gun-hit list and are deleted.
    ~TMissionDoor() override;
    TMissionDoor(const TMissionDoor&) = delete;
    TMissionDoor& operator=(const TMissionDoor&) = delete;

    // 1 accepted, 0 refused (see the request's flag; never while loading).
    int Open(const DoorRequest& request, CZp* character, CSpecialController* controller);
    bool IsClosed() const { return m_state == kClosed; }

    void Main() override;
    void Draw() override;

    int32_t GetState() const { return m_state; }
    int32_t GetIndex() const { return m_index; }
    int32_t GetSpeed() const { return m_speed; }
    float GetHold() const { return m_hold; }
    float GetDelay() const { return m_delay; }
    CZp* GetCharacter() const { return m_character; }
    CSpecialController* GetController() const { return m_controller; }
    int32_t GetAngleA() const { return m_anglesA.y; }
    int32_t GetAngleB() const { return m_anglesB.y; }
    const QvVector4& GetCentre() const { return m_centre; }
    const QvVector4& GetPivotA() const { return m_pivotA; }
    const QvVector4& GetPivotB() const { return m_pivotB; }
    int32_t GetItemA() const { return m_itemA; }
    int32_t GetItemB() const { return m_itemB; }
    CHitCollider* GetColliderA() const { return m_colliderA; }
    CHitCollider* GetColliderB() const { return m_colliderB; }

private:
    void Load();
    void SparkHits(CHitCollider* collider);
    // Patterns by player 0's type: the closing one when `open` is 0.
    void TellController(int open);
    void PoseColliders();

    int32_t m_state = kLoading;
    int32_t m_index;
    QvVector4 m_pivotA, m_pivotB, m_centre;
    int32_t m_itemA, m_itemB;
    HyObject* m_modelB = nullptr;
    HyObject* m_modelA = nullptr;
    CHitCollider* m_colliderB = nullptr;
    CHitCollider* m_colliderA = nullptr;
    CZp* m_character = nullptr;
    CSpecialController* m_controller = nullptr;
    int32_t m_speed = 0;
    QvAngleVector m_anglesB{0, 0, 0};
    QvAngleVector m_anglesA{0, 0, 0};
    float m_hold = 0.0f;
    float m_delay = 0.0f;
    float m_notifyDelay = 0.0f;
    int32_t m_notified = 0;
};
