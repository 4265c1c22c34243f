// The on-screen status displays of a player's control and output parts,
// drawn as debug text one line per row from (x, y).
#include "graphics/lib/debug/qv_debug_text.h"
#include "graphics/objects/system/hy_debug_print.h"
#include "sound/movie/control/ml_sfd_control.h"
#include "sound/movie/control/ml_sfd_mw_calls.h"
#include "sound/movie/debug/ml_sfd_code_names.h"
#include "sound/movie/debug/ml_sfd_debug_calls.h"
#include "sound/movie/player/ml_sfd_draw.h"

namespace {

// Codes missing from these tables still get a line, as "unknown(<value>)".
const MlSfdCodeName kShowStatuses[] = {{0, "STOP"}, {1, "PREP"}, {2, "PLAYING"}, {3, "PLAYEND"}, {4, "ERROR"}};
const MlSfdCodeName kShowSyncModes[] = {{0, "NONE"}, {1, "V-SYNC"}, {2, "AUDIO"}};
const MlSfdCodeName kShowFrameSyncs[] = {{0, "TIME"}, {1, "NONE"}};
const MlSfdCodeName kShowCompoModes[] = {{0, "AUTO"},        {17, "OPAQ"},        {33, "ALPHA FULL"},
                                         {49, "ALPHA LUMI"}, {65, "ALPHA 3VAL"}, {257, "Z"}};
const MlSfdCodeName kShowLumiKeys[] = {{0, "BLACK"}, {1, "WHITE"}};
const MlSfdCodeName kShowBufferFormats[] = {
    {0, "DEFAULT"}, {1, "MB YCC"}, {2, "MB ARGB"}, {3, "PL YCC"}};
// The leading spaces grow with the value, so I, P, B and D each appear in their own column and a
// change of picture type shows as a sideways step.
const MlSfdCodeName kShowPictureTypes[] = {{1, "I"}, {2, " P"}, {3, "  B"}, {4, "   D"}};
const MlSfdCodeName kShowFrameTypes[] = {{0, "UNKNOWN"}, {1, "PROGRESSIVE"}, {2, "INTERLACE"}};

// These repeat values from kShowStatuses and kShowCompoModes, and choose which extra lines
// DrawStatus adds; keep them in step with the tables.
constexpr int32_t kStatusPlaying = 2;
constexpr int32_t kStatusPlayEnd = 3;
constexpr int32_t kCompoLumi = 49;
constexpr int32_t kCompo3Val = 65;

// The debug-text state for one display: colour and cell size pushed and set,
// popped at the end; lines at (x, y + k x L).
class StatusLines {
public:
    // Colour and cell size are set even if the push fails; m_pushed remembers whether there is a
    // state to restore.
    StatusLines(int32_t x, int32_t y, int32_t lineHeight, uint32_t colour) : m_x(x), m_y(y), m_l(lineHeight) {
        m_pushed = HyDebugPrintPush() == 1;
        HyDebugPrintSetColor(colour);
        HyDebugPrintSetCellSize(lineHeight);
    }
    ~StatusLines() {
        // Popping without a successful push would take away a state that someone else had pushed.
        if (m_pushed) HyDebugPrintPop();
    }
    // A copy would pop the same pushed state a second time.
    StatusLines(const StatusLines&) = delete;
    StatusLines& operator=(const StatusLines&) = delete;

    template <typename... Args>
    void Line(int32_t k, const char* format, Args... args) const {
        // Row k lies k line heights below the start: with y = 100 and a line height of 16, row 3
        // is drawn at 148.
        qvDebugPrintAt(m_x, m_y + k * m_l, format, args...);
    }

private:
    int32_t m_x, m_y, m_l;
    bool m_pushed = false;
};

}  // namespace

// Draws the decoder's live state, asking it afresh through both call tables on each draw. Rows 0
// to 10 are fixed; what follows depends on the play status and the composition mode.
void MlSfdControl::DrawStatus(int32_t x, int32_t y, int32_t lineHeight, uint32_t colour) const {
    // Leaves before StatusLines is built, so without a handle the debug-text state is not touched.
    if (m_handle == nullptr) return;
    const MlSfdMwCalls& mw = MlSfdMw();
    const MlSfdMwDebugCalls& dbg = MlSfdMwDebug();
    StatusLines out(x, y, lineHeight, colour);
    MlSfdNameText t;
    // Read once, so the printed name and the later choice of rows rest on the same status.
    const int32_t status = mw.getStat(m_handle);
    out.Line(0, "STAT      %s", MlSfdNameOf(kShowStatuses, status, &t));
    out.Line(1, "VOLUME    %d", mw.getOutVol(m_handle));
    out.Line(2, "PAN  L    %d", dbg.getOutPan(m_handle, 0));
    out.Line(3, "PAN  R    %d", dbg.getOutPan(m_handle, 1));
    out.Line(4, "SYNC MODE %s", MlSfdNameOf(kShowSyncModes, dbg.getSyncMode(m_handle), &t));
    out.Line(5, "FRM SYNC  %s", MlSfdNameOf(kShowFrameSyncs, dbg.getFrmSync(m_handle), &t));
    out.Line(6, "PAUSE     %s", mw.isPause(m_handle) != 0 ? "Yes" : "No");
    out.Line(7, "POOL      %d", dbg.getNumDecPool(m_handle));
    out.Line(8, "DROP FRM  %d", dbg.getNumDropFrm(m_handle));
    out.Line(9, "DEC  SKIP %d", dbg.getNumSkipDec(m_handle));
    out.Line(10, "DISP SKIP %d", dbg.getNumSkipDisp(m_handle));
    // k is the row of the composition line. It is 11 when the channel and frame totals are left
    // out and 14 when they fill rows 11 to 13, so no gap appears.
    int32_t k = 11;
    if (status == kStatusPlaying || status == kStatusPlayEnd) {
        out.Line(11, "AUDIO CH  %d", mw.getNumAudioCh(m_handle));
        out.Line(12, "VIDEO CH  %d", mw.getNumVideoCh(m_handle));
        out.Line(13, "TOTAL FRM %d", dbg.getTotalFrmNum(m_handle));
        k = 14;
    }
    const int32_t compo = dbg.fxGetCompoMode(m_handle);
    out.Line(k, "COMPO     %s", MlSfdNameOf(kShowCompoModes, compo, &t));
    // Two modes have three parameters of their own, drawn on the rows after the composition line:
    // while playing in luminance mode that is rows 15 to 17.
    if (compo == kCompoLumi) {
        // Zeroed first because the query returns its values through these pointers.
        int32_t in = 0, outLevel = 0, key = 0;
        dbg.fxGetLumiPrm(m_handle, &in, &outLevel, &key);
        out.Line(k + 1, "LUMI IN   %d", in);
        out.Line(k + 2, "LUMI OUT  %d", outLevel);
        out.Line(k + 3, "LUMI KEY  %s", MlSfdNameOf(kShowLumiKeys, key, &t));
    } else if (compo == kCompo3Val) {
        int32_t zero = 0, half = 0, full = 0;
        dbg.fxGet3ValPrm(m_handle, &zero, &half, &full);
        out.Line(k + 1, "3VAL ZERO %d", zero);
        out.Line(k + 2, "3VAL HALF %d", half);
        out.Line(k + 3, "3VAL FULL %d", full);
    }
}

// Draws the control's stored m_frame and asks the decoder nothing, so it works without a handle.
// Start zeroes m_frame, so until a frame is stored there the rows show zeros and null addresses.
void MlSfdControl::DrawFrameInfo(int32_t x, int32_t y, int32_t lineHeight, uint32_t colour) const {
    const MlSfdFrameInfo& f = m_frame;
    StatusLines out(x, y, lineHeight, colour);
    MlSfdNameText t;
    out.Line(0, "BUFADR        %p", static_cast<const void*>(f.buffer));
    out.Line(1, "BUFFMT        %s", MlSfdNameOf(kShowBufferFormats, f.bufferFormat, &t));
    out.Line(2, "WIDTH         %d", f.width);
    out.Line(3, "HEIGHT        %d", f.height);
    out.Line(4, "X MB          %d", f.mbWidth);
    out.Line(5, "Y MB          %d", f.mbHeight);
    out.Line(6, "PTYPE         %s", MlSfdNameOf(kShowPictureTypes, f.pictureType, &t));
    // Thousandths of a frame per second, shown to two places: 29970 gives 29.97.
    out.Line(7, "FPS           %.2f", double(f.frameRate1000) / 1000.0);
    // Converted to match %d; the same is done for the frame number within the file.
    out.Line(8, "FRM NO        %d", int32_t(f.frameNumber));
    out.Line(9, "TIME          %d", f.time);
    out.Line(10, "TIME UNIT     %d", f.timeUnit);
    out.Line(11, "CONCAT CNT    %d", f.concatCount);
    out.Line(12, "FNO PER FILE  %d", int32_t(f.frameInFile));
    out.Line(13, "TIME PER FILE %d", f.timeInFile);
    out.Line(14, "ERR CNT       %d", f.errorCount);
    out.Line(15, "ERR RCV CNT   %d", f.errorRecoveryCount);
    out.Line(16, "USER DAT      %p", f.userData);
    out.Line(17, "USER DAT SISE %d", f.userDataSize);
    out.Line(18, "FRM TYPE      %s", MlSfdNameOf(kShowFrameTypes, f.frameType, &t));
}

// Shows the draw part's own members only, so it needs neither a handle nor the middleware tables.
void MlSfdDraw::DrawStatus(int32_t x, int32_t y, int32_t lineHeight, uint32_t colour) const {
    StatusLines out(x, y, lineHeight, colour);
    out.Line(0, "W/H  %.3f/%.3f", double(m_width), double(m_height));
    out.Line(1, "POS  %.3f/%.3f", double(m_position[0]), double(m_position[1]));
    out.Line(2, "Z    %.3f", double(m_position[2]));
    // Top left and top right, then bottom left and bottom right.
    out.Line(3, "COL  0x%08X/0x%08X", m_colours[0], m_colours[2]);
    // The colours are stored column by column: 0 and 1 are the left side from top to bottom, 2 and
    // 3 the right. Each printed row therefore pairs an index with the one two higher.
    out.Line(4, "     0x%08X/0x%08X", m_colours[1], m_colours[3]);
    // Row 5 is left empty to set the colours apart from the drawing settings.
    out.Line(6, "FILTER     %d", m_filter);
    out.Line(7, "SORT GRP   %d", m_sortGroup);
    out.Line(8, "BLEND MODE %d", m_blendMode);
}
