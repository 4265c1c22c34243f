// The sound command module (5300) on the sound manager of the middleware
// stand-in: an effect id plays its cue on the effect player, a voice id its
// line on the voice stream, and nothing plays while an event-actor busy flag
// is set. (The boundary ids 99999 and 100000 have no cue or line of their
// own; the ids either side of it are used.)
#include <gtest/gtest.h>

#include "effects/modules/game/lck_game_blocks.h"
#include "tests/support/event_actor_calls.h"
#include "sound/port/ar_adx.h"
#include "sound/port/ar_system.h"
#include "tests/effects/modules/module_leaf_rig.h"
#include "tests/sound/manager/sound_manager_fixture.h"
#include "tests/support/lck_runtime_scope.h"
#include "tools/formats/afs_writer.h"
#include "tools/formats/effect_block_writer.h"

namespace {

constexpr uint32_t kSoundCue = kSoundCueBit | 10105;

// "bgm+" with the music archive and both voice archives (two short lines).
std::string SoundCommandArchives(const TempDir& dir) {
    AfsWriter bgm, jp, en;
    bgm.AddFile(SoundTestTone(440.0, 4800));
    for (AfsWriter* w : {&jp, &en}) {
        w->AddFile(SoundTestTone(660.0, 48000));
        w->AddFile(SoundTestTone(770.0, 48000));
    }
    EXPECT_TRUE(bgm.WriteFile(dir.File("bgm.afs")));
    EXPECT_TRUE(jp.WriteFile(dir.File("voice_jp.afs")));
    EXPECT_TRUE(en.WriteFile(dir.File("voice_en.afs")));
    return dir.Path();
}

bool VoiceStreamRuns() {
    ArServer();
    const int32_t status = ArAdxGetStatus(1);
    return status != 0 && status != 5;
}

class LckSoundCommand : public SoundManagerTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_runtime.Ok());
        m_sound.LoadCommonSheet({kSoundCue});
        EventActorCalls::Clear();
    }
    void TearDown() override { EventActorCalls::Clear(); }
    static void Play(int32_t id) {
        ModuleLeafRig rig({EffectBlockModule(5300, LckSoundCommandBlock{id})});
        rig.Frame();
        rig.Frame();  // once a window
    }
    LckRuntimeScope m_runtime;
    EventActorCalls m_eventActor;
    TempDir m_dir;
    SoundTestManager m_sound{SoundCommandArchives(m_dir)};
};

TEST_F(LckSoundCommand, EffectIdsPlayCuesAndVoiceIdsLines) {
    Play(10105);
    EXPECT_EQ(m_sound.TakeCues(EffectPlayer()), std::vector<uint32_t>{kSoundCue});
    EXPECT_FALSE(VoiceStreamRuns());
    Play(100001);
    EXPECT_TRUE(VoiceStreamRuns());
    EXPECT_TRUE(m_sound.TakeCues(EffectPlayer()).empty());
}

TEST_F(LckSoundCommand, NothingPlaysWhileTheEventIsFastForwardedOrSkipped) {
    TEventActor::SetFastForward(1);
    Play(10105);
    TEventActor::SetFastForward(0);
    TEventActor::SetSkipped(1);
    Play(100001);
    EXPECT_TRUE(m_sound.TakeCues(EffectPlayer()).empty());
    EXPECT_FALSE(VoiceStreamRuns());
}

}  // namespace
