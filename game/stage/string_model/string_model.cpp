// The text model task and its load task.
#include "game/stage/string_model/string_model.h"

#include "engine/data_bank/data_bank.h"
#include "engine/job_queue/data_bank_request.h"

// An index outside 0..3 still names the text bank, so the load task can wait on it normally; the
// display task sees object -1 and fetches nothing.
StringModelText StringModelTextOf(int32_t kind) {
    if (kind < 0 || kind > 3) return {CStringModel::kTextBank, -1};
    return {CStringModel::kTextBank, kind};
}

CStringModel::CStringModel(MlTask* parent, const CStringModelSetup& setup)
    : ApTask(parent), m_position(setup.position), m_scale(setup.scale), m_kind(setup.kind) {}

// The states are tested one after another instead of in a switch, so one call can pass through
// several. Once the loader reports finished, the same call goes from STATE_WAIT through
// STATE_SHOW, creates the display task and ends in STATE_RUNNING, after which further calls do
// nothing.
void CStringModel::Update() {
    if (m_state == STATE_LOAD) {
        // The text is both parent and owner of its load task, as it is of the display task below.
        m_load = new CTStringModelLoadTask(this, this);
        m_state = STATE_WAIT;
        if (m_load != nullptr && (m_load->GetStatusWord() & ML_TASK_STATUS_FINISHED) != 0) m_state = STATE_SHOW;
    }
    if (m_state == STATE_WAIT && m_load != nullptr && (m_load->GetStatusWord() & ML_TASK_STATUS_FINISHED) != 0)
        m_state = STATE_SHOW;
    if (m_state == STATE_SHOW) {
        m_display = new TStringModelDisp(this, this);
        m_state = STATE_RUNNING;
    }
}

CTStringModelLoadTask::CTStringModelLoadTask(MlTask* parent, CStringModel* owner)
    : ApTask(parent), m_owner(owner) {}

// Takes one step per call, so even with the bank already loaded it reports finished on the third
// call at the earliest.
void CTStringModelLoadTask::Main() {
    const int32_t bank = StringModelTextOf(m_owner != nullptr ? m_owner->GetKind() : -1).bank;
    switch (m_state) {
        case 0:
            m_state = 1;
            break;
        case 1:
            // Passed through once, so at most one load is requested; state 2 then polls until the
            // bank is ready.
            if (!DataBank_IsReady(bank)) {
                DataBank_RequestLoad("void CTStringModelLoadTask::Main()", bank);
                ++m_requests;
            }
            m_state = 2;
            break;
        case 2:
            if (DataBank_IsReady(bank)) {
                SetStatusWord(GetStatusWord() | ML_TASK_STATUS_FINISHED);
                m_state = 3;
            }
            break;
        default:
            break;
    }
}
