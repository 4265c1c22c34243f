// A game main in a given state, as the screens and the credit control see
// it through TGameMain::GetState: made under a task of the scope's own and
// never run; deleted with the scope.
#pragma once

#include <memory>

#include "framework/task/task.h"
#include "game/flow/game_main/game_main.h"

class GameMainScope {
public:
    explicit GameMainScope(int32_t state, int32_t mode = GAME_MAIN_NORMAL)
        : m_system(std::make_unique<MlTaskSystem>()) {
        m_main = TGameMain::Create(new MlTask(m_system.get()), mode, 0);
        m_main->SetState(state);
    }
    ~GameMainScope() { End(); }
    GameMainScope(const GameMainScope&) = delete;
    GameMainScope& operator=(const GameMainScope&) = delete;

    TGameMain* Get() const { return m_main; }
    // Deletes the game main now (GetState then answers 26).
    void End() {
        if (m_system == nullptr) return;
        m_system->KillAll();
        m_system->DeleteKilled();
        m_system.reset();
        m_main = nullptr;
    }

private:
    std::unique_ptr<MlTaskSystem> m_system;
    TGameMain* m_main = nullptr;
};
