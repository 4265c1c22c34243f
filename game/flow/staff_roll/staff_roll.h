// The staff roll at the end of a game: the staff movie with its music, then
// an end card; a start press during the movie shows the skip card instead.
// Either card ends with a 90-frame fade to black, after which it finishes.
#pragma once

#include <cstdint>

#include "framework/task/task.h"
#include "game/sprite/handle/spr_anim.h"

class CSprTexList;

namespace Staff {

class TRoot : public ApTask {
public:
    static constexpr int32_t kBank = 460;
    static constexpr int32_t kMovieFile = 5;
    static constexpr int32_t kMusic = 18;
    static constexpr int32_t kFadeFrames = 90;

    explicit TRoot(MlTask* parent);
    ~TRoot() override;
    TRoot(const TRoot&) = delete;
    TRoot& operator=(const TRoot&) = delete;
    // Null when allocation fails.
    static TRoot* Create(MlTask* parent);

    void Main() override;
    void Draw() override;

    int32_t GetState() const { return m_state; }
    int32_t IsSkipped() const { return m_skipped; }
    int32_t IsMovieOver() const { return m_movieOver; }
    int32_t IsFading() const { return m_fading; }
    const CSprAnim& GetEndCard() const { return m_endCard; }
    const CSprAnim& GetSkipCard() const { return m_skipCard; }

private:
    void Build();
    void Play();

    int32_t m_state = 0;
    int32_t m_fading = 0;
    int32_t m_skipped = 0;
    int32_t m_movieOver = 0;
    CSprTexList* m_texList = nullptr;
    CSprAnim m_endCard{};
    CSprAnim m_skipCard{};
    float m_timer = 0.0f;
    float m_fadeStart = 0.0f;
};

}  // namespace Staff
