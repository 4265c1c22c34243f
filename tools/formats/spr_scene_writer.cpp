/*
 * Serialises scene and texture list descriptions into packed bytes, each list preceded by its
 * 16-bit count. The content functions walk the description in file order and append through
 * SprBytes, and SprBlock then puts the tagged header in front. Nothing is padded or aligned, so
 * the order and width of each write call is the format itself. The key helpers prepare track
 * values as raw 32-bit patterns that the track writer passes on unchanged.
 */
#include "tools/formats/spr_scene_writer.h"

#include <cstring>

namespace {

// Appends to a vector it does not own, which must outlive it. Numbers are copied as they lie in
// memory, so the output is little-endian on a little-endian host.
class SprBytes {
public:
    explicit SprBytes(std::vector<uint8_t>* out) : m_out(out) {}
    void U8(uint8_t v) { m_out->push_back(v); }
    void U16(uint16_t v) { Raw(&v, 2); }
    void U32(uint32_t v) { Raw(&v, 4); }
    void F32(float v) { Raw(&v, 4); }
    void Colour(const SprColour& c) { Raw(c.data(), 4); }
    // Two marker bytes, a 16-bit length and the characters without a terminator: "art" takes 7
    // bytes. The text must be shorter than 65536 bytes to fit the length.
    void String(const std::string& s) {
        U8('S');
        U8('>');
        U16(uint16_t(s.size()));
        Raw(s.data(), s.size());
    }
    void Raw(const void* p, size_t n) {
        const uint8_t* b = static_cast<const uint8_t*>(p);
        m_out->insert(m_out->end(), b, b + n);
    }

private:
    std::vector<uint8_t>* m_out;
};

void SprWriteElement(SprBytes& w, const SprElementDesc& e) {
    w.U32(e.id);
    w.F32(e.x);
    w.F32(e.y);
    w.F32(e.scaleX);
    w.F32(e.scaleY);
    w.F32(e.rotation);
    w.F32(e.pivotX);
    w.F32(e.pivotY);
    w.U32(e.flags);
    for (uint32_t r : e.reserved) w.U32(r);
    w.U32(e.imageId);
    w.U32(e.reserved2);
    // Links are signed indexes; the cast keeps the bits, so -1 is written as 0xFFFFFFFF.
    w.U32(uint32_t(e.firstChild));
    w.U32(uint32_t(e.nextSibling));
    w.U32(e.reserved3);
}

void SprWriteImage(SprBytes& w, const SprImageDesc& i) {
    w.U8(uint8_t(i.kind));
    w.U8(i.shown);
    w.U32(uint32_t(i.width));
    w.U32(uint32_t(i.height));
    w.U32(uint32_t(i.textureIndex));
    w.U32(uint32_t(i.cellIndex));
    w.U32(i.supersededDrawMode);
    w.U32(i.id);
    w.Colour(i.colour);
    for (const SprColour& c : i.corners) w.Colour(c);
    w.U32(i.drawMode);
    w.String(i.name);
    w.String(i.secondName);
    w.U16(uint16_t(i.cellRefs.size()));
    for (const auto& r : i.cellRefs) {
        w.U16(r.first);
        w.U16(r.second);
    }
}

// A key takes 17 bytes after the 3-byte track head, so a track of two keys is 37 bytes and one
// without keys is 3.
void SprWriteTrack(SprBytes& w, const SprTrackDesc& t) {
    w.U8(t.loop);
    w.U16(uint16_t(t.keys.size()));
    for (const SprKeyDesc& k : t.keys) {
        w.U8(uint8_t(k.kind));
        w.U32(k.value);
        w.U32(uint32_t(k.frame));
        w.F32(k.slopeOut);
        w.F32(k.slopeIn);
    }
}

// Runs one record writer on a fresh vector, so a single record's bytes match those it has inside a
// scene.
template <typename Desc>
std::vector<uint8_t> SprBytesOf(void (*write)(SprBytes&, const Desc&), const Desc& desc) {
    std::vector<uint8_t> out;
    SprBytes w(&out);
    write(w, desc);
    return out;
}

}  // namespace

SprKeyDesc SprFloatKey(int32_t frame, float value, int8_t kind, float slopeOut, float slopeIn) {
    SprKeyDesc k;
    k.kind = kind;
    // The value field is a 32-bit pattern shared by float, integer and colour keys. Copying the
    // bits keeps 1.0f as 0x3F800000, where a conversion would store 1.
    std::memcpy(&k.value, &value, 4);
    k.frame = frame;
    k.slopeOut = slopeOut;
    k.slopeIn = slopeIn;
    return k;
}

SprKeyDesc SprIntKey(int32_t frame, int32_t value, int8_t kind) {
    SprKeyDesc k;
    k.kind = kind;
    k.value = uint32_t(value);
    k.frame = frame;
    return k;
}

SprKeyDesc SprColourKey(int32_t frame, SprColour value, int8_t kind) {
    SprKeyDesc k;
    k.kind = kind;
    // Keeps the four colour bytes in their array order, which the track writer's raw copy
    // preserves.
    std::memcpy(&k.value, value.data(), 4);
    k.frame = frame;
    return k;
}

std::vector<uint8_t> SprElementBytes(const SprElementDesc& element) { return SprBytesOf(SprWriteElement, element); }

std::vector<uint8_t> SprImageBytes(const SprImageDesc& image) { return SprBytesOf(SprWriteImage, image); }

std::vector<uint8_t> SprTrackBytes(const SprTrackDesc& track) { return SprBytesOf(SprWriteTrack, track); }

std::vector<uint8_t> SprSceneContent(const SprSceneDesc& scene) {
    std::vector<uint8_t> out;
    SprBytes w(&out);
    w.U16(uint16_t(scene.parts.size()));
    for (const SprPartDesc& p : scene.parts) {
        w.U16(uint16_t(p.elements.size()));
        for (const SprElementDesc& e : p.elements) SprWriteElement(w, e);
        w.U16(uint16_t(p.images.size()));
        for (const SprImageDesc& i : p.images) SprWriteImage(w, i);
    }
    w.U16(uint16_t(scene.animations.size()));
    for (const SprAnimationDesc& a : scene.animations) {
        // The element count stands before the frame count, unlike the order one might expect from
        // the description.
        w.U16(uint16_t(a.elements.size()));
        w.U32(a.frameCount);
        for (const SprElementAnimDesc& e : a.elements) {
            w.U32(e.elementId);
            // Tracks carry no number of their own, so every one is written in array order, even
            // without keys; leaving one out would shift those after it.
            for (const SprTrackDesc& t : e.tracks) SprWriteTrack(w, t);
        }
    }
    return out;
}

std::vector<uint8_t> SprTexListContent(const std::vector<SprTextureDesc>& textures) {
    std::vector<uint8_t> out;
    SprBytes w(&out);
    w.U16(uint16_t(textures.size()));
    for (const SprTextureDesc& t : textures) {
        w.U16(uint16_t(t.cells.size()));
        w.U32(t.id);
        w.String(t.name);
        for (const SprCellDesc& c : t.cells) {
            w.U32(c.id);
            for (float f : c.rect) w.F32(f);
        }
    }
    return out;
}

// The declared size is written as given and does not trim or pad the content, so the two may
// differ.
std::vector<uint8_t> SprBlock(const char tag[4], const std::vector<uint8_t>& content, uint32_t word,
                              int32_t declaredSize) {
    std::vector<uint8_t> out;
    SprBytes w(&out);
    w.Raw("DBLK", 4);
    w.Raw(tag, 4);
    w.U32(word);
    w.U32(uint32_t(declaredSize));
    w.Raw(content.data(), content.size());
    return out;
}

std::vector<uint8_t> SprBlock(const char tag[4], const std::vector<uint8_t>& content, uint32_t word) {
    // The size covers the content alone, not the 16 header bytes before it.
    return SprBlock(tag, content, word, int32_t(content.size()));
}

std::vector<uint8_t> SprWriteScene(const SprSceneDesc& scene) { return SprBlock("SCNE", SprSceneContent(scene)); }

std::vector<uint8_t> SprWriteTexList(const std::vector<SprTextureDesc>& textures) {
    return SprBlock("TEXC", SprTexListContent(textures));
}
