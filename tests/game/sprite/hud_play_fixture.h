// The HUD sprites of play: the HUD task fixture with bank 487 loaded, the
// sound manager on the middleware stand-in (its common cue sheet holding the
// HUD's cues, read back from the effect player), a fake clock that moves a
// frame's time per frame, and fake characters whose damage records, special
// hits and reloads the test sets.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/data_bank/data_bank.h"
#include "engine/job_queue/data_bank_request.h"
#include "framework/core/fake_clock.h"
#include "framework/file/file_server.h"
#include "game/chara/player_sync/player_sync.h"
#include "game/fighter/csd/csd_table.h"
#include "game/sprite/guide/tc_spr_bullet.h"
#include "platform/atomic_file.h"
#include "sound/manager/sound_manager.h"
#include "sound/manager/sound_state.h"
#include "tests/game/sprite/hud_task_fixture.h"
#include "tests/game/sprite/sprite_chara.h"
#include "tests/support/sound_test_manager.h"
#include "tools/formats/csd_writer.h"

class HudPlayZp : public SpriteZp {
public:
    HudPlayZp(MlTask* parent, const CZp::CreateParam& param)
        : SpriteZp(parent, param, MotionSetupRecord{}, nullptr) {}
    void SetSpecialHits(int32_t n) { m_combo = n; }
    // A reload started and stepped once.
    void StartReloading() {
        SetMember4140(1);
        RequestReload(0);
        ReloadStep();
    }
    // Announces a batch of hits with this damage level, body part, value and
    // word 16 to the listeners.
    void Notice(int32_t level, int32_t part = 1, float value = 0.0f, int32_t word16 = 0) {
        CZpDamageResult* d = GetDamageArray();
        d->reaction = level;
        d->zone = part;
        d->staggerPeak = value;
        d->attackerSituation = word16;
        NotifyListeners(0);
    }
};

constexpr int32_t HUD_PLAY_MAX_LIFE = 200;

class HudPlayTest : public HudTaskTest {
protected:
    void SetUp() override {
        HudTaskTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        SetFrameStep(1.0f);
        std::vector<CsdRecord> table = CsdSampleTable();
        for (int32_t& life : table[kHudPlayRow].maxLife) life = HUD_PLAY_MAX_LIFE;
        PutCsd(CsdWrite(table));
        const int32_t types[3] = {kHudPlayRow, kHudPlayRow, kHudPlayRow};
        LifeBullet::Init(types, 3);
        PlayerSync::Exchange();  // the full lives in force
        m_sound = std::make_unique<SoundTestManager>();
        m_sound->LoadCommonSheet(Cues());
        ASSERT_EQ(DataBank_RequestLoad("test", SPR_HUD_BANK), 1);
        for (int i = 0; i < 50 && !DataBank_IsReady(SPR_HUD_BANK); ++i) Frame();
        ASSERT_TRUE(DataBank_IsReady(SPR_HUD_BANK));
        TakeCues();
    }
    void TearDown() override {
        m_system.reset();  // the sprites leave the characters' tables first
        m_charas.reset();
        m_sound.reset();
        if (m_csdAssigned) {
            PutCsd({});  // the table zero again
            PlFileServerUnassign("csd_bin+");
        }
        HudTaskTest::TearDown();
    }
    // The life in force one exchange later, as in a frame.
    static void SetLife(int32_t slot, int32_t life) {
        LifeBullet::SetLife(slot, life);
        PlayerSync::Exchange();
    }
    // The cues the HUD plays, in the order TakeCues lists them.
    virtual std::vector<uint32_t> Cues() const { return {}; }
    // A frame of the HUD fixture, with the sound manager's frame and 1/60 s.
    void Frame() {
        HudTaskTest::Frame();
        m_clock.Advance(16667);
        if (m_sound) SoundFrame();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    std::vector<uint32_t> TakeCues() { return m_sound->TakeCues(SoundStateGet().effectPlayer); }
    // Player n's character (slot n, side n unless given) of the model variant.
    HudPlayZp* AddChara(int32_t n, int32_t state = ZpAction::BaseWait, int32_t variant = 0,
                        int32_t side = -1) {
        if (!m_charas) m_charas = std::make_unique<SpriteCharas>();
        auto* zp = new HudPlayZp(m_charas->Root(), {0, 0, n, side < 0 ? n : side, 1, 0, variant});
        zp->state = state;
        return zp;
    }

    static constexpr int32_t kHudPlayRow = 2;
    PlFakeClock m_clock;
    std::unique_ptr<SoundTestManager> m_sound;
    std::unique_ptr<SpriteCharas> m_charas;

private:
    void PutCsd(const std::vector<uint8_t>& bytes) {
        const std::string dir = m_dir.File("csd");
        std::filesystem::create_directories(dir);
        ASSERT_TRUE(PlatformWriteFileAtomic(dir + "/csd.bin", bytes.data(), bytes.size()));
        if (!m_csdAssigned)
            m_csdAssigned = PlFileServerAssign("csd_bin+", 1, (dir + "/").c_str(), 1) == 1;
        CsdLoad();
    }
    bool m_csdAssigned = false;
};
