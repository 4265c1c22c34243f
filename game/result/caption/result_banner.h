// Banners of the result screen: the closing banner of the stage result,
// held until its creator releases it, and the mission point notice that
// START closes.
#pragma once

#include <cstdint>

#include "game/result/caption/result_caption.h"
#include "game/sprite/handle/spr_anim.h"

namespace Result {

class TBanner : public TPageTask {
public:
    static constexpr int32_t kLayer = 2500;

    explicit TBanner(MlTask* parent) : TPageTask(parent, false) {}

    // Written by the creator.
    int32_t m_release = 0;

protected:
    int32_t m_step = 0;
    float m_mark = 0.0f;
};

// Loops its held animation until released and held 180 frames.
class TClosingBanner : public TBanner {
public:
    static constexpr uint32_t kCue = 0x8000279du;
    static constexpr float kHold = 180.0f;

    explicit TClosingBanner(MlTask* parent);
    ~TClosingBanner() override;
    bool SetUp() override;
    bool Update() override;
    void DrawPage() override;

    const CSprAnim& GetAnim() const { return m_anim; }

private:
    CSprAnim m_anim{};
};

// Shown after a mission point was lost: held 180 frames or until START,
// acted on once its opening has ended.
class TPointNotice : public TBanner {
public:
    static constexpr float kHold = 180.0f;

    explicit TPointNotice(MlTask* parent);
    ~TPointNotice() override;
    bool SetUp() override;
    bool Update() override;
    void DrawPage() override;

    const CSprAnim& GetAnimA() const { return m_a; }

private:
    CSprAnim m_a{};
    CSprAnim m_b{};
};

// The notice under the parent; null when memory runs out.
TPointNotice* CreatePointNotice(MlTask* parent);

}  // namespace Result
