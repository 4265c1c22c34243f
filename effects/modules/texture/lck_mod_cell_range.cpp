// 254: a range of grid cells of one texture, forward or backward.
#include "effects/modules/texture/lck_texture_modules.h"

#include "effects/base/maths/lck_number.h"
#include "effects/base/node/lck_node.h"
#include "framework/core/object.h"

LckModMTPE254::LckModMTPE254(LckEffectContext* effect, LckEmitterContext* emitter, LckRenderSlot* slot)
    : LckTextureModule(effect, emitter, slot, PlMakeTag("MTPE")), m_block(CheckedBlock<LckCellRangeBlock>()) {
    if (m_block == nullptr) return;
    const LckCellRangeBlock& b = *m_block;
    m_columns = b.columns < 2 ? 1 : b.columns;
    m_rows = b.rows == 0 ? m_columns : (b.rows < 2 ? 1 : b.rows);
    const int64_t cells = int64_t(m_columns) * m_rows;
    m_cells = cells > INT32_MAX ? INT32_MAX : int32_t(cells);
    const int64_t targets = GetTargetCount();
    if (b.resource < 0 || targets <= b.resource || b.first < 0 || b.first >= m_cells || b.last < 0 ||
        b.last >= m_cells) {
        Stop();
        return;
    }
    m_resource = Target(b.resource);
    if (m_resource == nullptr || LckModTextureCount(m_resource) <= b.texture || !(b.timePerCell >= 0.0001f)) {
        Stop();
        return;
    }
    // A direction other than 1 counts as forward.
    if (b.first == b.last) {
        m_mode = 4;
    } else if (b.direction == 1) {
        m_mode = b.first < b.last ? 2 : 3;
    } else {
        m_mode = b.first < b.last ? 0 : 1;
    }
    m_cell = b.startMode == 1 ? StartCell() : b.first;
}

// A random cell of the range as the module walks it; the one cell of a
// range whose ends are the same.
int32_t LckModMTPE254::StartCell() const {
    const int32_t first = m_block->first, last = m_block->last;
    int32_t cell = first;
    switch (m_mode) {
        case 0: return first + LckRandInt(last - first + 1);
        case 3: return last + LckRandInt(first - last + 1);
        case 1: cell = first + LckRandInt(last + m_cells - first + 1); break;
        case 2: cell = last + LckRandInt(first + m_cells - last + 1); break;
        default: return first;
    }
    return cell >= m_cells ? cell - m_cells : cell;
}

void LckModMTPE254::Show() {
    m_remaining = m_block->timePerCell + 0.0001f;
    if (LckNode* node = Node()) {
        node->SetResource(m_resource);
        node->SetTextureIndex(m_block->texture);
    }
    LckModCellRect(m_columns, m_rows, m_cell, m_rect);
    Enable();
}

bool LckModMTPE254::Step() {
    const int32_t first = m_block->first, last = m_block->last;
    int32_t cell = m_cell;
    bool wrapped = false;
    switch (m_mode) {
        case 0:
            ++cell;
            wrapped = cell > last || cell >= m_cells;
            break;
        case 1:
            if (++cell == m_cells) cell = 0;
            wrapped = cell == last + 1;
            break;
        case 2:
            if (--cell < 0) cell = m_cells - 1;
            wrapped = cell == last - 1;
            break;
        case 3:
            --cell;
            wrapped = cell < last;
            break;
        default: return false;
    }
    if (wrapped) {
        if (m_block->loop == 0) return false;
        cell = first;
    }
    m_cell = cell;
    return true;
}

void LckModMTPE254::OnBegin(LckMatrix*, float) {
    if (IsStopped()) return;
    Show();
    m_remaining -= float(GetLocalTime());
}

void LckModMTPE254::OnUpdate(LckMatrix*, float step) {
    if (Idle() || m_mode == 4) return;
    float x = step;
    float a = m_remaining;
    // A step so far above the cell time that subtracting it changes
    // nothing ends the catch-up instead of spinning.
    while (x >= a && (a <= 0.0f || x - a < x)) {
        if (!Step()) {
            Finish();
            return;
        }
        Show();
        x -= a;
        a = m_remaining;
    }
    m_remaining = a - x;
}

// Also once finished: the leaf resets a quad's rectangle every frame, and
// the last cell is to stay shown.
void LckModMTPE254::OnApply(LckMatrix*, float) {
    if (!IsStopped()) SetRect(m_rect);
}

void LckModMTPE254::OnAfterEnd(LckMatrix*, float) {
    if (Idle() || IsDataFlag2Set() != 0) return;
    m_rect[0] = m_rect[1] = 0.0f;
    m_rect[2] = m_rect[3] = 1.0f;
    m_cell = m_block->first;
}

LCK_MODULE_ENTRY_DEFINE(LckModMTPE254)
