// The advertisement film of the attract cycle in the region's language;
// its last 60 frames fade to black. The movie task draws it.
#pragma once

#include <cstdint>

#include "framework/task/task.h"

class TAdvtsMovie : public ApTask {
public:
    static constexpr float kFadeFrames = 60.0f;

    explicit TAdvtsMovie(MlTask* parent) : ApTask(parent) {}
    ~TAdvtsMovie() override;

    void Main() override;

    int32_t GetState() const { return m_state; }
    int32_t IsFaded() const { return m_faded; }

private:
    int32_t m_state = 0;
    int32_t m_faded = 0;
};

// Fades to black over `fadeFrames` once the row's frame reaches its count
// less those frames (once); 1 when the row no longer plays.
int32_t AdvtsMovieStep(int32_t row, float fadeFrames, int32_t* faded);
