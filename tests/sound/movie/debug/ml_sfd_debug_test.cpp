// The movie layer's diagnostics over a recording middleware: the control,
// work and player dumps line by line, the status and frame displays read
// back from the debug text, and names of values outside the known ones.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "framework/memory/heap.h"
#include "graphics/lib/debug/qv_debug_text.h"
#include "graphics/objects/system/hy_debug_print.h"
#include "sound/movie/debug/ml_sfd_code_names.h"
#include "sound/movie/debug/ml_sfd_debug_calls.h"
#include "sound/movie/ml_sfd_system.h"
#include "sound/movie/player/ml_sfd_player.h"
#include "tests/sound/movie/control/recording_mw.h"
#include "tests/graphics/lib/debug/debug_text_rows.h"
#include "tests/support/debug_capture.h"
#include "tests/support/gl_graphics.h"
#include "tests/support/test_heap.h"

namespace {

using Lines = std::vector<std::string>;

// The debug queries answer what the test sets.
struct DebugAnswers {
    // Indexed by channel: 0 answers -3, shown as PAN L, and 1 answers 4, shown as PAN R.
    int32_t pan[2] = {-3, 4};
    int32_t syncMode = 0, frameSync = 0;
    // The counts all differ, so a value printed on the wrong line fails the comparison.
    int32_t pool = 5, dropped = 6, skipDec = 7, skipDisp = 8, total = 90;
    int32_t compo = 17;
    // In, out and key, in the order the query hands them back; key 1 is shown as WHITE.
    int32_t lumi[3] = {10, 20, 1};
    int32_t three[3] = {30, 40, 50};
};
// Global because the lambdas of the table below capture nothing; SetUp puts the defaults back
// before each test of the fixture.
DebugAnswers g_answers;

// Matched to the fields of MlSfdMwDebugCalls by position. Several entries share one signature, so
// a wrong order would compile and only show as swapped numbers. The pan query masks the channel to
// 0 or 1 to stay inside the array.
const MlSfdMwDebugCalls kDebugFake = {
    [](MWPLY, int32_t ch) { return g_answers.pan[ch & 1]; },
    [](MWPLY) { return g_answers.syncMode; },
    [](MWPLY) { return g_answers.frameSync; },
    [](MWPLY) { return g_answers.pool; },
    [](MWPLY) { return g_answers.dropped; },
    [](MWPLY) { return g_answers.skipDec; },
    [](MWPLY) { return g_answers.skipDisp; },
    [](MWPLY) { return g_answers.total; },
    [](MWPLY) { return g_answers.compo; },
    [](MWPLY, int32_t* in, int32_t* out, int32_t* key) {
        *in = g_answers.lumi[0];
        *out = g_answers.lumi[1];
        *key = g_answers.lumi[2];
    },
    [](MWPLY, int32_t* zero, int32_t* half, int32_t* full) {
        *zero = g_answers.three[0];
        *half = g_answers.three[1];
        *full = g_answers.three[2];
    },
};

// The text of a pointer under "%p" is left to the C library, so expected lines with addresses are
// made at run time instead of being spelled out. Text beyond 127 characters is cut.
std::string Format(const char* format, const void* p) {
    char text[128];
    std::snprintf(text, sizeof text, format, p);
    return text;
}

// The debug print on buffers of the test's own, 12-pixel cells in its back
// end: display line k (y = k x the line height) is text row k.
class DebugTextLines : public DebugTextRows {
public:
    // Keyed by row number: a row on which nothing was printed is missing from the map, not present
    // as an empty string.
    std::map<int, std::string> Rows() const { return RowsBy(12, 12, ' '); }
};

// Gives each test a movie system, the debug answers and one player on a small memory movie. The
// recording middleware is a member, so its table is in place before SetUp runs and stays until
// after TearDown, when the player may still call it.
class MlSfdDebugTest : public ::testing::Test {
protected:
    void SetUp() override {
        REQUIRE_GL_GRAPHICS(m_gl);
        ASSERT_EQ(MlSfdSystemCreate(60.0f, 1), 1);
        MlSfdMwDebugSetCalls(&kDebugFake);
        g_answers = DebugAnswers{};
        m_player = new MlSfdPlayer(m_movie, sizeof m_movie);
    }
    void TearDown() override {
        // TearDown also runs after a SetUp that stopped at a failed assertion, and then there may
        // be no player yet.
        if (m_player != nullptr) {
            // Release only marks the player; the server pass is what deletes it, once its TTL has
            // passed. That is why there is no delete here.
            m_player->Release();
            MlSfdSystemServer();
        }
        MlSfdMwDebugSetCalls(nullptr);
        MlSfdSystemDestroy();
    }
    // Started on the recording middleware without analysis.
    void Start(int32_t compo = 17, int32_t format = 3, int32_t sound = 0, int32_t fileType = 1) {
        // Filled by position: 0x1E00000 is the 31457280 of the "max bps" line, 5 the frame pool, 1
        // the stream count, and 64 and 48 the largest width and height.
        const MlSfdPlayParam play = {0x1E00000, 5, 1, compo, format, sound, 0, fileType, 64, 48};
        // A failed assertion leaves only this helper; the test that called it runs on.
        ASSERT_EQ(m_player->Start(&play, 0), 1);
    }
    // The dump's lines (the debug print's line ends left out).
    static Lines Dumped(const DebugCapture& out) {
        Lines lines;
        // A line end arrives as a piece of its own, so only pieces equal to it are dropped. Titles
        // with line ends inside them and the empty line before the work total are kept.
        for (const std::string& piece : out.Pieces())
            if (piece != "\n") lines.push_back(piece);
        return lines;
    }

    GlGraphics m_gl{64, 64};
    RecordingMw m_mw;
    uint8_t m_movie[64] = {};
    MlSfdPlayer* m_player = nullptr;
};

TEST_F(MlSfdDebugTest, TheControlDumpListsFilesParametersAndSettings) {
    m_player->SetKeyCode("");
    // None of these four codes has a name, so composition 99, format 9, sound 7 and file type 4
    // each come out as "unknown" with the number.
    Start(99, 9, 7, 4);
    DebugCapture out(3);
    // The qualified name bypasses virtual dispatch and prints the control part alone; the player's
    // own Dump prints the base and work parts before it.
    m_player->MlSfdControl::Dump();
    const Lines expected = {
        "\n[mlsfd]-- control.\n",
        "\tfile[0]",
        "\t\tmode     ... memory",
        Format("\t\tdata     ... %p", m_movie),
        "\t\tdsize    ... 64",
        "\tsound type ... unknown(7)",
        "\tsound work ... (nil)",
        "\thandle param",
        "\t\tftype      ... unknown(4)",
        "\t\tmax bps    ... 31457280",
        "\t\tmax width  ... 64",
        "\t\tmax height ... 48",
        "\t\tframe pool ... 5",
        "\t\tmax stream ... 1",
        "\t\twork       ... (nil)",
        "\t\twork size  ... 0",
        "\t\tcompo mode ... unknown(99)",
        "\t\tbuf format ... unknown(9)",
        "\tsync mode ... none",
        "\tframe get sync ... time",
        "\tpause ... no",
        "\taudio channel ... 0",
        "\tvideo channel ... 0",
        "\tcipher keycode ... non",
        "--",
    };
    EXPECT_EQ(Dumped(out), expected);

    // Known names, and a key code.
    m_player->Stop();
    m_player->SetKeyCode("SECRET");
    // The dump shows the parameters of the latest start, and these codes are all in the name
    // tables.
    Start(49, 3, 0, 1);
    // These take effect without another start, because the dump asks the debug calls when it runs.
    // Sync mode 2 has a name, frame sync 3 has none.
    g_answers.syncMode = 2;
    g_answers.frameSync = 3;
    // Without this the lines of the first dump would still be captured and could satisfy the
    // searches below.
    out.Clear();
    m_player->MlSfdControl::Dump();
    const Lines lines = Dumped(out);
    // Only the lines that changed are looked for, in whatever order; the full comparison above
    // already fixes the layout.
    for (const char* line : {"\tsound type ... ADX", "\t\tftype      ... Sofdec data (video+sound)",
                             "\t\tcompo mode ... alpha luminous", "\t\tbuf format ... YCC 4:2:0 Plane",
                             "\tsync mode ... audio", "\tframe get sync ... unknown(3)",
                             "\tcipher keycode ... SECRET"}) {
        EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line;
    }
}

TEST_F(MlSfdDebugTest, TheWorkDumpListsHeapsAreasAndWorksNewestFirst) {
    TestHeap heap(1 << 20);
    static uint8_t area[8192];
    // After the heap come the largest sum, the largest and smallest single piece and the priority,
    // as the dump names them. RegistMemory takes the area's size in place of the sum.
    ASSERT_EQ(m_player->RegistHeap(heap.Heap(), 65536, 32768, 64, 3), 1);
    ASSERT_EQ(m_player->RegistMemory(area, sizeof area, 4096, 16, 9), 1);
    void* first = m_player->Alloc(100, 16);
    // 5000 bytes is over the direct area's limit of 4096 for one piece but within the heap's
    // 32768, while 100 fits both. The expected type lines read the kind from the entries, so the
    // test does not fix which source serves the request.
    void* second = m_player->Alloc(5000, 16);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // New works go to the head of the list, so the second allocation is work[0] and the first is
    // work[1].
    const MlSfdWorkEntry* newest = m_player->GetWorkList();
    const MlSfdWorkEntry* oldest = newest->next;
    const auto* top = reinterpret_cast<const uint8_t*>(heap.Heap()->GetArea());
    const uint32_t size = heap.Heap()->GetAreaSize(0);
    DebugCapture out(3);
    m_player->MlSfdWork::Dump();
    // Addresses, block sizes and used amounts are read back from the lists, as the test cannot
    // know them beforehand. The total adds the sizes asked for, 5000 + 100 = 5100, not the larger
    // blocks behind them.
    const Lines expected = {
        "\n[mlsfd]-- work.\n",
        "\theap[0]",
        Format("\t\ttop      ... %p", top),
        Format("\t\tend      ... %p", top + size),
        "\t\tsize     ... " + std::to_string(size),
        "\t\talign    ... " + std::to_string(heap.Heap()->GetAlignment(0)),
        "\t\tmax sum  ... 65536",
        "\t\tmax one  ... 32768",
        "\t\tmin one  ... 64",
        "\t\tuse size ... " + std::to_string(m_player->GetHeapList()->used),
        "\t\tpriority ... 3",
        "\tdirect addr[0]",
        Format("\t\tbuf      ... %p", area),
        "\t\tbufsize  ... 8192",
        "\t\tmax one  ... 4096",
        "\t\tmin one  ... 16",
        "\t\tuse size ... " + std::to_string(m_player->GetDirectList()->used),
        "\t\tpriority ... 9",
        "\twork[0]",
        std::string("\t\ttype      ... ") + (newest->kind == 1 ? "user heap" : "user free area"),
        Format("\t\tptr       ... %p", newest->address),
        "\t\tsize      ... 5000",
        Format("\t\twork      ... %p", newest->block),
        "\t\twork size ... " + std::to_string(newest->blockSize),
        "\twork[1]",
        std::string("\t\ttype      ... ") + (oldest->kind == 1 ? "user heap" : "user free area"),
        Format("\t\tptr       ... %p", oldest->address),
        "\t\tsize      ... 100",
        Format("\t\twork      ... %p", oldest->block),
        "\t\twork size ... " + std::to_string(oldest->blockSize),
        "",
        "\tuse work total ... 5100",
        "--",
    };
    EXPECT_EQ(Dumped(out), expected);
    EXPECT_EQ(newest->address, second);

    // The player's dump: the base's, the work part's, then the control's.
    out.Clear();
    m_player->Dump();
    const Lines all = Dumped(out);
    // A line that is not found gives all.size(). As the three positions must rise and the last
    // must be below the size, the checks also prove that each title was printed.
    const auto at = [&](const std::string& line) { return std::find(all.begin(), all.end(), line) - all.begin(); };
    EXPECT_LT(at("\n[mlsfd]-- base.\n"), at("\n[mlsfd]-- work.\n"));
    EXPECT_LT(at("\n[mlsfd]-- work.\n"), at("\n[mlsfd]-- control.\n"));
    EXPECT_LT(at("\n[mlsfd]-- control.\n"), ptrdiff_t(all.size()));
    // Both works are given back before their heap and area are unregistered. This has to happen in
    // the test body, because the local heap is gone by the time TearDown releases the player.
    m_player->Free(first);
    m_player->Free(second);
    m_player->UnregistHeap(heap.Heap());
    m_player->UnregistMemory(area);
}

TEST_F(MlSfdDebugTest, TheControlStatusMovesItsCompositionLineInStatusTwoAndThree) {
    struct Case {
        int32_t status;
        int32_t compo;
        const char* stat;
        Lines tail;  // from line 11
    };
    const Case cases[] = {
        {1, 17, "PREP", {"COMPO     OPAQ"}},
        {4, 0, "ERROR", {"COMPO     AUTO"}},
        {9, 300, "unknown(9)", {"COMPO     unknown(300)"}},
        {2, 49, "PLAYING",
         {"AUDIO CH  2", "VIDEO CH  1", "TOTAL FRM 90", "COMPO     ALPHA LUMI", "LUMI IN   10", "LUMI OUT  20",
          "LUMI KEY  WHITE"}},
        {3, 65, "PLAYEND",
         {"AUDIO CH  2", "VIDEO CH  1", "TOTAL FRM 90", "COMPO     ALPHA 3VAL", "3VAL ZERO 30", "3VAL HALF 40",
          "3VAL FULL 50"}},
    };
    // One start serves all cases: the display asks the middleware for its status on each draw, so
    // changing the fake's fields is enough.
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        // Made anew for each case, so that rows drawn for the last one cannot be counted in this
        // one.
        DebugTextLines text;
        m_mw.status = c.status;
        g_answers.compo = c.compo;
        // The key is printed only in composition mode 49, which here is the case with status 2;
        // key 1 reads WHITE there.
        g_answers.lumi[2] = c.status == 2 ? 1 : 2;
        const uint32_t colour = 0xFF102030u;
        // Differs from the white set on the print, so the check after the draw can tell a restored
        // colour from one left behind.
        HyDebugPrintSetColor(0xFFFFFFFFu);
        m_player->MlSfdControl::DrawStatus(0, 0, 10, colour);
        // The colour and cell size are back.
        EXPECT_EQ(HyDebugPrintGetColor(), 0xFFFFFFFFu);
        EXPECT_EQ(qvDebugPrintGetCellHeight(), 12);
        const std::map<int, std::string> rows = text.Rows();
        Lines expected = {std::string("STAT      ") + c.stat, "VOLUME    0", "PAN  L    -3", "PAN  R    4",
                          "SYNC MODE NONE", "FRM SYNC  TIME", "PAUSE     No", "POOL      5",
                          "DROP FRM  6", "DEC  SKIP 7", "DISP SKIP 8"};
        expected.insert(expected.end(), c.tail.begin(), c.tail.end());
        // Fatal on purpose: with a row missing, rows.at below would throw instead of reporting a
        // mismatch.
        ASSERT_EQ(rows.size(), expected.size());
        for (size_t k = 0; k < expected.size(); ++k) EXPECT_EQ(rows.at(int(k)), expected[k]) << k;
    }
    // A lumi key outside black and white.
    DebugTextLines text;
    m_mw.status = 1;
    g_answers.compo = 49;
    g_answers.lumi[2] = 7;
    m_player->MlSfdControl::DrawStatus(0, 0, 10, 0);
    EXPECT_EQ(text.Rows().at(14), "LUMI KEY  unknown(7)");
}

TEST_F(MlSfdDebugTest, TheControlStatusShowsNothingWithoutAHandle) {
    DebugTextLines text;
    // Start was not called, so no handle exists and the display must return before it queues any
    // text.
    m_player->MlSfdControl::DrawStatus(0, 0, 10, 0);
    EXPECT_EQ(qvDebugTextQueued(), 0);
}

TEST_F(MlSfdDebugTest, TheFrameDisplayShowsTheCurrentFrameRecord) {
    Start();
    MlSfdFrameInfo f = {};
    f.buffer = reinterpret_cast<uint8_t*>(uintptr_t(0x10000));
    // Format 8 and the frame type 5 below have no name and are shown as unknown, while picture
    // type 2 is shown as P.
    f.bufferFormat = 8;
    f.width = 64;
    f.height = 48;
    f.mbWidth = 4;
    f.mbHeight = 3;
    f.pictureType = 2;
    // In thousandths of a frame per second: 29970 / 1000 gives the 29.97 of the FPS line.
    f.frameRate1000 = 29970;
    f.frameNumber = 12;
    f.time = 40000;
    f.timeUnit = 100000;
    f.concatCount = 1;
    f.frameInFile = 6;
    f.timeInFile = 20000;
    f.errorCount = 2;
    f.errorRecoveryCount = 1;
    f.frameType = 5;
    m_mw.frames.push_back(f);
    // The player takes the queued frame from the middleware in its server call; the display then
    // shows that record. This needs the handle made by Start.
    m_player->Server();
    DebugTextLines text;
    m_player->DrawFrameInfo(0, 0, 10, 0);
    const Lines expected = {
        Format("BUFADR        %p", f.buffer), "BUFFMT        unknown(8)", "WIDTH         64",
        "HEIGHT        48", "X MB          4", "Y MB          3", "PTYPE          P", "FPS           29.97",
        "FRM NO        12", "TIME          40000", "TIME UNIT     100000", "CONCAT CNT    1",
        "FNO PER FILE  6", "TIME PER FILE 20000", "ERR CNT       2", "ERR RCV CNT   1",
        Format("USER DAT      %p", nullptr), "USER DAT SISE 0", "FRM TYPE      unknown(5)",
    };
    const std::map<int, std::string> rows = text.Rows();
    ASSERT_EQ(rows.size(), expected.size());
    for (size_t k = 0; k < expected.size(); ++k) EXPECT_EQ(rows.at(int(k)), expected[k]) << k;
}

TEST_F(MlSfdDebugTest, TheOutputStatusLeavesLineFiveEmpty) {
    m_player->SetWidth(640.0f);
    m_player->SetHeight(480.0f);
    m_player->SetPosition(8.0f, 16.5f, -1.0f, 1.0f);
    m_player->SetColors(0x11111111u, 0x22222222u, 0x33333333u, 0x44444444u);
    m_player->SetSortGroup(0xFFFF);
    DebugTextLines text;
    m_player->DrawStatus(0, 0, 10, 0);
    const std::map<int, std::string> rows = text.Rows();
    // Key 5 is left out, and comparing the whole map proves that row 5 stays empty. Filter 1 and
    // blend mode 3 are the player's initial values, as nothing here sets them.
    const std::map<int, std::string> expected = {
        {0, "W/H  640.000/480.000"}, {1, "POS  8.000/16.500"},      {2, "Z    -1.000"},
        {3, "COL  0x11111111/0x33333333"}, {4, "     0x22222222/0x44444444"}, {6, "FILTER     1"},
        {7, "SORT GRP   65535"},     {8, "BLEND MODE 3"},
    };
    EXPECT_EQ(rows, expected);
}

TEST(MlSfdCodeNames, ValuesOutsideATableAreUnknown) {
    // The gap at 2 shows that the lookup goes by value, not by position in the table.
    const MlSfdCodeName names[] = {{1, "one"}, {3, "three"}};
    // Room for the text made up for an unknown value. It is shared by the calls below, so each
    // result is compared before the next call.
    MlSfdNameText t;
    EXPECT_STREQ(MlSfdNameOf(names, 3, &t), "three");
    EXPECT_STREQ(MlSfdNameOf(names, 2, &t), "unknown(2)");
    // The lowest value is also the longest in print: 11 characters, which makes 20 for the whole
    // text plus its terminator.
    EXPECT_STREQ(MlSfdNameOf(names, INT32_MIN, &t), "unknown(-2147483648)");
}

}  // namespace
