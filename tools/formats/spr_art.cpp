/*
 * Draws a small glyph texture in code and builds the texture list, scenes and banks that show it.
 * A caller describes a screen as pieces; SprArtScene turns them into elements and images, the
 * scene writer turns those into bytes, and SprArtAdd or SprArtBank puts the bytes at fixed item
 * numbers. The texture, the texture list and the scenes' cell indexes all depend on the one
 * character order in ArtCharacters, with the block as cell 0, so a change to that order or to the
 * cell layout must hold for all three.
 */
#include "tools/formats/spr_art.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "tools/formats/bank_writer.h"
#include "tools/formats/boot_images.h"
#include "tools/formats/dds_writer.h"

namespace {

// The 36 glyphs fill three rows of 16 texels, down to row 47, so the block at row 64 stays clear
// of them.
constexpr int kArtBlockRow = 64;
constexpr uint32_t kArtRootImage = 1;

// The art's characters in cell order.
const std::string& ArtCharacters() {
    static const std::string chars = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    return chars;
}

// Cell position of a character in the texture list (after the block); -1
// for one the art does not have.
int ArtCellIndex(char c) {
    const size_t at = ArtCharacters().find(c);
    // Cell 0 is the block, hence the 1 added: '0' gives 1, 'A' gives 11, 'Z' gives 36.
    return at == std::string::npos ? -1 : int(at) + 1;
}

// Does no bounds check: x must be below SPR_ART_TEXTURE_SIZE and y within the buffer's rows. It
// also serves the text picture, which has the same width but fewer rows.
void ArtPutTexel(std::vector<uint8_t>& pixels, int x, int y, const std::array<uint8_t, 4>& rgba) {
    uint8_t* p = pixels.data() + (size_t(y) * SPR_ART_TEXTURE_SIZE + size_t(x)) * 4;  // rows of the texture's width
    p[0] = rgba[2];  // stored blue, green, red, alpha
    p[1] = rgba[1];
    p[2] = rgba[0];
    p[3] = rgba[3];
}

float ArtCoord(int texels) { return float(texels) / float(SPR_ART_TEXTURE_SIZE); }

// Both keys are white, so between them only the alpha changes, from `from` at frame 0 to `to` at
// frame `frames`.
SprTrackDesc ArtFade(uint32_t frames, uint8_t from, uint8_t to) {
    SprTrackDesc t;
    t.keys = {SprColourKey(0, {255, 255, 255, from}), SprColourKey(int32_t(frames), {255, 255, 255, to})};
    return t;
}

}  // namespace

std::vector<uint8_t> SprArtTexture() { return SprArtTexture(nullptr); }

// When digitInks is given it must point at ten colours, as it is indexed by the digit's value;
// letters and the block stay white. Texels that no dot covers keep alpha 0.
std::vector<uint8_t> SprArtTexture(const SprColour* digitInks) {
    DdsDesc desc;
    desc.format = 7;
    desc.width = desc.height = SPR_ART_TEXTURE_SIZE;
    std::vector<uint8_t> image = DdsHeader(desc);
    std::vector<uint8_t> pixels(size_t(SPR_ART_TEXTURE_SIZE) * SPR_ART_TEXTURE_SIZE * 4, 0);
    const std::array<uint8_t, 4> ink = {255, 255, 255, 255};
    const std::string& chars = ArtCharacters();
    for (size_t i = 0; i < chars.size(); ++i) {
        // Sixteen cells a row: 'A' (index 10) starts at texel 80, 0 and 'G' (index 16) at 0, 16.
        // SprArtTexList repeats this sum and must agree with it.
        const int cellX = int(i % 16) * SPR_ART_GLYPH_WIDTH, cellY = int(i / 16) * SPR_ART_GLYPH_HEIGHT;
        const bool digit = digitInks != nullptr && chars[i] >= '0' && chars[i] <= '9';
        const std::array<uint8_t, 4>& cellInk = digit ? digitInks[chars[i] - '0'] : ink;
        for (int y = 0; y < 7; ++y) {
            for (int x = 0; x < 5; ++x) {
                if (!BootFontDot(chars[i], x, y)) continue;
                // A dot is one texel wide and two high, so a 5 x 7 glyph covers columns 1 to 5 and
                // rows 1 to 14 of its 8 x 16 cell. The empty border keeps neighbouring glyphs
                // apart.
                ArtPutTexel(pixels, cellX + 1 + x, cellY + 1 + 2 * y, cellInk);
                ArtPutTexel(pixels, cellX + 1 + x, cellY + 2 + 2 * y, cellInk);
            }
        }
    }
    for (int y = kArtBlockRow; y < kArtBlockRow + 8; ++y) {
        for (int x = 0; x < 8; ++x) ArtPutTexel(pixels, x, y, ink);
    }
    image.insert(image.end(), pixels.begin(), pixels.end());
    return image;
}

std::vector<uint8_t> SprArtTextPicture(const std::string& text, SprColour ground) {
    DdsDesc desc;
    desc.format = 7;
    desc.width = SPR_ART_TEXTURE_SIZE;
    desc.height = SPR_ART_GLYPH_HEIGHT;
    std::vector<uint8_t> image = DdsHeader(desc);
    std::vector<uint8_t> pixels(size_t(SPR_ART_TEXTURE_SIZE) * SPR_ART_GLYPH_HEIGHT * 4, 0);
    // The ground goes in first over the whole picture, since the glyph dots then overwrite single
    // texels of it.
    for (int y = 0; y < SPR_ART_GLYPH_HEIGHT; ++y) {
        for (int x = 0; x < SPR_ART_TEXTURE_SIZE; ++x) ArtPutTexel(pixels, x, y, ground);
    }
    const std::array<uint8_t, 4> ink = {255, 255, 255, 255};
    // Text past the last cell is dropped: 16 characters of 8 texels fill the 128.
    for (size_t i = 0; i < text.size() && i < size_t(SPR_ART_PICTURE_CHARS); ++i) {
        // A character without a glyph leaves its cell as plain ground; the next one still takes
        // its own place, as cellX comes from the index in the text.
        if (ArtCellIndex(text[i]) < 0) continue;
        const int cellX = int(i) * SPR_ART_GLYPH_WIDTH;
        for (int y = 0; y < 7; ++y) {
            for (int x = 0; x < 5; ++x) {
                if (!BootFontDot(text[i], x, y)) continue;
                ArtPutTexel(pixels, cellX + 1 + x, 1 + 2 * y, ink);
                ArtPutTexel(pixels, cellX + 1 + x, 2 + 2 * y, ink);
            }
        }
    }
    image.insert(image.end(), pixels.begin(), pixels.end());
    return image;
}

std::vector<SprTextureDesc> SprArtPictureTexList() {
    std::vector<SprTextureDesc> list = SprArtTexList();
    // Added at the end so that the block and glyph cells keep the indexes ArtCellIndex gives; the
    // picture cell gets index 37.
    list[0].cells.push_back({SPR_ART_PICTURE_CELL, {0.0f, 0.0f, 1.0f, 1.0f}});
    return list;
}

std::vector<SprTextureDesc> SprArtTexList() {
    SprTextureDesc t;
    t.id = SPR_ART_TEXTURE_ID;
    t.name = "art";
    // The block's cell keeps a texel clear of its edges.
    t.cells.push_back({SPR_ART_BLOCK_CELL, {ArtCoord(1), ArtCoord(kArtBlockRow + 1), ArtCoord(7),
                                            ArtCoord(kArtBlockRow + 7)}});
    const std::string& chars = ArtCharacters();
    for (size_t i = 0; i < chars.size(); ++i) {
        const int x = int(i % 16) * SPR_ART_GLYPH_WIDTH, y = int(i / 16) * SPR_ART_GLYPH_HEIGHT;
        // The id is the character code, which starts at 48 for '0' and so cannot meet the block's
        // id 1 or the picture cell's id 2. The cell's position in the list is what ArtCellIndex
        // returns.
        t.cells.push_back({uint32_t(uint8_t(chars[i])),
                           {ArtCoord(x), ArtCoord(y), ArtCoord(x + SPR_ART_GLYPH_WIDTH),
                            ArtCoord(y + SPR_ART_GLYPH_HEIGHT)}});
    }
    return {t};
}

// Builds one part whose element 0 is the root, then appends an element and an image for each quad
// and each drawable character. Elements are linked by index in the part, while ids are index plus
// 1. The three animations are made last because they list every element.
SprSceneDesc SprArtScene(const SprArtDesc& desc) {
    SprPartDesc part;
    SprElementDesc root;
    root.id = 1;
    root.imageId = kArtRootImage;
    part.elements.push_back(root);
    SprImageDesc group;
    group.kind = 0;
    group.id = kArtRootImage;
    part.images.push_back(group);
    auto add = [&part](float x, float y, float w, float h, SprColour colour, int cell, uint32_t cellId) {
        SprElementDesc e;
        e.id = uint32_t(part.elements.size()) + 1;
        e.imageId = e.id;
        e.x = x;
        e.y = y;
        e.flags = 0x1F;
        // Before the push, size() is the index the new element will get, so the last element is
        // linked to it. For the very first piece that last element is the root, which the piece
        // loop puts right afterwards.
        part.elements.back().nextSibling = int32_t(part.elements.size());
        SprImageDesc i;
        // Image ids follow element ids, so each element has an image of its own and may have its
        // own size, colour and cell.
        i.id = e.id;
        i.width = int32_t(w);
        i.height = int32_t(h);
        i.textureIndex = 0;
        i.cellIndex = cell;
        i.colour = colour;
        i.cellRefs = {{uint16_t(SPR_ART_TEXTURE_ID), uint16_t(cellId)}};
        part.elements.push_back(e);
        part.images.push_back(i);
    };
    for (const SprArtPiece& p : desc.pieces) {
        // Still 1 while only the root exists. If the first text has no drawable character, nothing
        // is added and the next piece is again treated as the first.
        const size_t before = part.elements.size();
        if (p.text.empty()) {
            add(p.x, p.y, p.width, p.height, p.colour, 0, SPR_ART_BLOCK_CELL);
        } else {
            const float w = SPR_ART_GLYPH_WIDTH * p.glyphScale, h = SPR_ART_GLYPH_HEIGHT * p.glyphScale;
            for (size_t c = 0; c < p.text.size(); ++c) {
                const int cell = ArtCellIndex(p.text[c]);
                if (cell < 0) continue;  // a space, or a character the art lacks
                // The place comes from the character's index in the text, so a skipped character
                // still leaves a gap: in "A B" at scale 1, B stands 16 pixels right of A.
                add(p.x + w * float(c), p.y, w, h, p.colour, cell, uint8_t(p.text[c]));
            }
        }
        // The root's first child is the first piece; the others chain as siblings.
        if (before == 1 && part.elements.size() > 1) {
            // Turns the root's sibling link into a child link. A quad followed by "AB" gives root
            // to child 1, then 1 to 2 to 3 as siblings.
            part.elements[0].nextSibling = -1;
            part.elements[0].firstChild = 1;
        }
    }
    SprSceneDesc scene;
    scene.parts = {part};
    const uint32_t frames[3] = {desc.openFrames, desc.holdFrames, desc.closeFrames};
    for (int a = 0; a < 3; ++a) {
        SprAnimationDesc anim;
        anim.frameCount = frames[a];
        // One entry per element in the same order, so an index into anim.elements is also an index
        // into part.elements; SprArtFadeAndWalk relies on this.
        for (const SprElementDesc& e : part.elements) {
            SprElementAnimDesc ea;
            ea.elementId = e.id;
            anim.elements.push_back(ea);
        }
        // Only the root has a tint track; the pieces fade through it as its children.
        if (a == 0) anim.elements[0].tracks[SPR_TRACK_TINT] = ArtFade(frames[a], desc.openFrom, 255);
        if (a == 1) anim.elements[0].tracks[SPR_TRACK_TINT] = ArtFade(frames[a], 255, 255);
        if (a == 2) anim.elements[0].tracks[SPR_TRACK_TINT] = ArtFade(frames[a], 255, 0);
        scene.animations.push_back(anim);
    }
    return scene;
}

bool SprArtAdd(BankWriter* writer, const SprArtDesc& desc) {
    struct Placed {
        int item;
        const char* tag;
        std::vector<uint8_t> payload;
    };
    std::vector<Placed> items = {{desc.sceneItem, "HCSA", SprWriteScene(SprArtScene(desc))},
                                 {desc.texListItem, "HCSC", SprWriteTexList(SprArtTexList())},
                                 {desc.textureItem, "HTEX", SprArtTexture()}};
    // The items must be appended in ascending order, whatever order the description numbers them
    // in.
    std::sort(items.begin(), items.end(), [](const Placed& a, const Placed& b) { return a.item < b.item; });
    int next = writer->ItemCount();
    for (const Placed& p : items) {
        // All numbers are checked before anything is added, so a refusal leaves the writer
        // unchanged. With 3 items present, 5, 3 and 4 pass; 3, 3 and 4 fail, as does any number
        // below 3.
        if (p.item < next) return false;
        next = p.item + 1;
    }
    for (const Placed& p : items) {
        while (writer->ItemCount() < p.item) writer->AddEmpty(desc.list);
        writer->AddRaw(desc.list, p.tag, p.payload);
    }
    return true;
}

SprArtPiece SprArtText(const std::string& text, float x, float y, float scale) {
    SprArtPiece p;
    p.text = text;
    p.x = x;
    p.y = y;
    p.glyphScale = scale;
    return p;
}

SprArtPiece SprArtQuad(float x, float y, float width, float height, SprColour colour) {
    SprArtPiece p;
    p.x = x;
    p.y = y;
    p.width = width;
    p.height = height;
    p.colour = colour;
    return p;
}

std::vector<uint8_t> SprArtBank(const std::vector<SprArtItem>& items, int missingItem) {
    BankWriter w;
    for (const SprArtItem& item : items) {
        while (w.ItemCount() < item.number) w.AddEmpty(0);
        // The slot is still used up, so the items after it keep their numbers.
        if (item.number == missingItem) {
            w.AddEmpty(0);
        } else {
            w.AddRaw(0, item.tag, item.payload);
        }
    }
    return w.Write();
}

// Replaces the keys SprArtScene set on animation 0 and does nothing for a scene without parts or
// animations. `fade` should be at most half the animation for the tint keys to stay in order: 120
// frames with a fade of 20 give keys at 0, 20, 100 and 120.
void SprArtFadeAndWalk(SprSceneDesc* scene, int32_t fade, size_t firstMoving, float walk) {
    if (scene->animations.empty() || scene->parts.empty()) return;
    const int32_t end = int32_t(scene->animations[0].frameCount);
    std::vector<SprElementAnimDesc>& elements = scene->animations[0].elements;
    elements[0].tracks[SPR_TRACK_TINT].keys = {
        SprColourKey(0, {255, 255, 255, 0}), SprColourKey(fade, {255, 255, 255, 255}),
        SprColourKey(end - fade, {255, 255, 255, 255}), SprColourKey(end, {255, 255, 255, 0})};
    for (size_t e = firstMoving; walk != 0.0f && e < elements.size(); ++e) {
        const float x = scene->parts[0].elements[e].x;
        // The keys hold whole positions, not offsets, hence the element's own x in each. Over 120
        // frames, x 100 with a walk of 30 goes 100, 130, 100, 130 at frames 0, 40, 80 and 120.
        elements[e].tracks[SPR_TRACK_X].keys = {SprFloatKey(0, x), SprFloatKey(end / 3, x + walk),
                                                SprFloatKey(2 * end / 3, x), SprFloatKey(end, x + walk)};
    }
}

// Places scale about the scene's origin, so gaps between pieces grow by the same factor.
void SprArtScalePieces(SprArtDesc* d, float scale) {
    for (SprArtPiece& p : d->pieces) {
        p.x *= scale;
        p.y *= scale;
        p.width *= scale;
        p.height *= scale;
        p.glyphScale *= scale;
    }
}

std::vector<SprArtPiece> SprArtWidePieces(std::vector<SprArtPiece> pieces) {
    for (SprArtPiece& p : pieces) {
        p.x *= SPR_ART_WIDE_X;
        p.y *= SPR_ART_WIDE_Y;
        // Only quads stretch by a different factor each way. Text takes the smaller factor both
        // ways: four glyphs 32 pixels wide at x 100 start at 200 and become 51.2 wide, inside the
        // 64 their old box would take.
        if (p.text.empty()) {
            p.width *= SPR_ART_WIDE_X;
            p.height *= SPR_ART_WIDE_Y;
        }
        p.glyphScale *= SPR_ART_WIDE_Y;
    }
    return pieces;
}

namespace {

// A template so that the pieces may come from a plain function or from the lambda that wraps a
// single piece; both public overloads end here.
template <typename Pieces>
std::vector<uint8_t> MarkedBank(int count, float scale, Pieces pieces, uint32_t (*openFrames)(int item),
                                uint8_t (*openFrom)(int item)) {
    std::vector<SprArtItem> items;
    for (int item = 0; item < count; ++item) {
        SprArtDesc d;
        // Tells the markers apart by red as well as by place: 40 for item 0, 48 for item 1, up to
        // 248 for item 26. After that the byte wraps to 0.
        const uint8_t shade = uint8_t(40 + 8 * item);
        // The marker is the first piece, so it is element 1 of its scene whatever pieces follow.
        d.pieces = {{"", SprArtMarkerX(item), 4.0f, 8.0f, 8.0f, 1.0f, {shade, 200, 255, 255}}};
        for (SprArtPiece& p : pieces(item)) d.pieces.push_back(std::move(p));
        // Runs after all pieces are in, so the marker is scaled with the rest.
        SprArtScalePieces(&d, scale);
        if (openFrames != nullptr) d.openFrames = openFrames(item);
        if (openFrom != nullptr) d.openFrom = openFrom(item);
        items.push_back({item, "HCSA", SprWriteScene(SprArtScene(d))});
    }
    items.push_back({count, "HCSC", SprWriteTexList(SprArtTexList())});
    items.push_back({count + 1, "HTEX", SprArtTexture()});
    return SprArtBank(items);
}

}  // namespace

std::vector<uint8_t> SprArtMarkedBank(int count, float scale, SprArtPiece (*piece)(int item),
                                      uint32_t (*openFrames)(int item), uint8_t (*openFrom)(int item)) {
    // Wraps the single piece in a vector to fit the shared builder.
    return MarkedBank(
        count, scale, [piece](int item) { return std::vector<SprArtPiece>{piece(item)}; }, openFrames, openFrom);
}

std::vector<uint8_t> SprArtMarkedBank(int count, float scale, std::vector<SprArtPiece> (*pieces)(int item),
                                      uint32_t (*openFrames)(int item), uint8_t (*openFrom)(int item)) {
    return MarkedBank(count, scale, pieces, openFrames, openFrom);
}

// The width counts every character, even those without a glyph, to match the spacing in
// SprArtScene. "AB" at scale 2 covers 32 x 32, so a pad of 4 gives a 40 x 40 plate. Put it before
// its text in the piece list so that the text is drawn over it.
SprArtPiece SprArtPlate(const SprArtPiece& text, float pad, SprColour colour) {
    const float w = SPR_ART_GLYPH_WIDTH * text.glyphScale * float(text.text.size());
    const float h = SPR_ART_GLYPH_HEIGHT * text.glyphScale;
    return SprArtQuad(text.x - pad, text.y - pad, w + 2.0f * pad, h + 2.0f * pad, colour);
}
