// The credit display's choice of messages: the general cycle, the title
// screen's lines and the continue screen's message.
#include <algorithm>

#include "game/chara/player_sync/player_sync.h"
#include "game/sprite/credit_disp/credit_disp.h"
#include "game/sprite/handle/spr_anim_player.h"

namespace {

constexpr int32_t kCreditVersusFlagByte = 1;
constexpr int32_t kCreditNumberPictures = 9;  // numbers 1 to 9 from the record's base

}  // namespace

void TCreditDisp::Show(int32_t slot) { m_slots[slot].shown = 1; }

// Restarts the pair only when the message slot changes; called on each pass with the same slot, it
// lets the animation run on. A number slot below 0 means there is none.
void TCreditDisp::FrameReset(int32_t slot, int32_t numberSlot) {
    if (slot != m_lastMessage) {
        for (int32_t s : {slot, numberSlot}) {
            if (s < 0 || m_slots[s].player == nullptr) continue;
            m_slots[s].player->SetFrame(0.0f);
        }
    }
    m_lastMessage = slot;
}

// With cost 3, no credit takes pair 1 and number 3, one credit takes pair 3 and number 2, and two
// credits take pair 2 and number 1.
bool TCreditDisp::Message(int32_t record, int32_t k, bool frameReset, const Count& n) {
    const SCreditMessage* r = CreditMessageRecord(record);
    if (n.c >= k) {
        if (n.event && !n.linked) return false;
        Show(r->covered);
        if (frameReset) FrameReset(r->covered, -1);
        return true;
    }
    const int32_t* pair = n.c == 0 ? r->pair[k == 1 ? 0 : 1] : r->pair[k - n.c == 1 ? 2 : 3];
    const int32_t needed = n.c == 0 ? k : k - n.c;
    // Only the record's own number pictures.
    const int32_t numberSlot = r->numberBase - 1 + std::clamp(needed, 1, kCreditNumberPictures);
    Show(pair[0]);
    Show(pair[1]);
    // DrawSlot puts this number in the place of the second slot. Base 54 with 3 needed gives slot
    // 56; 12 needed is held at 9, slot 62.
    m_slots[pair[1]].numberSlot = numberSlot;
    if (frameReset) FrameReset(pair[0], pair[1]);
    return true;
}

void TCreditDisp::GeneralMessages(const Count& n) {
    const bool covered =
        n.freePlay || (n.event ? n.c >= m_cost1 : n.c >= m_cost3 && n.c >= m_cost1);
    if (covered) {
        if (n.event && !n.linked) return;
        if (IsOddHalf()) {
            // Setting the frame on each pass keeps the picture from playing on, as Main advances
            // it afterwards.
            if (m_slots[CREDIT_SLOT_BLINK].player != nullptr)
                m_slots[CREDIT_SLOT_BLINK].player->SetFrame(CREDIT_BLINK_FRAME);
            Show(CREDIT_SLOT_BLINK);
            // Forgetting the last message makes the next one start at frame 0.
            m_lastMessage = -1;
        }
        return;
    }
    const int32_t messages = n.event ? 2 : 3;
    if (m_tick != 0) m_messageIndex = (m_messageIndex + 1) % messages;
    if (m_messageIndex == 0) {
        // Once either cost is met the insert message is passed over: 1 credit with costs 1 and 2
        // goes on to index 1.
        if (n.c < m_cost1 && (n.event || n.c < m_cost3)) {
            const int32_t slot =
                n.c == 0 && (n.q < 2 || n.p == 0) ? CREDIT_SLOT_INSERT : CREDIT_SLOT_INSERT_MORE;
            Show(slot);
            FrameReset(slot, -1);
            return;
        }
        m_messageIndex = 1;  // the next one always applies
    }
    if (m_messageIndex == 1) {
        Message(CREDIT_RECORD_A, m_cost1, true, n);
    } else {
        Message(CREDIT_RECORD_B, m_cost3, true, n);
    }
}

void TCreditDisp::TitleMessages(const Count& n) {
    if (!n.freePlay) {
        if (n.event) {
            if (n.c < m_cost1) Show(n.c > 0 || n.p > 0 ? CREDIT_SLOT_TITLE_SOME : CREDIT_SLOT_TITLE_NONE);
        } else if (n.c < m_cost1 && n.c < m_cost3) {
            Show(n.c > 0 || n.p >= 1 ? CREDIT_SLOT_TITLE_SOME : CREDIT_SLOT_TITLE_NONE);
        }
    }
    // Both messages can show at once here, so neither resets its frames: m_lastMessage holds one
    // slot, and two in turn would restart on each pass.
    Message(CREDIT_RECORD_C, m_cost1, false, n);
    if (!n.event) Message(CREDIT_RECORD_D, m_cost3, false, n);
}

void TCreditDisp::ContinueMessages(const Count& n) {
    if (!IsOddHalf()) return;
    const PlayerSyncBlock* block = PlayerSync::GetBlock();
    // Without a block the play counts as not versus, and record B is used with cost 4.
    const bool versus = block != nullptr && block->slot[0].status.byte[kCreditVersusFlagByte] == 1;
    if (versus) {
        Message(CREDIT_RECORD_A, m_cost2, true, n);
    } else {
        Message(CREDIT_RECORD_B, m_cost4, true, n);
    }
}
