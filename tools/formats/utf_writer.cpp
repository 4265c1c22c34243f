/*
 * Serialises tables into big-endian "@UTF" images and nests such images into a cue sheet. The Add
 * methods only collect columns, rows and cues; the two Build methods do the encoding and leave the
 * collected state unchanged. UtfWriter::Build encodes descriptors and then rows through one shared
 * step, which adds strings and blobs to side areas and leaves their offsets in place. The header
 * is filled in afterwards, because its offsets depend on the final sizes of those areas.
 */
#include "tools/formats/utf_writer.h"

#include <cstring>
#include <map>

namespace {

// Appends the low bytes of v, most significant first, and drops any higher bits: 0x1234 in 4 bytes
// becomes 00 00 12 34.
void PutBe(std::vector<uint8_t>& out, uint64_t v, uint32_t bytes) {
    for (uint32_t i = 0; i < bytes; ++i) out.push_back(uint8_t(v >> (8 * (bytes - 1 - i))));
}
void SetBe(uint8_t* p, uint64_t v, uint32_t bytes) {
    for (uint32_t i = 0; i < bytes; ++i) p[i] = uint8_t(v >> (8 * (bytes - 1 - i)));
}

// Zero-terminated strings back to back, each distinct text stored once, so equal names in
// different columns and rows share an offset.
class StringPool {
public:
    // Takes offset 0, which encode writes for null strings. With its terminator it fills 7 bytes,
    // so the next new string lands at offset 7.
    StringPool() { Add("<NULL>"); }
    uint32_t Add(const std::string& s) {
        auto it = m_offsets.find(s);
        if (it != m_offsets.end()) return it->second;
        const uint32_t at = uint32_t(m_bytes.size());
        m_bytes.insert(m_bytes.end(), s.begin(), s.end());
        m_bytes.push_back(0);
        m_offsets[s] = at;
        return at;
    }
    const std::vector<uint8_t>& Bytes() const { return m_bytes; }

private:
    std::vector<uint8_t> m_bytes;
    std::map<std::string, uint32_t> m_offsets;
};

}  // namespace

// An empty name leaves the name flag clear, so Build writes no name offset for the column.
void UtfWriter::AddColumn(const std::string& name, uint8_t type) {
    m_columns.push_back({uint8_t(type | UTF_COLUMN_PER_ROW | (name.empty() ? 0 : UTF_COLUMN_NAME)),
                         name, {}});
}

void UtfWriter::AddConstantColumn(const std::string& name, uint8_t type, UtfCell value) {
    m_columns.push_back({uint8_t(type | UTF_COLUMN_CONSTANT | (name.empty() ? 0 : UTF_COLUMN_NAME)),
                         name, std::move(value)});
}

// The flags are kept as given: a name without the name flag is not written, and the flag with an
// empty name writes offset 0.
void UtfWriter::AddRawColumn(uint8_t flags, const std::string& name, UtfCell constant) {
    m_columns.push_back({flags, name, std::move(constant)});
}

void UtfWriter::AddRow(std::vector<UtfCell> cells) { m_rows.push_back(std::move(cells)); }

std::vector<uint8_t> UtfWriter::Build() const {
    StringPool strings;
    std::vector<uint8_t> dataArea;
    const uint32_t nameOffset = strings.Add(m_name);
    auto encode = [&](std::vector<uint8_t>& out, uint8_t type, const UtfCell& cell) {
        const uint32_t size = UtfTypeSize(type);
        if (type == UTF_STRING) {
            PutBe(out, cell.isNull ? 0 : strings.Add(cell.text), 4);
        } else if (type == UTF_DATA) {
            // The offset counts from the start of the data area, so it must be taken before the
            // blob is appended. Blobs of 5 and 3 bytes give the pairs (0, 5) and (5, 3); an empty
            // blob gives (0, 0).
            PutBe(out, cell.data.empty() ? 0 : dataArea.size(), 4);
            PutBe(out, cell.data.size(), 4);
            dataArea.insert(dataArea.end(), cell.data.begin(), cell.data.end());
        } else if (size != 0) {
            PutBe(out, cell.integer, size);
        }
    };

    std::vector<uint8_t> columns;
    uint32_t rowWidth = 0;
    for (const Column& c : m_columns) {
        columns.push_back(c.flags);
        if (c.flags & UTF_COLUMN_NAME) PutBe(columns, c.name.empty() ? 0 : strings.Add(c.name), 4);
        if (c.flags & UTF_COLUMN_CONSTANT) encode(columns, c.flags & 0x0F, c.constant);
        // Must agree with what encode emits for the type, 4 bytes for a string and 8 for data, or
        // the stated row width would not match the rows.
        if (c.flags & UTF_COLUMN_PER_ROW) rowWidth += UtfTypeSize(c.flags & 0x0F);
    }
    std::vector<uint8_t> rows;
    for (const auto& row : m_rows) {
        size_t cell = 0;
        for (const Column& c : m_columns) {
            if (!(c.flags & UTF_COLUMN_PER_ROW)) continue;
            // Cells match per-row columns by position. A short row is filled with default cells
            // (zero, empty text, no data), and surplus cells are ignored.
            encode(rows, c.flags & 0x0F, cell < row.size() ? row[cell] : UtfCell{});
            ++cell;
        }
    }

    // Offsets count from the byte after the 8-byte prefix, so one named per-row column (5 bytes)
    // puts the rows at 29. All encoding must be finished here, since it grows the string and data
    // areas.
    const uint32_t rowsOffset = 24 + uint32_t(columns.size());
    const uint32_t stringsOffset = rowsOffset + uint32_t(rows.size());
    const uint32_t dataOffset = stringsOffset + uint32_t(strings.Bytes().size());
    const uint32_t tableSize = dataOffset + uint32_t(dataArea.size());

    std::vector<uint8_t> out(8 + 24, 0);
    std::memcpy(out.data(), "@UTF", 4);
    SetBe(out.data() + 4, tableSize, 4);
    uint8_t* h = out.data() + 8;
    // This field has 16 bits, so the column descriptors may take at most 65511 bytes.
    SetBe(h + 2, rowsOffset, 2);
    SetBe(h + 4, stringsOffset, 4);
    SetBe(h + 8, dataOffset, 4);
    SetBe(h + 12, nameOffset, 4);
    SetBe(h + 16, m_columns.size(), 2);
    SetBe(h + 18, rowWidth, 2);
    SetBe(h + 20, m_rows.size(), 4);
    out.insert(out.end(), columns.begin(), columns.end());
    out.insert(out.end(), rows.begin(), rows.end());
    out.insert(out.end(), strings.Bytes().begin(), strings.Bytes().end());
    out.insert(out.end(), dataArea.begin(), dataArea.end());
    return out;
}

// Cues refer to synths, and synths to elements, by name only; nothing here checks that the names
// exist.
void CueSheetBuilder::AddCue(uint32_t id, const std::string& name, const std::string& synth,
                             const std::string& extra) {
    m_cues.push_back({id, name, synth, extra});
}

void CueSheetBuilder::AddSynth(const std::string& name, const std::string& element) {
    m_synths.emplace_back(name, element);
}

void CueSheetBuilder::AddElement(const std::string& name, std::vector<uint8_t> adx) {
    m_elements.emplace_back(name, std::move(adx));
}

std::vector<uint8_t> CueSheetBuilder::Build() const {
    UtfWriter cues("CUE");
    cues.AddColumn("CueName", UTF_STRING);
    cues.AddColumn("CueId", UTF_U32);
    cues.AddColumn("SynthName", UTF_STRING);
    cues.AddColumn("UserData", UTF_STRING);
    // Cells follow the column order declared above. An empty extra becomes a null cell, not a
    // pooled empty string.
    for (const Cue& c : m_cues)
        cues.AddRow({UtfCell::Text(c.name), UtfCell::Int(c.id), UtfCell::Text(c.synth),
                     c.extra.empty() ? UtfCell::Null() : UtfCell::Text(c.extra)});
    UtfWriter synths("SYNTH");
    synths.AddColumn("SynthName", UTF_STRING);
    synths.AddColumn("ElementName", UTF_STRING);
    for (const auto& s : m_synths) synths.AddRow({UtfCell::Text(s.first), UtfCell::Text(s.second)});
    UtfWriter elements("SOUND_ELEMENT");
    elements.AddColumn("ElementName", UTF_STRING);
    elements.AddColumn("Waveform", UTF_DATA);
    for (const auto& e : m_elements) elements.AddRow({UtfCell::Text(e.first), UtfCell::Data(e.second)});

    UtfWriter top("Header");
    top.AddColumn("Name", UTF_STRING);
    top.AddColumn("Version", UTF_U8);
    top.AddColumn("Table", UTF_DATA);
    // Each sub-table is a complete image with its own string pool and offsets relative to itself,
    // so it can be embedded as a plain blob.
    top.AddRow({UtfCell::Text("CUE"), UtfCell::Int(1), UtfCell::Data(cues.Build())});
    top.AddRow({UtfCell::Text("SYNTH"), UtfCell::Int(1), UtfCell::Data(synths.Build())});
    top.AddRow({UtfCell::Text("SOUND_ELEMENT"), UtfCell::Int(1), UtfCell::Data(elements.Build())});
    return top.Build();
}
