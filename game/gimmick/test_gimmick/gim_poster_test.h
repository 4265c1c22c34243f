// A stage object for trying out morphs: a poster of bank 479 that plays
// its morph motion once its owner has lost all its hit points, and a
// loader that takes the morph data from the test files instead of the bank.
// Nothing in the game makes it.
#pragma once

#include <cstdint>

#include "game/gimmick/base/gim_base.h"

class HyMorphMotion;
class HyMorphTarget;
class PlFile;

inline constexpr const char* GIM_POSTER_TEST_ASSIGN = "a+";
inline constexpr const char* GIM_POSTER_TEST_DIR = "../fs/test";
inline constexpr const char* GIM_POSTER_TEST_MOTION = "st06_poster_test.lnf";
inline constexpr const char* GIM_POSTER_TEST_TARGET = "st06_poster_test.lng";

class CGimPosterTest : public CGimBase {
public:
    static constexpr int32_t kBank = 479;
    static constexpr int32_t kModel = 0, kMorphMotion = 1, kMorphTarget = 2;

    // Placed: the placement record and a parameter record (hit points);
    // without both it stays inert (one message).
    CGimPosterTest(MlTask* loader, const uint8_t* root, const uint8_t* record);
    // Made by code, reacting to the owner.
    CGimPosterTest(MlTask* parent, CGimBase* owner);
    ~CGimPosterTest() override;

    void Prepare() override {}
    void Main() override;
    void Draw() override;
    void DrawPost() override {}

    // Loads the morph motion and target from the test files: 0 while a file
    // is loading (and after a failure, reported once), then 1 with the task's
    // ready bit set.
    int32_t LoadTestData();

    int32_t GetTestState() const { return m_testState; }
    bool IsPlaying() const { return m_playing != 0; }
    float GetMorphFrame() const { return m_morphFrame; }
    float GetMorphEnd() const { return m_morphEnd; }
    HyMorphMotion* GetMorphMotion() const { return m_motion; }
    HyMorphTarget* GetMorphTarget() const { return m_target; }
    HyObject* GetModel() const { return m_drawObj; }

private:
    void Attach();
    void DropFiles();
    void ReleaseMorph();

    CGimBase* m_owner = nullptr;
    int32_t m_testState = 0;
    int32_t m_loadStep = 0;
    int32_t m_playing = 0;
    HyMorphMotion* m_motion = nullptr;
    HyMorphTarget* m_target = nullptr;
    bool m_ownsMorph = false;
    QvVector4 m_morphOffset{};
    float m_morphFrame = 0.0f;
    float m_morphEnd = 0.0f;
    PlFile* m_motionFile = nullptr;
    PlFile* m_targetFile = nullptr;
};
