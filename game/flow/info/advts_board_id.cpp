/*
 * Prints the two board identifiers into text lines once and then draws those lines every frame.
 * Main first waits for the sprite bank, then SetUp builds the sprite objects and both strings, and
 * from then on Main only advances the animation. Draw does nothing before that point, or if the
 * bank never arrives. A single sprite player serves all characters, so DrawLine switches its
 * animation and moves it for each one.
 */
#include "game/flow/info/advts_board_id.h"

#include <cstdio>
#include <cstring>

#include "board/io/board.h"
#include "board/io/board_io.h"
#include "board/osinfo/am_osinfo.h"
#include "engine/data_bank/data_bank.h"
#include "engine/render_pass/render_pass_mgr.h"
#include "framework/app/screen_mode.h"
#include "game/flow/attract/advts_ctrl.h"
#include "graphics/sprite/data/hy_spr_scene.h"
#include "engine/helpers/spr_bank_items.h"
#include "graphics/sprite/player/spr_tex_list.h"

namespace {

constexpr int32_t kDigitBank = 90;
constexpr int32_t kDigitScene = 0;
constexpr int32_t kDigitTexList = 16;
constexpr int32_t kDigitTexture = 20;

}  // namespace

int32_t AdvtsDigitAnimation(char c) {
    // strchr also finds the terminating zero, which would give 37, an index past the last
    // animation. Otherwise 'A' gives 10, '-' gives 36 and a space gives -1.
    if (c == '\0') return -1;
    const char* at = std::strchr(ADVTS_DIGIT_ALPHABET, c);
    return at != nullptr ? int32_t(at - ADVTS_DIGIT_ALPHABET) : -1;
}

TAdvtsBoardId::TAdvtsBoardId(MlTask* parent) : ApTask(parent) {}

TAdvtsBoardId::~TAdvtsBoardId() {
    // The player goes first, since it was set up with the scene and the texture list deleted after
    // it.
    delete m_player;
    delete m_scene;
    delete m_texList;
}

void TAdvtsBoardId::SetUp() {
    m_texture = SprTextureFromBank(kDigitBank, kDigitTexture);
    m_texList = SprNewTexListFromBank(kDigitBank, kDigitTexList);
    if (m_texList != nullptr) m_texList->SetTexture(m_texture);
    m_scene = SprNewSceneFromBank(kDigitBank, kDigitScene);
    m_player = new CSprPlayer;
    // The player is only set up with both parts present; Main and Draw check its scene before
    // using it.
    if (m_texList != nullptr && m_scene != nullptr) {
        m_player->Setup(m_texList, m_scene, false, 1.0f, 0);
        m_player->SetAnimation(0);
        m_player->SetFrame(0.0f);
        m_player->Evaluate(true);
    }
    // An identifier that cannot be read prints empty.
    char mainId[17] = {};
    if (const BoardIoState* board = CBoard::GetState(1)) {
        // At most 16 characters are copied, so the 17th byte of mainId stays zero and ends the
        // string even when the source fills its field.
        std::memcpy(mainId, board->mainBoard.boardId, strnlen(board->mainBoard.boardId, 16));
    }
    char baseId[20] = {};
    // A nonzero result counts as failure, and whatever the call left in the buffer is dropped.
    if (amOsinfoGetBaseBoardVersion(baseId) != 0) baseId[0] = '\0';
    // Cuts the text to 16 characters and guarantees an end for the print below.
    baseId[16] = '\0';
    std::snprintf(m_mainLine, sizeof m_mainLine, "MAIN BD ID %s", mainId);
    std::snprintf(m_baseLine, sizeof m_baseLine, "BASE BD ID %s", baseId);
}

void TAdvtsBoardId::Main() {
    switch (m_state) {
        case 0:
            switch (DataBank_Await(kDigitBank, "[BoardId]", "the board identifiers are not shown")) {
                case DATA_BANK_AWAIT_READY:
                    m_state = 1;
                    break;
                case DATA_BANK_AWAIT_NEVER:
                    // State 3 has no case of its own, so the task idles there and Draw skips it.
                    m_state = 3;  // nothing to draw
                    break;
                default:
                    break;
            }
            return;
        case 1:
            SetUp();
            m_state = 2;
            return;
        case 2:
            if (m_player != nullptr && m_player->GetScene() != nullptr) {
                m_player->Advance(AdvtsFrameAdvance() * 0.8f);
                m_player->Evaluate(false);
            }
            return;
        default:
            return;
    }
}

void TAdvtsBoardId::DrawLine(const char* line, float x, float y, float pitch) {
    QvMatrix m = kQvMtxIdentity;
    for (int32_t i = 0; line[i] != '\0'; ++i) {
        const int32_t animation = AdvtsDigitAnimation(line[i]);
        // A character outside the alphabet draws nothing but still takes its place, because the
        // position comes from i. In "MAIN BD ID X" the X has index 11, so at x 370 and pitch 20 it
        // lands at 590.
        if (animation < 0) continue;
        m_player->SetAnimation(animation);
        // The new animation must be evaluated before Draw, as the player still holds the pose of
        // the previous character.
        m_player->Evaluate(true);
        m.m[12] = x + float(i) * pitch;
        m.m[13] = y;
        m_player->Draw(&m);
    }
}

void TAdvtsBoardId::Draw() {
    if (m_state != 2 || m_player == nullptr || m_player->GetScene() == nullptr) return;
    RenderPassMgr_SetCurrent(13);
    // Screen mode 1 uses half of every coordinate and of the pitch.
    if (ScreenModeGet() == 1) {
        DrawLine(m_mainLine, 185.0f, 285.0f, 10.0f);
        DrawLine(m_baseLine, 185.0f, 300.0f, 10.0f);
    } else {
        DrawLine(m_mainLine, 370.0f, 570.0f, 20.0f);
        DrawLine(m_baseLine, 370.0f, 600.0f, 20.0f);
    }
}
