// The notice machine: a speech text once for each gimmick a character first
// takes up position at (side 0 only), and while the zoom of its slot is on
// it (other sides only).
#include "game/fighter/parts/zp_serif.h"
#include "game/fighter/zp/zp.h"
#include "game/fighter/zp/zp_frame_step.h"
#include "game/gimmick/mgr/gimmick_mgr.h"
#include "game/gimmick/base/gim_base.h"
#include "game/stage/zoom/zoom_ctrl.h"

const CZp::Rec& CZp::NoticeRec(int32_t state) {
    // Told apart by their handlers.
    static const Rec kRecs[3] = {
        {"CZp::NoteNone", 1, nullptr, &CZp::NoteNoneInit, &CZp::NoteNoneExec, nullptr, 1, 0},
        {"CZp::NoteGimmick", 1, nullptr, &CZp::NoteGimmickInit, &CZp::NoteGimmickExec,
         &CZp::NoteTextExit, 1, 0},
        {"CZp::NoteFreeze", 1, nullptr, &CZp::NoteFreezeInit, &CZp::NoteFreezeExec,
         &CZp::NoteTextExit, 1, 0},
    };
    // A state outside the table falls back to the idle record.
    return kRecs[state >= kNoteNone && state <= kNoteFreeze ? state : kNoteNone];
}

void CZp::InitNotice() {
    // One mark for each id from 0 up to and including the area's count, all cleared. A count of 4
    // gives five marks.
    m_gimmickMarks.assign(static_cast<size_t>(GimMgrGetAreaCount(m_param.areaNo)) + 1, 0);
    m_noticeTimer = 0.0f;
    SwitchNotice(NoticeRec(kNoteNone));
}

void CZp::NoticeStep() { m_notice.Step(); }

void CZp::NoticeNone() { SwitchNotice(NoticeRec(kNoteNone)); }

void CZp::SwitchNotice(const Rec& state) { m_notice.Switch(state); }

bool CZp::IsNoticingGimmick() const { return m_notice.IsCurrent(NoticeRec(kNoteGimmick)); }

// An id outside the marks counts as noticed. That keeps NoteNoneExec from starting a text for it
// and NoteGimmickInit from writing outside the array.
bool CZp::IsGimmickNoticed(int32_t id) const {
    if (id < 0 || static_cast<size_t>(id) >= m_gimmickMarks.size()) return true;
    return m_gimmickMarks[static_cast<size_t>(id)] != 0;
}

// Overwrites the pointer without ending an earlier text, so NoteTextExit has to run before it.
void CZp::CreateNoticeText() { m_noticeText = CZpSerif::Create(this, IsHeadLeftOfBase() ? 1 : 0); }

// Clearing the pointer makes a second call harmless, which happens when a text state exits into
// NoteNone.
void CZp::NoteTextExit() {
    if (m_noticeText != nullptr) m_noticeText->Kill();
    m_noticeText = nullptr;
}

void CZp::NoteNoneInit() { NoteTextExit(); }

void CZp::NoteNoneExec() {
    const CGimBase* base = GetBaseGimmick();
    // A new weak cover gimmick goes before the zoom when both apply in the same frame.
    if (base != nullptr && !IsGimmickNoticed(base->GetHideSeq()) && base->IsWeakCover() &&
        (GetAttributes() & ZpAction::kAttrBaseStance)) {
        SwitchNotice(NoticeRec(kNoteGimmick));
    } else if (IsPlayerZoomActive(m_param.charaSlot)) {
        SwitchNotice(NoticeRec(kNoteFreeze));
    }
}

void CZp::NoteGimmickInit() {
    m_noticeTimer = 0.0f;
    if (const CGimBase* base = GetBaseGimmick();
        base != nullptr && !IsGimmickNoticed(base->GetHideSeq())) {
        // The mark is set on entry and for any side, so the gimmick is used up even if the text is
        // cut short or the side shows none.
        m_gimmickMarks[static_cast<size_t>(base->GetHideSeq())] = 1;
    }
    if (m_param.side == 0) CreateNoticeText();
}

// Ends when the time is over or the character leaves the base stance. Without a record the length
// is 0, so it ends once the timer has moved.
void CZp::NoteGimmickExec() {
    m_noticeTimer += ZpFrameAdvance();
    const CsdRecord* csd = GetCsdRecord();
    const float length = csd != nullptr ? csd->noticeLength : 0.0f;
    if (m_noticeTimer <= length && (GetAttributes() & ZpAction::kAttrBaseStance)) return;
    // A request of higher priority that is already waiting is not replaced.
    if (m_notice.GetRequested().priority > 1) return;
    m_notice.Request(NoticeRec(kNoteNone));
}

void CZp::NoteFreezeInit() {
    m_noticeTimer = 0.0f;
    if (m_param.side != 0) CreateNoticeText();
}

// Ends with the time or the zoom. If the zoom outlasts the text, NoteNoneExec can enter this state
// again and make a new one.
void CZp::NoteFreezeExec() {
    m_noticeTimer += ZpFrameAdvance();
    const CsdRecord* csd = GetCsdRecord();
    const float length = csd != nullptr ? csd->noticeLength : 0.0f;
    if (m_noticeTimer <= length && IsPlayerZoomActive(m_param.charaSlot)) return;
    SwitchNotice(NoticeRec(kNoteNone));
}
