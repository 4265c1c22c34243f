// The rival appearance before a battle between two linked cabinets: the
// screen breaks away and both players' characters slide in as portraits,
// framed by the static and common sprite sets, over a fixed time line of
// sounds, voices and music. It plays its entry part and holds until told to
// proceed (both cabinets ready), then plays its climax and finishes.
#pragma once

#include <cstdint>

#include "framework/task/task.h"
#include "game/sprite/handle/spr_anim.h"

class CSprTexList;

namespace RivalAppear {

// Banks, items and scene items of the two sprite sets.
struct SInfoSpr {
    int32_t bankA;
    int32_t bankB;
    int32_t texListA;
    int32_t texListB;
    int32_t textureA;
    int32_t textureB;
    int32_t a1[2];  // variant 0, variants 1 and 2
    int32_t a2[3];  // by variant
    int32_t b3Cabinet1;
    int32_t b2Cabinet0;
    int32_t b3Cabinet0;
    int32_t b2Cabinet1;
    int32_t b4;
    int32_t b1[3];  // by variant
    int32_t b5Variant0;
    int32_t b5Variant1Below;  // mission points below the maximum
    int32_t b5Variant1Full;
    int32_t b5Variant2;
    int32_t b6[4];  // by the match-count setting 1..4
    int32_t b7;
};

// The voice file of each character 0..8.
struct SInfoSnd {
    int32_t voices[9];
};

extern const SInfoSpr kInfoSpr;
extern const SInfoSnd kInfoSnd;

constexpr int32_t kCharacters = 9;
// Portrait bank of a character 0..8 on the left or right in costume 0 or 1;
// -1 outside.
int32_t PortraitBank(int32_t character, int32_t right, int32_t costume);

// One character's portrait.
class TChara : public ApTask {
public:
    struct SInfo {
        int32_t bank;
        int32_t texListItem;
        int32_t textureItem;
        int32_t sceneItem;
    };
    static constexpr int32_t kPriority = 1400;

    TChara(MlTask* parent, const SInfo* info);
    ~TChara() override;
    TChara(const TChara&) = delete;
    TChara& operator=(const TChara&) = delete;
    // Null when allocation fails.
    static TChara* Create(MlTask* parent, const SInfo* info);

    void Main() override;
    void Draw() override;
    void Proceed() { m_proceed = 1; }

    int32_t GetState() const { return m_state; }
    const SInfo& GetInfo() const { return m_info; }
    const CSprAnim& GetHandle() const { return m_handle; }

private:
    int32_t m_state = 0;
    int32_t m_proceed = 0;
    SInfo m_info;
    CSprTexList* m_texList = nullptr;
    CSprAnim m_handle{};
};

class TRoot : public ApTask {
public:
    enum Layer : int32_t { A1 = 0, A2, B1, B2, B3, B4, B5, B6, B7, kLayers };
    static constexpr float kEntryFrames = 240.0f;
    static constexpr float kClimaxFrames = 500.0f;
    // A sound of the time line: a cue, a voice, the music, or the voice of
    // this cabinet's or the other player's character.
    enum SoundKind : int32_t { SOUND_CUE, SOUND_VOICE, SOUND_MUSIC, SOUND_OWN_VOICE, SOUND_OTHER_VOICE };
    struct SoundMark {
        float at;  // fires when previous timer <= at < timer
        SoundKind kind;
        int32_t id;
    };
    static constexpr int32_t kPlayedLog = 16;

    explicit TRoot(MlTask* parent);
    ~TRoot() override;
    TRoot(const TRoot&) = delete;
    TRoot& operator=(const TRoot&) = delete;
    // Null when allocation fails.
    static TRoot* Create(MlTask* parent);

    void Main() override;
    void Draw() override;

    int32_t IsPrepared() const { return m_phase > 5 ? 1 : 0; }
    void Proceed() { m_proceed = 1; }
    int32_t IsClimax() const { return m_climax != 0 && m_timer >= kClimaxFrames ? 1 : 0; }

    int32_t GetPhase() const { return m_phase; }
    int32_t GetVariant() const { return m_variant; }
    int32_t GetCabinet() const { return m_cabinet; }
    float GetTimer() const { return m_timer; }
    TChara* GetPortrait(int32_t side) const { return m_portraits[side]; }
    const CSprAnim& GetLayer(int32_t layer) const { return m_layers[layer]; }
    // The scene item a layer was built from, -1 when it was not.
    int32_t GetLayerScene(int32_t layer) const { return m_layerScenes[layer]; }
    // The sounds played so far (cue, voice or music ids), the first 16.
    int32_t GetPlayedCount() const { return m_playedCount; }
    int32_t GetPlayed(int32_t i) const { return i >= 0 && i < m_playedCount ? m_played[i] : 0; }

private:
    bool ReadPlayers();
    bool BuildSetA();
    bool BuildSetB();
    void End();
    // Finished without playing: nothing more happens.
    void Fail();
    void AdvanceSetA();
    void AdvanceSetB();
    void SoundTimeLine();
    void Play(const SoundMark& mark);
    bool MakeLayer(int32_t layer, int32_t bank, CSprTexList* texList, int32_t scene, int32_t priority);

    int32_t m_cabinet = 0;
    int32_t m_variant = 0;
    int32_t m_characters[2] = {};
    int32_t m_costumes[2] = {};
    int32_t m_climax = 0;
    const SInfoSpr* m_spr = &kInfoSpr;
    const SInfoSnd* m_snd = &kInfoSnd;
    float m_timer = 0.0f;
    float m_previousTimer = 0.0f;
    int32_t m_proceed = 0;
    int32_t m_phase = 0;
    TChara* m_portraits[2] = {};
    TChara::SInfo m_portraitInfo[2] = {};
    CSprTexList* m_texListA = nullptr;
    CSprTexList* m_texListB = nullptr;
    CSprAnim m_layers[kLayers]{};
    int32_t m_layerScenes[kLayers] = {-1, -1, -1, -1, -1, -1, -1, -1, -1};
    int32_t m_buildFailReported = 0;
    int32_t m_failed = 0;
    int32_t m_played[kPlayedLog] = {};
    int32_t m_playedCount = 0;
};

}  // namespace RivalAppear
