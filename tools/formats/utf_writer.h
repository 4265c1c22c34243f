// "@UTF" table writer and a cue-sheet builder on it. Column flags follow the
// reader (platform/sound_formats/utf_table.h): a name, a constant, or a value per row.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/sound_formats/utf_table.h"

struct UtfCell {
    uint64_t integer = 0;  // integers and float/double bits
    std::string text;
    bool isNull = false;  // strings: offset 0
    std::vector<uint8_t> data;

    static UtfCell Int(uint64_t v) {
        UtfCell c;
        c.integer = v;
        return c;
    }
    static UtfCell Text(std::string s) {
        UtfCell c;
        c.text = std::move(s);
        return c;
    }
    static UtfCell Null() {
        UtfCell c;
        c.isNull = true;
        return c;
    }
    static UtfCell Data(std::vector<uint8_t> d) {
        UtfCell c;
        c.data = std::move(d);
        return c;
    }
};

class UtfWriter {
public:
    explicit UtfWriter(std::string tableName) : m_name(std::move(tableName)) {}

    // A column with a value in every row; an empty name writes none.
    void AddColumn(const std::string& name, uint8_t type);
    // A column holding one constant value.
    void AddConstantColumn(const std::string& name, uint8_t type, UtfCell value);
    // A column with raw flags (tests of unusual descriptors); the constant
    // is written when the flags ask for it.
    void AddRawColumn(uint8_t flags, const std::string& name, UtfCell constant = {});
    // One cell per per-row column, in column order.
    void AddRow(std::vector<UtfCell> cells);

    std::vector<uint8_t> Build() const;

private:
    struct Column {
        uint8_t flags;
        std::string name;
        UtfCell constant;
    };
    std::string m_name;
    std::vector<Column> m_columns;
    std::vector<std::vector<UtfCell>> m_rows;
};

// Cue sheet of our own layout: a top table of {name, value, sub-table} rows
// for "CUE", "SYNTH" and "SOUND_ELEMENT" (see platform/sound_formats/cue_sheet.h).
class CueSheetBuilder {
public:
    void AddCue(uint32_t id, const std::string& name, const std::string& synth,
                const std::string& extra = "");
    void AddSynth(const std::string& name, const std::string& element);
    void AddElement(const std::string& name, std::vector<uint8_t> adx);
    std::vector<uint8_t> Build() const;

private:
    struct Cue {
        uint32_t id;
        std::string name, synth, extra;
    };
    std::vector<Cue> m_cues;
    std::vector<std::pair<std::string, std::string>> m_synths;
    std::vector<std::pair<std::string, std::vector<uint8_t>>> m_elements;
};
