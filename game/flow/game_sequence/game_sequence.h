// One customer's game, from the start button back to the attract cycle (the
// task of mode 4): the first game, the mode and character select, the
// versus introduction, practice or stage outline, and the game main; a paid
// continue returns to the character select. On linked cabinets it also hands
// a battle over between them through a request and an answer.
//
// Its progress goes into status byte 0 of player slot 0 (the phase), which
// the link copies to the other cabinet.
#pragma once

#include <cstdint>

#include "framework/task/task.h"

class TGameMain;
class TGameOutline;
class TGameDataTask;
class TGameModeSelectCtrl;
class TGamePlayerSelectCtrl;
class CNetSorryTask;

constexpr int32_t GAME_RECORD_WORDS = 24;
// Game record words.
enum : int32_t {
    GAME_RECORD_PRACTICE = 0,
    GAME_RECORD_REMATCH = 1,
    GAME_RECORD_PARTNER_ANSWERED = 4,
    GAME_RECORD_BATTLE_CHARACTER = 6,
};
// Sequence phases (status byte 0).
enum : int32_t {
    SEQUENCE_PHASE_ATTRACT = 0,
    SEQUENCE_PHASE_FIRST_GAME = 1,
    SEQUENCE_PHASE_MODE_SELECT = 2,
    SEQUENCE_PHASE_CHARACTER_SELECT = 3,
    SEQUENCE_PHASE_INTRODUCTION = 4,
    SEQUENCE_PHASE_OUTLINE = 5,
    SEQUENCE_PHASE_GAME_MAIN = 6,
};
constexpr int32_t SEQUENCE_NONE = 22;
constexpr int32_t SEQUENCE_PARTNER_WAIT = 1200;

class TGameSequence : public ApTask {
public:
    // Null when allocation fails.
    static TGameSequence* Create(MlTask* parent);
    explicit TGameSequence(MlTask* parent);
    ~TGameSequence() override;
    void Main() override;

    // The running sequence's state, 22 without one.
    static int32_t GetState();
    // The record into the buffer, 1; without a sequence (or buffer) a cleared
    // buffer, 0.
    static int32_t CopyRecordOut(int32_t* buffer);
    // The buffer into the record; 0 without a sequence or buffer.
    static int32_t CopyRecordIn(const int32_t* buffer);
    // The record inside the running sequence, or null.
    static int32_t* GetRecord();
    static TGameSequence* Get();

    int32_t GetStateValue() const { return m_state; }
    int32_t GetCountdown() const { return m_countdown; }
    int32_t GetSorryKind() const { return m_sorryKind; }
    TGameMain* GetGameMain() const { return m_gameMain; }
    MlTask* GetVersusIntro() const { return m_versusIntro; }
    TGameModeSelectCtrl* GetModeSelect() const { return m_modeSelect; }
    TGamePlayerSelectCtrl* GetCharacterSelect() const { return m_characterSelect; }
    TGameOutline* GetOutline() const { return m_outline; }
    TGameDataTask* GetBattleIntro() const { return m_battleIntro; }
    CNetSorryTask* GetSorry() const { return m_sorry; }

private:
    void SetPhase(int32_t phase);
    void StartGameMain(bool jump, int32_t argument);
    int32_t AnswerPartner();
    static bool Finished(const MlTask* task);
    void ClearGameMainHold();
    void CreateOutline();
    void StartFirstGame();
    void AfterCharacterSelect();
    void StartVersusIntroduction();
    void RunGameMain();
    void TimeOut();
    void HandOver();
    void AfterSorry();

    int32_t m_countdown = 0;
    int32_t m_state = 0;
    int32_t m_stateAfterIntro = 0;
    TGameMain* m_gameMain = nullptr;
    MlTask* m_versusIntro = nullptr;
    TGameOutline* m_outline = nullptr;
    TGameDataTask* m_battleIntro = nullptr;
    TGameModeSelectCtrl* m_modeSelect = nullptr;
    TGamePlayerSelectCtrl* m_characterSelect = nullptr;
    CNetSorryTask* m_sorry = nullptr;
    int32_t m_sorryKind = 0;
    int32_t m_record[GAME_RECORD_WORDS] = {};
};

// The mode-4 factory.
MlTask* TGameSequenceCreate(MlTask* parent);
