// The versus result screen: bank 435's 2-D art chosen by a small info
// record, with music, for a set time. The versus introduction, a practice
// game and the win task show it; the parent waits for its ready bit and
// kills it once it has finished.
#pragma once

#include <cstdint>

#include "framework/task/task.h"
#include "game/sprite/handle/spr_anim.h"

class CSprTexList;
class HyTexture;

namespace ResultVS {

struct SInfo {
    int32_t number;  // 0 to 8: the number animation
    int32_t kind;    // 0 to 8: the kind animation
    int32_t flagA;   // animations 4, 6 and 7 instead of 5
    int32_t flagB;   // animations 1 and 2
    int32_t flagC;   // animations 1 and 3
    float skipTime;  // frames: from then on START of the AI input ends the screen
    float endTime;   // frames: the screen ends
};
static_assert(sizeof(SInfo) == 28);

// Bank 435's items and layers.
struct SBankTable {
    int32_t bank;
    int32_t textureItem;
    int32_t texListItem;
    int32_t items[6];   // animations 0 to 5
    int32_t layers[6];
    int32_t kindItems[9];  // animation 6 by kind
    int32_t firstNumberItem;  // animation 7: + number
    int32_t valueLayer;
    int32_t lastItem;  // animation 8
    int32_t lastLayer;
};
extern const SBankTable kBankTable;

class TRoot : public ApTask {
public:
    enum : int32_t { PHASE_REQUEST, PHASE_LOADING, PHASE_SET_UP, PHASE_SHOWING, PHASE_FAILED };
    enum : int32_t { ANIMS = 9, VALUES = 9 };
    static constexpr int32_t kMusic = 2;

    // Null info: the record made of player slot 0's status (number byte 15
    // + 1, kind byte 8, A and B set, 180 and 420 frames).
    TRoot(MlTask* parent, const SInfo* info);
    ~TRoot() override;
    TRoot(const TRoot&) = delete;
    TRoot& operator=(const TRoot&) = delete;

    void Main() override;
    void Draw() override;

    int32_t GetPhase() const { return m_phase; }
    const SInfo& GetInfo() const { return m_info; }
    float GetElapsed() const { return m_elapsed; }
    const CSprAnim& GetAnim(int32_t n) const { return m_anims[n]; }

private:
    bool SetUp();
    void MarkFinished() { SetStatusWord(GetStatusWord() | ML_TASK_STATUS_FINISHED); }

    int32_t m_phase = PHASE_REQUEST;
    const SBankTable* m_table = &kBankTable;
    SInfo m_info{};
    HyTexture* m_texture = nullptr;
    CSprTexList* m_texList = nullptr;
    CSprAnim m_anims[ANIMS]{};
    float m_elapsed = 0.0f;
    float m_previousElapsed = 0.0f;
};

// Null when memory runs out.
TRoot* Create(MlTask* parent, const SInfo* info);

}  // namespace ResultVS
