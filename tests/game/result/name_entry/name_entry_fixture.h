// The name-entry screen on our own banks 311 and 312 over the HUD task
// fixture: a ready resource, and the glyphs a draw pass shows, read back
// from the recorded sprite quads.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/archive/bank_stems.h"
#include "engine/fade/fade.h"
#include "framework/app/screen_mode.h"
#include "game/chara/player_sync/player_sync.h"
#include "game/flow/score/score_internal.h"
#include "game/result/ranking/ranking_table.h"
#include "tests/game/result/ranking/ranking_backup.h"
#include "game/result/name_entry/name_entry_resource.h"
#include "platform/atomic_file.h"
#include "tests/game/sprite/hud_task_fixture.h"
#include "tests/support/temp_dir.h"
#include "tools/formats/name_entry_banks.h"
#include "tools/formats/spr_art.h"

class NameEntryTest : public HudTaskTest {
protected:
    void SetUp() override {
        HudTaskTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(NameEntryBanksWrite(m_dir.Path()));
        // Laid out in screen mode 0, whatever mode an earlier test left.
        ScreenModeChange(0);
        ScreenModeTestAndClearChanged();
        SetFrameStep(1.0f);
        ASSERT_EQ(RankingBackup::PowerOn(), 1);
        RankingBackup::Start();
        Fade_ResetState();
        m_savedScore = ScoreStateGet();
    }
    void TearDown() override {
        if (m_root != nullptr) {
            m_root->KillChildren();
            Frame();
        }
        ScoreStateGet() = m_savedScore;
        RankingBackup::PowerOff();
        HudTaskTest::TearDown();
    }
    // Player 0's input of the next frames: the aim, and the trigger and
    // pedals pressed in this frame.
    static void Aim(float x, float y, bool trigger = false, bool pedalA = false, bool pedalB = false) {
        InputFrame in{};
        in.x = int16_t(x);
        in.y = int16_t(y);
        in.onScreen = 1;
        in.triggerPressed = trigger ? 1 : 0;
        in.pedalAPressed = pedalA ? 1 : 0;
        in.pedalBPressed = pedalB ? 1 : 0;
        ASSERT_EQ(PlayerSync::WriteInput(&in, 0), 1);
    }
    // The aim on button n's centre (full-size layout).
    static void AimAt(int button, bool trigger = false) {
        const NameEntryRect r = NameEntryButtonRect(button, 1.0f);
        Aim((r.x0 + r.x1) / 2.0f, (r.y0 + r.y1) / 2.0f, trigger);
    }
    // The aim and a trigger pull on button n, then the trigger let go.
    void Shoot(int button) {
        AimAt(button, true);
        Frame();
        AimAt(button);
        Frame();
    }
    static std::string Name() {
        std::string s;
        for (int i = 0; i < 3; ++i) {
            char c = 0;
            NameEntryGetChar(i, &c);
            s += c;
        }
        return s;
    }
    static SRankEntry TopEntry(int i) {
        SRankEntry e{};
        RankingGetTopEntry(&e, i);
        return e;
    }
    static std::string NameOf(const SRankEntry& e) { return std::string(e.m_Name, 4); }
    // The banks again with one item left empty.
    void WriteBankWithout(int item) {
        for (int bank : {NAME_ENTRY_BANK, NAME_ENTRY_BANK_SMALL}) {
            const std::vector<uint8_t> bytes = NameEntryBank(bank == NAME_ENTRY_BANK ? 1.0f : 0.5f, item);
            const std::string path = m_dir.File(std::string(DataBankStem(bank)) + ".bnk");
            ASSERT_TRUE(PlatformWriteFileAtomic(path, bytes.data(), bytes.size()));
        }
    }
    static bool Finished(const MlTask* t) { return (t->GetStatusWord() & ML_TASK_STATUS_FINISHED) != 0; }

    // The resource under the root with the home record, run until ready
    // (at most 30 frames).
    NameEntry::TResource* ReadyResource(const NameEntry::SInfoSpr* info = &NameEntry::kInfoHome) {
        NameEntry::TResource* r = NameEntry::CreateResource(m_root, info);
        for (int i = 0; i < 30 && r != nullptr && NameEntryIsReady() == 0; ++i) Frame();
        return NameEntryIsReady() != 0 ? r : nullptr;
    }

    // The glyph of a single-quad list: its character from the art's cells, or
    // '|' for the block (separators and marks).
    static char GlyphOf(const SprRecordedList& l) {
        const HyPrimVertex& v = l.batches[0].vertices[0];
        const float texel = float(SPR_ART_TEXTURE_SIZE);
        if (v.v * texel > 60.0f) return '|';
        const int cell = int(std::lround(v.u * texel / float(SPR_ART_GLYPH_WIDTH))) +
                         16 * int(std::lround(v.v * texel / float(SPR_ART_GLYPH_HEIGHT)));
        static const char kChars[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
        return cell >= 0 && cell < 36 ? kChars[cell] : '?';
    }
    // The glyphs of the single-quad lists recorded, in drawing order.
    std::string RecordedGlyphs() const {
        std::string s;
        for (const SprRecordedList& l : m_recorder->lists) {
            if (l.batches.size() == 1 && l.batches[0].vertices.size() == 4) s += GlyphOf(l);
        }
        return s;
    }
    // The recorded single-quad lists' first-vertex places.
    std::vector<std::pair<float, float>> RecordedPlaces() const {
        std::vector<std::pair<float, float>> p;
        for (const SprRecordedList& l : m_recorder->lists) {
            if (l.batches.size() == 1 && l.batches[0].vertices.size() == 4) {
                p.emplace_back(l.batches[0].vertices[0].x, l.batches[0].vertices[0].y);
            }
        }
        return p;
    }

    ScopedStateDir m_state;  // the ranking record's own SRAM image
    ScoreState m_savedScore{};
};

// A task whose Draw runs a function: draws of the resource in the sprite pass.
class NameEntryDrawProbe : public ApTask {
public:
    template <class F>
    NameEntryDrawProbe(MlTask* parent, F f) : ApTask(parent), m_draw(std::move(f)) {}
    void Draw() override { m_draw(); }

private:
    std::function<void()> m_draw;
};
