// The versus computer player repeats itself: a versus fight on the sample
// data, set up and started as the game does, moves the computer's fighter
// (its action state, base, position and input, frame by frame) alike on
// every run from the same seed of the graphics library's random generators,
// which the device set-up seeds from the clock; another seed moves it
// otherwise.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <sstream>
#include <string>

#include "game/chara/controller/controller.h"
#include "game/fighter/zp/zp.h"
#include "tests/engine/game_frame_fixture.h"
#include "tests/support/scene_runner.h"

namespace {

class VersusCpuRepeat : public GameFrameTest {
protected:
    // The tests follow the game's state; no picture is read.
    VersusCpuRepeat() { m_unshaded = true; }
    // One fight, its play started from the runner's seed or from this one:
    // the computer's fighter, frame by frame.
    static std::string Play(std::optional<uint32_t> seed) {
        std::ostringstream trace;
        SceneRunner scene;
        if (!scene.StartVersus(0, 0) || !scene.RunToReady()) return "not set up";
        scene.StartStage();
        if (seed) SceneRunner::SeedRandom(*seed);
        CZp* computer = SceneRunner::Fighter(1);
        if (computer == nullptr || SceneRunner::Fighter(0) == nullptr) return "no fighters";
        // Play begins: the fighters under control, as the game main lets them.
        for (int32_t slot = 0; slot < 2; ++slot) SceneRunner::Fighter(slot)->SetActive(1);
        for (int i = 0; i < kFrames; ++i) {
            scene.Frame();
            QvVector4 at;
            computer->GetWorldPosition(&at);
            trace << i << ":" << computer->GetActionState() << "/" << computer->GetBaseId() << "@" << int(at.x)
                  << "," << int(at.z);
            if (const CController* controller = computer->GetController()) {
                const InputFrame* in = controller->GetInputFrame();
                trace << " in " << int(in->onScreen) << "," << in->x << "," << in->y << "," << int(in->triggerHeld)
                      << int(in->pedalAHeld) << int(in->pedalBHeld);
            }
            trace << "\n";
        }
        return trace.str();
    }
    static constexpr int kFrames = 200;
};

TEST_F(VersusCpuRepeat, EveryRunFromTheSameSeedMovesTheComputerAlike) {
    const std::string first = Play(std::nullopt);
    ASSERT_NE(first.find(std::to_string(kFrames - 1) + ":"), std::string::npos) << first;
    // The computer comes out to aim within the frames.
    EXPECT_NE(first.find(" in 1,"), std::string::npos) << first;
    EXPECT_EQ(Play(std::nullopt), first);
    // Its moves come from those generators: another seed, other moves.
    EXPECT_NE(Play(SceneRunner::kPlaySeed + 12345u), first);
}

}  // namespace
