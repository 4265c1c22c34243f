// The tutorial on its writer-made banks (197, 198, and stand-ins for the
// demonstration's character banks 106 to 108, of which only readiness
// counts), with the sound manager's recent cues readable.
#pragma once

#include "engine/data_bank/data_bank.h"
#include "sound/manager/sound_state.h"
#include "tests/engine/data_bank/bank_fixture.h"
#include "tests/game/bosses/tutorial/tutorial_fixture.h"
#include "tools/formats/tutorial_banks.h"

class TutorialBankTest : public TutorialTestOn<BankTest> {
protected:
    void SetUp() override {
        TutorialTestOn<BankTest>::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(TutorialBanksWrite(m_dir.Path()));
        // Sprite-art stand-ins, which stand ready (copies of the lesson
        // bank, with its rock wall's meshes, did not).
        for (int32_t bank : {106, 107, 108}) PutBytes(bank, TutorialPanelBank(1.0f));
        for (int32_t bank : CTutorial2::kBanks) {
            DataBank_AddRef(bank);
            ASSERT_GT(LoadFrames(bank, 5000), 0) << "bank " << bank;
        }
    }
    // A tutorial past its bank wait: its lesson sprites animate.
    TutorialProbe* MakeReady() {
        TutorialProbe* t = Make();
        t->WaitDataExec();
        return t;
    }
};

// How many times the cue was let through since the last call; the recent
// list is emptied, so that a repeat is never dropped as one.
inline int CuesTaken(uint32_t cue) {
    int count = 0;
    for (const SoundRecentCue* at = SoundStateGet().recentUsed; at != nullptr; at = at->next) {
        if (at->cue == cue) ++count;
    }
    SoundRecentCuesReset();
    return count;
}
