// The demonstration of the attract cycle: one of three films (by the demo
// turn) with a sprite overlay and timed sound keys from bank 92; its last
// 30 frames fade to black.
#pragma once

#include <cstdint>

#include "framework/task/task.h"

class CSprList;
class CSoundData;

constexpr int32_t ADVTS_DEMO_BANK = 92;  // "advertisedemo"

struct SAdvtsDemoFilm {
    int32_t movieFile;
    int32_t soundKeyItem;
};
extern const SAdvtsDemoFilm g_AdvtsDemoFilms[3];

class TAdvtsDemo : public ApTask {
public:
    static constexpr float kFadeFrames = 30.0f;

    // Film index: the turn (below 1: 0) modulo 3.
    TAdvtsDemo(MlTask* parent, int32_t turn);
    ~TAdvtsDemo() override;
    TAdvtsDemo(const TAdvtsDemo&) = delete;
    TAdvtsDemo& operator=(const TAdvtsDemo&) = delete;

    void Main() override;
    void Draw() override;

    int32_t GetState() const { return m_state; }
    int32_t GetFilm() const { return m_film; }
    const CSoundData* GetSoundKeys() const { return m_soundKeys; }

private:
    int32_t m_state = 0;
    int32_t m_film = 0;
    int32_t m_faded = 0;
    CSprList* m_overlay = nullptr;
    CSoundData* m_soundKeys = nullptr;
};
