// Runs the explanation's game: the game main in explanation mode, held
// until the go signal, then the script once the game main releases play;
// when the script has finished, a 30-frame fade to black and the end.
#pragma once

#include <cstdint>

#include "framework/task/task.h"

struct AdvtsGameExpResources;
class TAdvtsGameExpScript;
class TGameMain;

class TAdvtsGameExpPlay : public ApTask {
public:
    static constexpr int32_t kReleaseState = 11;  // the game main's state that starts the script
    static constexpr int32_t kFadeFrames = 30;

    TAdvtsGameExpPlay(MlTask* parent, AdvtsGameExpResources* resources);
    // Null when allocation fails.
    static TAdvtsGameExpPlay* Create(MlTask* parent, AdvtsGameExpResources* resources);

    void Main() override;

    int32_t GetState() const { return m_state; }
    TGameMain* GetGameMain() const { return m_gameMain; }
    TAdvtsGameExpScript* GetScript() const { return m_script; }

private:
    int32_t m_state = 0;
    AdvtsGameExpResources* m_resources;
    TGameMain* m_gameMain = nullptr;
    TAdvtsGameExpScript* m_script = nullptr;
};
