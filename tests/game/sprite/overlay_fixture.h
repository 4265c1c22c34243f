// The overlays' banks on the HUD task fixture: banks 98, 480 and 167 as
// marked banks (scene item n shows a marker at SprArtMarkerX(n), 4, so that
// the first vertex of a drawn list tells the item and the place it was drawn
// at), or the sample set's art; loaded on request. The frame step is 1.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <vector>

#include "engine/data_bank/data_bank.h"
#include "engine/job_queue/data_bank_request.h"
#include "framework/app/screen_mode.h"
#include "game/chara/player_sync/player_sync.h"
#include "tests/game/sprite/hud_task_fixture.h"
#include "tools/formats/overlay_spr_banks.h"
#include "tools/formats/spr_art.h"

// A drawn list's first vertex: the marker's top-left.
struct OverlayDrawn {
    float x, y;
    bool operator==(const OverlayDrawn& o) const {
        return std::fabs(x - o.x) < 0.01f && std::fabs(y - o.y) < 0.01f;
    }
};

inline std::ostream& operator<<(std::ostream& os, const OverlayDrawn& d) {
    return os << "(" << d.x << ", " << d.y << ")";
}

class OverlayTest : public HudTaskTest {
protected:
    void SetUp() override {
        HudTaskTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        SetFrameStep(1.0f);
        m_oldMode = ScreenModeGet();
        SetScreenMode(7);
    }
    void TearDown() override {
        SetScreenMode(m_oldMode);
        HudTaskTest::TearDown();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    static void SetScreenMode(int32_t mode) {
        ScreenModeChange(mode);
        ScreenModeTestAndClearChanged();
    }

    static std::vector<uint8_t> MarkedScene(int item) {
        SprArtDesc d;
        d.pieces = {{"", SprArtMarkerX(item), 4.0f, 8.0f, 8.0f, 1.0f, {200, 200, 255, 255}}};
        return SprWriteScene(SprArtScene(d));
    }
    // Bank 98: scenes 0 to 26 marked, texture lists 27 and 28, textures 29
    // and 30.
    static std::vector<uint8_t> MarkedBattleBank() {
        std::vector<SprArtItem> items;
        for (int item = 0; item < 27; ++item) items.push_back({item, "HCSA", MarkedScene(item)});
        for (int item : {27, 28}) items.push_back({item, "HCSC", SprWriteTexList(SprArtTexList())});
        for (int item : {29, 30}) items.push_back({item, "HTEX", SprArtTexture()});
        return SprArtBank(items);
    }
    static SprArtPiece NoPiece(int) { return {"", 0.0f, 0.0f, 1.0f, 1.0f, 1.0f, SPR_WHITE}; }
    // Banks 480 and 167: the scenes before the texture list marked.
    static std::vector<uint8_t> MarkedBank(int32_t bank) {
        return SprArtMarkedBank(bank == OVERLAY_MISSION_BANK ? 51 : 80, 1.0f, NoPiece);
    }
    void Load(int32_t bank, const std::vector<uint8_t>& bytes) {
        PutBytes(bank, bytes);
        ASSERT_EQ(DataBank_RequestLoad("test", bank), 1);
        for (int i = 0; i < 60 && !DataBank_IsReady(bank); ++i) Frame();
        ASSERT_TRUE(DataBank_IsReady(bank)) << bank;
    }
    void LoadMarked(int32_t bank) {
        Load(bank, bank == OVERLAY_BATTLE_BANK ? MarkedBattleBank() : MarkedBank(bank));
    }

    // Where item n's marker lands when the item is drawn at (x, y).
    static OverlayDrawn At(int item, float x, float y) { return {x + SprArtMarkerX(item), y + 4.0f}; }
    // The first vertices of the lists of one Draw pass.
    std::vector<OverlayDrawn> DrawnItems() {
        DrawnLists();
        std::vector<OverlayDrawn> out;
        for (size_t i = 0; i < m_recorder->lists.size(); ++i) out.push_back({FirstVertex(i).x, FirstVertex(i).y});
        return out;
    }

    static void SetStatus(int32_t player, int32_t byte, int32_t value) {
        const uint8_t b = uint8_t(value);
        PlayerSync::WriteStatus(&b, byte, 1, player);
    }
    // Both cabinets in versus play and the other's stage ready, or story.
    static void SetLinkBattle(bool on) {
        SetStatus(0, PLAYER_STATUS_PLAY_TYPE, on ? 1 : 0);
        SetStatus(1, PLAYER_STATUS_PLAY_TYPE, on ? 2 : 0);
        SetStatus(1, 25, on ? 1 : 0);
    }

    int32_t m_oldMode = 0;
};
