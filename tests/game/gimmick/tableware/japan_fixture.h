// The Japan furniture and the boss stage's statue over the sample banks 472
// and 464 (on top of the cover gimmicks' fixture): hiding places that only
// answer a hide type, shots by a fighter of the character manager, scenes
// picked by mission kind and the laid tableware of a table.
#pragma once

#include <cstring>
#include <vector>

#include "game/flow/score/score.h"
#include "game/gimmick/table/gim_table.h"
#include "game/gimmick/tableware/gim_bottle.h"
#include "game/gimmick/tableware/gim_dish.h"
#include "game/stage/scene/scene_table.h"
#include "graphics/objects/object/hy_object.h"
#include "tests/game/gimmick/cover_fixture.h"

// A hiding place that only answers its hide type.
class FakeHide : public CGimBase {
public:
    FakeHide(MlTask* parent, int32_t hideType) : CGimBase(parent), m_hideType(hideType) {}
    int32_t GetHideType() const override { return m_hideType; }

private:
    int32_t m_hideType;
};

class JapanTest : public CoverTest {
protected:
    void SetUp() override {
        CoverTest::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        for (int32_t bank : {472, 464}) {
            DataBank_AddRef(bank);
            ASSERT_GT(LoadFrames(bank, 5000), 0) << "bank " << bank;
            ASSERT_TRUE(DataBank_IsReady(bank));
        }
    }

    // A placed gimmick without a hide record, in area 1 at (x, 0, 100).
    template <class T>
    T* PlaceAt(const char* name, const std::vector<int32_t>& parameter, float x = 0.0f, float yawDegrees = 0.0f) {
        GimEntityDesc e = Entity(name, parameter, false);
        e.placement.pos[0] = x;
        e.placement.rotation[1] = yawDegrees;
        return PlaceOne<T>(e);
    }

    // The first scene of the mission kind (or of another kind), as the
    // current scene; false when the table has none.
    static bool UseSceneOfKind(int32_t kind, bool other = false) {
        for (int32_t n = 0; n < 256; ++n) {
            if ((SceneGetKindAny(n) == kind) != other) {
                SetSceneNo(n);
                return SceneGetKind() == kind ? !other : other;
            }
        }
        return false;
    }

    template <class T>
    static std::vector<T*> Laid(const CGimTable* table) {
        return Children<T>(table);
    }
    // Effect tasks of the bank and number under the task.
    static int Effects(const MlTask* task, int32_t bank, int32_t number) {
        int n = 0;
        for (TGimEffectTask* t : Children<TGimEffectTask>(task)) n += t->GetBank() == bank && t->GetNumber() == number;
        return n;
    }
    static bool NodeHidden(const HyObject* object, int32_t node) {
        return object != nullptr && object->GetNodeFlags() != nullptr && object->GetNodeFlags()[node] != 0;
    }
};
