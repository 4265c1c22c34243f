// "@UTF" tables (big-endian): a table header, column descriptors, fixed-width
// rows of per-row values, a string area and a data area. Every offset and
// size is checked against the bytes given before use.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

enum UtfType : uint8_t {
    UTF_U8 = 0,
    UTF_S8 = 1,
    UTF_U16 = 2,
    UTF_S16 = 3,
    UTF_U32 = 4,
    UTF_S32 = 5,
    UTF_U64 = 6,
    UTF_S64 = 7,
    UTF_FLOAT = 8,
    UTF_DOUBLE = 9,
    UTF_STRING = 10,
    UTF_DATA = 11,
};

enum : uint8_t {
    UTF_COLUMN_NAME = 0x10,
    UTF_COLUMN_CONSTANT = 0x20,
    UTF_COLUMN_PER_ROW = 0x40,
};

// Byte size of a value type (types above 11 have none).
uint32_t UtfTypeSize(uint8_t type);

struct UtfValue {
    uint8_t type = 0;
    uint64_t bits = 0;             // integers (sign-extended), float/double bits
    const char* text = nullptr;    // strings; null for offset 0
    const uint8_t* data = nullptr; // data fields
    uint32_t dataSize = 0;
};

struct UtfColumn {
    uint8_t flags = 0;
    const char* name = nullptr;  // null without a name
    uint32_t rowOffset = 0;      // per-row columns: offset inside a row
    UtfValue constant;           // columns without per-row values
};

class UtfTable {
public:
    // Reads a table from "@UTF" plus its size S; the bytes given must hold
    // S + 8. False with a message for anything that does not fit.
    bool Open(const uint8_t* data, size_t size);

    const char* Name() const { return m_name; }
    uint32_t RowCount() const { return m_rowCount; }
    uint32_t ColumnCount() const { return uint32_t(m_columns.size()); }
    const UtfColumn& Column(uint32_t index) const { return m_columns[index]; }
    // Index of the column with that name, or -1.
    int32_t FindColumn(const char* name) const;

    // The value of a column in a row (its constant, or 0, without per-row
    // values). False for a row or column out of range or a string or data
    // field outside its area.
    bool Get(uint32_t row, uint32_t column, UtfValue* value) const;
    // Shorthands: 0 / null when the value is missing or of another kind.
    uint64_t GetInteger(uint32_t row, uint32_t column) const;
    const char* GetString(uint32_t row, uint32_t column) const;
    bool GetData(uint32_t row, uint32_t column, const uint8_t** data, uint32_t* size) const;

    // Total bytes of the table with its chunk header (S + 8).
    size_t TotalSize() const { return size_t(m_size) + 8; }

private:
    // Decodes a value of the type at p (inside the table); false when a
    // string or data offset falls outside its area.
    bool Decode(uint8_t type, const uint8_t* p, UtfValue* value) const;
    const char* StringAt(uint32_t offset, bool* ok) const;

    const uint8_t* m_base = nullptr;
    uint32_t m_size = 0;
    uint32_t m_rowsOffset = 0;
    uint32_t m_stringsOffset = 0;
    uint32_t m_stringsEnd = 0;
    uint32_t m_dataOffset = 0;
    uint32_t m_rowWidth = 0;
    uint32_t m_rowCount = 0;
    const char* m_name = nullptr;
    std::vector<UtfColumn> m_columns;
};
