// The debug print set up on buffers of its own (enabled, 12-pixel cells),
// and the queued characters read back from their quads: rows by pixel row,
// each character at its pixel column / 8, gaps filled with '.'.
#pragma once

#include <cmath>
#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "graphics/lib/debug/qv_debug_text.h"

class DebugTextRows {
public:
    DebugTextRows() : m_quads(1024 * QV_DEBUG_TEXT_QUAD_BYTES) {
        qvDebugPrintInit(m_quads.data(), m_text, m_quads.size(), sizeof m_text, 1024);
        qvDebugPrintEnable();
        qvDebugPrintSetCellWidth(12);
        qvDebugPrintSetCellHeight(12);
    }
    ~DebugTextRows() { qvDebugPrintClearState(); }
    DebugTextRows(const DebugTextRows&) = delete;
    DebugTextRows& operator=(const DebugTextRows&) = delete;

    std::map<int, std::string> Rows() const { return RowsBy(1, 8, '.'); }
    // Rows by pixel row / rowPixels, each character at pixel column /
    // columnPixels, gaps filled with `fill`.
    std::map<int, std::string> RowsBy(int rowPixels, int columnPixels, char fill) const {
        std::map<int, std::string> rows;
        const auto* v = reinterpret_cast<const QvDebugTextVertex*>(m_quads.data());
        for (int32_t i = 0; i < qvDebugTextQueued(); ++i) {
            const QvDebugTextVertex& corner = v[4 * i];
            const int c = int(std::lround(corner.t * 16)) * 16 + int(std::lround(corner.s * 16));
            std::string& row = rows[int(corner.y) / rowPixels];
            const size_t column = size_t(corner.x) / size_t(columnPixels);
            if (row.size() <= column) row.resize(column + 1, fill);
            row[column] = char(c);
        }
        return rows;
    }

private:
    std::vector<unsigned char> m_quads;
    char m_text[512] = {};
};
