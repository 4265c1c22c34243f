/*
 * Validates a table's header and column descriptors once, then decodes cells on demand straight
 * from the caller's bytes. Open stores the area offsets first because StringAt and Decode check
 * against them, and sets the row count last. Constant columns are decoded during Open, while
 * per-row columns keep only a byte offset that Get turns into an address for Decode. Names,
 * strings and data fields are pointers into the given buffer, so it must outlive the table and the
 * values read from it.
 */
#include "platform/sound_formats/utf_table.h"

#include <cstring>

#include "framework/core/debug.h"
#include "platform/sound_formats/be_bytes.h"

namespace {

bool RefuseTable(const char* why) {
    PlErrorPrintf("[UTF] %s", why);
    return false;
}

}  // namespace

uint32_t UtfTypeSize(uint8_t type) {
    // Types 12 to 15 fit the descriptor's four type bits but get size 0, so such a column takes no
    // bytes and Decode leaves its bits zero.
    static const uint8_t kSizes[12] = {1, 1, 2, 2, 4, 4, 8, 8, 4, 8, 4, 8};
    return type < 12 ? kSizes[type] : 0;
}

const char* UtfTable::StringAt(uint32_t offset, bool* ok) const {
    *ok = true;
    if (offset == 0) return nullptr;
    // Summed in 64 bits so that a large offset cannot wrap back into the table.
    const uint64_t at = uint64_t(m_stringsOffset) + offset;
    if (at >= m_stringsEnd) {
        *ok = false;
        return nullptr;
    }
    // The terminator must lie before m_stringsEnd; without this check a later strcmp could run on
    // past the string area.
    const void* end = std::memchr(m_base + at, 0, m_stringsEnd - at);
    if (end == nullptr) {
        *ok = false;
        return nullptr;
    }
    return reinterpret_cast<const char*>(m_base + at);
}

bool UtfTable::Decode(uint8_t type, const uint8_t* p, UtfValue* value) const {
    *value = UtfValue{};
    value->type = type;
    switch (type) {
        case UTF_U8: value->bits = p[0]; break;
        // Sign extension keeps negatives intact in the 64-bit field: byte 0xFE becomes
        // 0xFFFFFFFFFFFFFFFE, which casts back to -2.
        case UTF_S8: value->bits = uint64_t(int64_t(int8_t(p[0]))); break;
        case UTF_U16: value->bits = LoadBe16(p); break;
        case UTF_S16: value->bits = uint64_t(int64_t(int16_t(LoadBe16(p)))); break;
        case UTF_U32:
        case UTF_FLOAT: value->bits = LoadBe32(p); break;
        case UTF_S32: value->bits = uint64_t(int64_t(int32_t(LoadBe32(p)))); break;
        case UTF_U64:
        case UTF_S64:
        case UTF_DOUBLE: value->bits = LoadBe64(p); break;
        case UTF_STRING: {
            bool ok = true;
            value->text = StringAt(LoadBe32(p), &ok);
            return ok;
        }
        case UTF_DATA: {
            const uint32_t offset = LoadBe32(p);
            const uint32_t size = LoadBe32(p + 4);
            const uint64_t at = uint64_t(m_dataOffset) + offset;
            // An empty field still needs an offset within the table, though its pointer becomes
            // null.
            if (at + size > m_size) return false;
            value->data = size != 0 ? m_base + at : nullptr;
            value->dataSize = size;
            return true;
        }
        default: break;
    }
    return true;
}

bool UtfTable::Open(const uint8_t* data, size_t size) {
    // Old contents go first, so a refused table leaves no columns or rows from an earlier Open.
    m_columns.clear();
    m_base = nullptr;
    m_rowCount = 0;
    m_name = nullptr;
    if (data == nullptr || size < 8 || std::memcmp(data, "@UTF", 4) != 0)
        return RefuseTable("not an @UTF table");
    const uint32_t tableSize = LoadBe32(data + 4);
    // The stored size leaves out the 8 bytes of magic and size, and the offsets below count from
    // after them: a tableSize of 100 needs 108 bytes.
    if (uint64_t(tableSize) + 8 > size) return RefuseTable("table larger than its data");
    if (tableSize < 24) return RefuseTable("table header cut short");
    m_base = data + 8;
    m_size = tableSize;
    const uint8_t* h = m_base;
    m_rowsOffset = LoadBe16(h + 2);
    m_stringsOffset = LoadBe32(h + 4);
    m_dataOffset = LoadBe32(h + 8);
    const uint32_t nameOffset = LoadBe32(h + 12);
    const uint32_t columnCount = LoadBe16(h + 16);
    m_rowWidth = LoadBe16(h + 18);
    const uint32_t rowCount = LoadBe32(h + 20);
    if (m_rowsOffset > m_size || m_stringsOffset > m_size || m_dataOffset > m_size) {
        m_base = nullptr;
        return RefuseTable("table offset outside the table");
    }
    // Rows without per-row bytes still count: more rows than the table has
    // bytes cannot be real.
    if (uint64_t(m_rowsOffset) + uint64_t(m_rowWidth) * rowCount > m_size || rowCount > m_size) {
        m_base = nullptr;
        return RefuseTable("rows outside the table");
    }
    // Strings run up to the data area when it follows them, else to the end.
    m_stringsEnd = m_dataOffset > m_stringsOffset ? m_dataOffset : m_size;

    bool ok = true;
    m_name = StringAt(nameOffset, &ok);
    if (!ok) {
        m_base = nullptr;
        return RefuseTable("table name outside the strings");
    }
    uint32_t at = 24;
    uint32_t rowOffset = 0;
    for (uint32_t i = 0; i < columnCount; ++i) {
        UtfColumn column;
        // Breaking on a cut-short descriptor leaves ok set; the column count check after the loop
        // catches it.
        if (at + 1 > m_size) break;
        column.flags = h[at++];
        const uint8_t type = column.flags & 0x0F;
        if (column.flags & UTF_COLUMN_NAME) {
            if (at + 4 > m_size) break;
            column.name = StringAt(LoadBe32(h + at), &ok);
            if (!ok) break;
            at += 4;
        }
        const uint32_t typeSize = UtfTypeSize(type);
        column.constant.type = type;
        if (column.flags & UTF_COLUMN_CONSTANT) {
            if (at + typeSize > m_size || !Decode(type, h + at, &column.constant)) {
                ok = false;
                break;
            }
            at += typeSize;
        }
        if (column.flags & UTF_COLUMN_PER_ROW) {
            column.rowOffset = rowOffset;
            // Per-row values are packed without padding: U8, U32 and U16 columns get offsets 0, 1
            // and 5 and need a row width of at least 7.
            rowOffset += typeSize;
            if (rowOffset > m_rowWidth) {
                ok = false;
                break;
            }
        }
        m_columns.push_back(column);
    }
    if (!ok || m_columns.size() != columnCount) {
        m_columns.clear();
        m_base = nullptr;
        m_name = nullptr;
        return RefuseTable("column descriptors outside the table");
    }
    m_rowCount = rowCount;
    return true;
}

int32_t UtfTable::FindColumn(const char* name) const {
    for (size_t i = 0; i < m_columns.size(); ++i) {
        if (m_columns[i].name != nullptr && std::strcmp(m_columns[i].name, name) == 0)
            return int32_t(i);
    }
    return -1;
}

bool UtfTable::Get(uint32_t row, uint32_t column, UtfValue* value) const {
    *value = UtfValue{};
    if (m_base == nullptr || row >= m_rowCount || column >= m_columns.size()) return false;
    const UtfColumn& c = m_columns[column];
    if (!(c.flags & UTF_COLUMN_PER_ROW)) {
        *value = c.constant;
        return true;
    }
    // Open has checked the extent of all rows and each column's place in a row, so the address is
    // not checked again. With rows at 64, width 7, row 2 and column offset 5 it is 64 + 14 + 5 =
    // 83.
    const uint8_t* p = m_base + m_rowsOffset + size_t(row) * m_rowWidth + c.rowOffset;
    return Decode(c.flags & 0x0F, p, value);
}

uint64_t UtfTable::GetInteger(uint32_t row, uint32_t column) const {
    UtfValue v;
    if (!Get(row, column, &v) || v.type >= UTF_FLOAT) return 0;
    return v.bits;
}

const char* UtfTable::GetString(uint32_t row, uint32_t column) const {
    UtfValue v;
    if (!Get(row, column, &v) || v.type != UTF_STRING) return nullptr;
    return v.text;
}

bool UtfTable::GetData(uint32_t row, uint32_t column, const uint8_t** data, uint32_t* size) const {
    UtfValue v;
    *data = nullptr;
    *size = 0;
    if (!Get(row, column, &v) || v.type != UTF_DATA) return false;
    *data = v.data;
    *size = v.dataSize;
    return true;
}
