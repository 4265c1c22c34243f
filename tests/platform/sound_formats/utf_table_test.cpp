// "@UTF" tables and cue sheets made by our writers, read back.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/sound_formats/cue_sheet.h"
#include "platform/sound_formats/utf_table.h"
#include "tests/support/debug_capture.h"
#include "tools/formats/adx_encoder.h"
#include "tools/formats/utf_writer.h"

namespace {

// 96 mono frames are enough for the one element of the cue sheet test. That test encodes twice,
// once for the sheet and once for the expected size, so the encoder has to give the same length
// for the same input.
std::vector<uint8_t> SmallAdx() {
    const std::vector<int16_t> pcm = AdxTestSine(1000.0, 8000.0, 48000, 96, 1);
    return AdxEncode(pcm.data(), 96, AdxEncodeOptions{});
}

// Puts four bytes together with the highest first, the byte order of the tables. There is no range
// check: at + 3 must lie inside the vector.
uint32_t Be32(const std::vector<uint8_t>& b, size_t at) {
    return (uint32_t(b[at]) << 24) | (uint32_t(b[at + 1]) << 16) | (uint32_t(b[at + 2]) << 8) | b[at + 3];
}

}  // namespace

TEST(UtfTable, FlagsFiveAIsANamedPerRowStringColumn) {
    UtfWriter w("T");
    // The flag byte is handed over whole instead of being built from a column type, so the reader
    // itself has to find the name, the per-row storage and the string type in 0x5A.
    w.AddRawColumn(0x5A, "Label");
    w.AddRow({UtfCell::Text("first")});
    w.AddRow({UtfCell::Text("second")});
    const std::vector<uint8_t> bytes = w.Build();
    UtfTable t;
    ASSERT_TRUE(t.Open(bytes.data(), bytes.size()));
    ASSERT_EQ(t.ColumnCount(), 1u);
    EXPECT_EQ(t.Column(0).flags, 0x5A);
    EXPECT_STREQ(t.Column(0).name, "Label");
    EXPECT_EQ(t.Column(0).rowOffset, 0u);
    EXPECT_STREQ(t.GetString(0, 0), "first");
    EXPECT_STREQ(t.GetString(1, 0), "second");
    EXPECT_STREQ(t.Name(), "T");
}

TEST(UtfTable, ConstantAndPerRowValues) {
    UtfWriter w("Mixed");
    w.AddColumn("a", UTF_U8);
    // The cell takes an unsigned 64-bit value, so -7 is sign-extended first. Without the step
    // through int64_t the reader's 64-bit result could not be cast back to -7 below.
    w.AddConstantColumn("k", UTF_S32, UtfCell::Int(uint64_t(int64_t(-7))));
    w.AddColumn("b", UTF_U16);
    w.AddConstantColumn("s", UTF_STRING, UtfCell::Text("same"));
    w.AddColumn("c", UTF_U64);
    w.AddRawColumn(uint8_t(UTF_COLUMN_NAME | uint8_t(UTF_U32)), "none");  // neither constant nor per row
    // A row has cells for a, b and c only. The constants k and s and the column without storage
    // take no cell, so three cells serve six columns.
    for (uint64_t r = 0; r < 3; ++r)
        w.AddRow({UtfCell::Int(r + 1), UtfCell::Int(1000 + r), UtfCell::Int(0x1122334455667788ull + r)});
    const std::vector<uint8_t> bytes = w.Build();
    UtfTable t;
    ASSERT_TRUE(t.Open(bytes.data(), bytes.size()));
    // Only per-row columns take room in a row: a is one byte, so b starts at 1; b is two bytes, so
    // c starts at 3. The constants between them add nothing.
    EXPECT_EQ(t.Column(2).rowOffset, 1u);
    EXPECT_EQ(t.Column(4).rowOffset, 3u);
    for (uint32_t r = 0; r < 3; ++r) {
        EXPECT_EQ(t.GetInteger(r, 0), r + 1);
        EXPECT_EQ(int64_t(t.GetInteger(r, 1)), -7);
        EXPECT_EQ(t.GetInteger(r, 2), 1000 + r);
        EXPECT_STREQ(t.GetString(r, 3), "same");
        EXPECT_EQ(t.GetInteger(r, 4), 0x1122334455667788ull + r);
        // A column with no stored value still exists and reads as 0; it is not an error.
        EXPECT_EQ(t.GetInteger(r, 5), 0u);
    }
    EXPECT_EQ(t.FindColumn("c"), 4);
    EXPECT_EQ(t.FindColumn("zz"), -1);
    UtfValue v;
    // Rows run from 0 to 2 and columns from 0 to 5, so row 3 and column 6 are the first ones
    // outside.
    EXPECT_FALSE(t.Get(3, 0, &v));
    EXPECT_FALSE(t.Get(0, 6, &v));
}

TEST(UtfTable, StringEndingAtTheAreasLastByte) {
    // No data area: the strings run to the end of the table.
    UtfWriter w("Z");
    w.AddColumn("s", UTF_STRING);
    w.AddRow({UtfCell::Text("tail")});
    std::vector<uint8_t> bytes = w.Build();
    ASSERT_EQ(bytes.back(), 0);
    // The last five bytes are "tail" and its zero. This makes sure that the string really touches
    // the end of the table before that zero is overwritten.
    ASSERT_EQ(std::memcmp(bytes.data() + bytes.size() - 5, "tail", 4), 0);
    UtfTable t;
    ASSERT_TRUE(t.Open(bytes.data(), bytes.size()));
    EXPECT_STREQ(t.GetString(0, 0), "tail");

    // Without its terminator the string is refused.
    bytes.back() = 'x';
    // Open does not look at each string, so it still succeeds; the missing zero is noticed when
    // the cell is read.
    ASSERT_TRUE(t.Open(bytes.data(), bytes.size()));
    UtfValue v;
    EXPECT_FALSE(t.Get(0, 0, &v));
    EXPECT_EQ(t.GetString(0, 0), nullptr);
}

TEST(UtfTable, RefusesSizesAndOffsetsOutsideTheData) {
    UtfWriter w("R");
    w.AddColumn("s", UTF_STRING);
    w.AddColumn("d", UTF_DATA);
    w.AddRow({UtfCell::Text("x"), UtfCell::Data({1, 2, 3})});
    const std::vector<uint8_t> good = w.Build();
    UtfTable t;
    ASSERT_TRUE(t.Open(good.data(), good.size()));
    const uint8_t* d = nullptr;
    uint32_t n = 0;
    ASSERT_TRUE(t.GetData(0, 1, &d, &n));
    EXPECT_EQ(n, 3u);
    EXPECT_EQ(d[2], 3);

    DebugCapture capture;
    // S + 8 beyond the bytes given.
    EXPECT_FALSE(t.Open(good.data(), good.size() - 1));
    EXPECT_TRUE(capture.Contains("larger than its data"));
    // The same object had a row from the open above. A failed open leaves it empty and not with
    // the old table.
    EXPECT_EQ(t.RowCount(), 0u);

    // Each patch overwrites four bytes of a fresh copy at a position counted from the start of the
    // table. Position 0 is no real position: it marks the case whose place is worked out from the
    // rows offset. A row width of 0 matters because any row count times 0 would fit the data.
    struct Patch {
        const char* what;
        size_t at;
        uint32_t value;
        bool openFails;
    } patches[] = {
        {"rows offset", 8 + 2, 0xFFFF0000u, true},  // high half of the word at 0..3
        {"strings offset", 8 + 4, 0x7FFFFFFFu, true},
        {"row count", 8 + 20, 1000u, true},
        {"rows of no width", 8 + 18, 0x0000FFFFu, true},  // width 0, count 0xFFFF0001
        {"data size", 0, 0, false},
    };
    for (const Patch& p : patches) {
        std::vector<uint8_t> bad = good;
        if (p.at == 0) {
            // The data field's size word lies in the row after the string offset.
            const size_t rows = 8 + (Be32(good, 8) & 0xFFFF);
            // In the row the string offset takes bytes 0 to 3, the data offset 4 to 7 and the data
            // size 8 to 11. Changing the size's top byte turns 3 into 0x7F000003.
            bad[rows + 8] = 0x7F;
        } else {
            // The value goes in with its highest byte first: shifts of 24, 16, 8 and 0.
            for (int i = 0; i < 4; ++i) bad[p.at + i] = uint8_t(p.value >> (24 - 8 * i));
        }
        const bool opened = t.Open(bad.data(), bad.size());
        EXPECT_EQ(opened, !p.openFails) << p.what;
        if (opened) {
            // A cell's data size is checked when the cell is read, so this table opens and only
            // GetData refuses.
            EXPECT_FALSE(t.GetData(0, 1, &d, &n)) << p.what;
        }
    }
}

TEST(CueSheet, CuesSynthsAndWaveforms) {
    CueSheetBuilder b;
    b.AddCue(100, "shot", "synth_shot", "note");
    // The builder accepts a synth name that is never added; the gap shows only when the waveform
    // is looked up.
    b.AddCue(7, "step", "synth_missing");
    b.AddCue(100, "shot_again", "synth_shot");
    b.AddSynth("synth_shot", "wave_shot");
    b.AddElement("wave_shot", SmallAdx());
    const std::vector<uint8_t> bytes = b.Build();
    CueSheet sheet;
    ASSERT_TRUE(sheet.Open(bytes.data(), bytes.size()));
    EXPECT_TRUE(sheet.HasPart(CUE_SHEET_CUE));
    EXPECT_TRUE(sheet.HasPart(CUE_SHEET_SOUND_ELEMENT));
    EXPECT_FALSE(sheet.HasPart(CUE_SHEET_ISAAC));
    EXPECT_EQ(sheet.PartValue(CUE_SHEET_SYNTH), 1);
    // The two cues with id 100 are counted separately.
    EXPECT_EQ(sheet.CueCount(), 3u);

    CueEntry cue;
    ASSERT_TRUE(sheet.FindCue(100, &cue));
    // With a duplicate id the first row wins: "shot", not "shot_again".
    EXPECT_STREQ(cue.name, "shot");
    EXPECT_STREQ(cue.extra, "note");
    const uint8_t* wave = nullptr;
    uint32_t size = 0;
    // The cue gives only a synth name. The lookup goes from that name to the synth, from there to
    // "wave_shot", and returns the bytes of that element.
    EXPECT_TRUE(sheet.FindSynthWaveform(cue.synth, &wave, &size));
    EXPECT_EQ(size, SmallAdx().size());

    ASSERT_TRUE(sheet.FindCue(7, &cue));
    EXPECT_EQ(cue.extra, nullptr);
    EXPECT_FALSE(sheet.FindSynthWaveform(cue.synth, &wave, &size));
    EXPECT_FALSE(sheet.FindCue(8, &cue));
}

TEST(CueSheet, BadSubTableRefusesTheSheet) {
    CueSheetBuilder b;
    b.AddCue(1, "a", "s");
    std::vector<uint8_t> bytes = b.Build();
    // Break the magic of the first nested table ("CUE").
    const std::string text(bytes.begin(), bytes.end());
    // The search starts at 4 to step over the outer table's own magic at 0. The outer table stays
    // valid, so the refusal can come only from the nested one.
    const size_t nested = text.find("@UTF", 4);
    ASSERT_NE(nested, std::string::npos);
    bytes[nested] = '#';
    CueSheet sheet;
    DebugCapture capture;
    EXPECT_FALSE(sheet.Open(bytes.data(), bytes.size()));
    EXPECT_TRUE(capture.Contains("CUE"));
}
