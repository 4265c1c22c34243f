// The result pages on our own bank 430 (every name it is read by) over the
// HUD task fixture: a ready result resource, and the digits a draw pass
// shows, read back from the recorded sprite quads.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/archive/bank_stems.h"
#include "engine/data_bank/data_bank.h"
#include "game/result/resource/result_resource.h"
#include "platform/atomic_file.h"
#include "tests/game/sprite/hud_task_fixture.h"
#include "tools/formats/result_spr_banks.h"
#include "tools/formats/spr_art.h"

class ResultTest : public HudTaskTest {
protected:
    static constexpr int kComma = -1;

    void SetUp() override {
        HudTaskTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(ResultSprBanksWrite(m_dir.Path()));
        SetFrameStep(1.0f);
    }
    // The bank again with one item left empty.
    void WriteBankWithout(int item) {
        for (int bank = RESULT_SPR_BANK; bank <= RESULT_SPR_BANK + 2; ++bank) {
            const std::vector<uint8_t> bytes = ResultSprBank(bank == RESULT_SPR_BANK + 2 ? 0.5f : 1.0f, item);
            const std::string path = m_dir.File(std::string(DataBankStem(bank)) + ".bnk");
            ASSERT_TRUE(PlatformWriteFileAtomic(path, bytes.data(), bytes.size()));
        }
    }

    // The scale of the art the bank's file was read from: the half-size
    // art of the 640 x 480 display's variant, else full size.
    static float ArtScale() {
        return std::string(DataBank_GetName(RESULT_SPR_BANK)) == DataBankStem(RESULT_SPR_BANK + 2) ? 0.5f : 1.0f;
    }
    static bool Finished(const MlTask* t) { return (t->GetStatusWord() & ML_TASK_STATUS_FINISHED) != 0; }

    // The resource under the root, run until ready (at most 30 frames).
    Result::TResource* ReadyResource() {
        Result::TResource* r = Result::CreateResource(m_root);
        for (int i = 0; i < 30 && r != nullptr && Result::IsReady() == 0; ++i) Frame();
        return Result::IsReady() != 0 ? r : nullptr;
    }

    // The digits (kComma for a comma) of the single-quad lists recorded,
    // in drawing order: a glyph of the art's first row, columns 0 to 9, or
    // the block. Lists of several quads (labels, frames) are skipped.
    std::vector<int> RecordedDigits() const {
        std::vector<int> digits;
        for (const SprRecordedList& l : m_recorder->lists) {
            if (l.batches.size() != 1 || l.batches[0].vertices.size() != 4) continue;
            const HyPrimVertex& v = l.batches[0].vertices[0];
            const float texel = float(SPR_ART_TEXTURE_SIZE);
            if (v.v * texel > 60.0f) {
                digits.push_back(kComma);
            } else {
                digits.push_back(int(std::lround(v.u * texel / float(SPR_ART_GLYPH_WIDTH))));
            }
        }
        return digits;
    }
    // The digits one draw pass shows.
    std::vector<int> DrawnDigits() {
        DrawnLists();
        return RecordedDigits();
    }
    // First-vertex colours of the single-quad lists, as DrawnDigits orders them.
    std::vector<uint32_t> RecordedDigitColours() const {
        std::vector<uint32_t> colours;
        for (const SprRecordedList& l : m_recorder->lists) {
            if (l.batches.size() == 1 && l.batches[0].vertices.size() == 4) {
                colours.push_back(l.batches[0].vertices[0].colour);
            }
        }
        return colours;
    }
    static uint32_t Argb(const SprColour& c) {
        return uint32_t(c[3]) << 24 | uint32_t(c[0]) << 16 | uint32_t(c[1]) << 8 | uint32_t(c[2]);
    }
};
