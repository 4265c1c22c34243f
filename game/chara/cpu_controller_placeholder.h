// Stands in for the computer player until it is built: it keeps its think
// selector, aims at the rival like the base controller and hands out no
// input.
#pragma once

#include "game/chara/controller/controller.h"
#include "game/chara/think/think_selector.h"
#include "game/chara/think/think_tables.h"

class CCpuController : public CController {
public:
    CCpuController(CZp* owner, const ThinkSelector& selector) : CController(owner), m_selector(selector) {}
    const ThinkSelector& GetThinkSelector() const { return m_selector; }
    // The think table of the game flow's own computer player n (0..11).
    static const ThinkTable* GetThinkTable(int32_t n) {
        return n >= 0 && n <= 11 ? ThinkTables::ListEntry(9 + n) : nullptr;
    }

private:
    ThinkSelector m_selector;
};
