// The character select and, in story play, the practice select after it;
// each screen loaded by its own loader from its bank.
#pragma once

#include <cstdint>

#include "framework/task/task.h"

class CSprAnimList;
class TGamePlayerSelectScreen;
class TGamePracticeSelectScreen;

// Loads the character list (practice 0) or the practice list (1).
class TGamePlayerSelectLoad : public ApTask {
public:
    TGamePlayerSelectLoad(MlTask* parent, CSprAnimList* list, int32_t practice);
    void Main() override;

private:
    int32_t m_state = 0;
    CSprAnimList* m_list = nullptr;
    int32_t m_practice = 0;
};

class TGamePracticeSelectLoad : public TGamePlayerSelectLoad {
public:
    TGamePracticeSelectLoad(MlTask* parent, CSprAnimList* list) : TGamePlayerSelectLoad(parent, list, 1) {}
};

class TGamePlayerSelectCtrl : public ApTask {
public:
    // Null when allocation fails.
    static TGamePlayerSelectCtrl* Create(MlTask* parent, void* option);
    TGamePlayerSelectCtrl(MlTask* parent, void* option);
    ~TGamePlayerSelectCtrl() override;
    void Main() override;

    int32_t GetState() const { return m_state; }
    MlTask* GetScreen() const { return m_screen; }

private:
    void ReleaseList(CSprAnimList*& list, int32_t bank, const char* requester);

    int32_t m_state = 0;
    void* m_option = nullptr;
    CSprAnimList* m_characterList = nullptr;
    CSprAnimList* m_practiceList = nullptr;
    TGamePlayerSelectLoad* m_loader = nullptr;
    MlTask* m_screen = nullptr;
};

constexpr int32_t PLAYER_SELECT_BANK = 321;
constexpr int32_t PRACTICE_SELECT_BANK = 327;
