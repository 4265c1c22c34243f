// The story result screen's shared resource: it loads the result bank while
// the game runs, builds the two sprite texture lists and the thirteen digit
// animations, owns the counting sound's voice and holds the shown stage
// total. One instance at a time; every page reaches it through the
// operations below, which answer 0 and do nothing until it is ready.
#pragma once

#include <cstdint>

#include "framework/task/task.h"
#include "game/result/layout/result_info.h"
#include "game/sprite/handle/spr_anim.h"

class CSprTexList;
class HyTexture;
struct QvMatrix;

namespace Result {

// The counting sound.
constexpr uint32_t kCountCue = 0x800027b7u;
// Layer word of the digit animations.
constexpr int32_t kDigitLayer = 2500;

class TResource : public ApTask {
public:
    enum : int32_t { STATE_LOADING = 2, STATE_BUILDING = 3, STATE_READY = 5 };
    // Handles in order: big digit, big comma, small digits 0 to 9, small comma.
    enum : int32_t { ANIM_BIG_DIGIT = 0, ANIM_BIG_COMMA = 1, ANIM_SMALL_DIGIT = 2, ANIM_SMALL_COMMA = 12,
                     ANIM_COUNT = 13 };

    TResource(MlTask* parent, const SInfo* info);
    ~TResource() override;
    TResource(const TResource&) = delete;
    TResource& operator=(const TResource&) = delete;

    void Main() override;

    int32_t GetState() const { return m_state; }
    const SInfo* GetInfo() const { return m_info; }
    int32_t GetVoice() const { return m_voice; }
    CSprAnim& Anim(int32_t n) { return m_anims[n]; }

private:
    friend int32_t ResetTotal();
    friend int32_t SetTotal(int32_t value);
    friend int32_t SetPending(int32_t value);
    friend int32_t CommitTotal(int32_t value);
    friend int32_t GetShownTotal();
    friend CSprTexList* GetTexListA();
    friend CSprTexList* GetTexListB();

    void Build();

    int32_t m_state = STATE_LOADING;
    const SInfo* m_info = nullptr;
    int32_t m_base = 0;
    int32_t m_pending = 0;
    HyTexture* m_textureA = nullptr;
    HyTexture* m_textureB = nullptr;
    CSprTexList* m_texListA = nullptr;
    CSprTexList* m_texListB = nullptr;
    CSprAnim m_anims[ANIM_COUNT]{};
    int32_t m_voice = -2;
};

// The record by screen mode and region, then the resource under the parent;
// the existing one (its record unchanged) when there is one. Null when
// memory runs out.
TResource* CreateResource(MlTask* parent);
// The instance, ready or not (null when there is none).
TResource* GetResource();

int32_t IsReady();
const SInfo* GetInfo();
CSprTexList* GetTexListA();
CSprTexList* GetTexListB();
// Shown total = base + pending.
int32_t ResetTotal();
int32_t SetTotal(int32_t value);
int32_t SetPending(int32_t value);
int32_t CommitTotal(int32_t value);
int32_t GetShownTotal();
int32_t StartCountSound();
int32_t StopCountSound();
// Digits outside 0 to 9 draw nothing. A colour (four corners of R, G, B, A)
// overrides the first element's colours, null clears the override. 1 when
// drawn.
int32_t DrawBigDigit(int32_t digit, const QvMatrix* matrix, const uint8_t (*colour)[4]);
int32_t DrawBigComma(const QvMatrix* matrix, const uint8_t (*colour)[4]);
int32_t DrawSmallDigit(int32_t digit, const QvMatrix* matrix, const uint8_t (*colour)[4]);
int32_t DrawSmallComma(const QvMatrix* matrix, const uint8_t (*colour)[4]);
// A number's last five digits, big or small, on the base translated by the
// layout record's pairs from `firstWord`: ten-thousands, thousands,
// hundreds, tens, ones, then the comma (shown from 1000). Leading zeros are
// not drawn; the ones always are.
void DrawNumber(int32_t value, const QvMatrix& base, int32_t firstWord, bool big, const uint8_t (*colour)[4]);

}  // namespace Result
