// Reading scene and texture-list blocks made by the writer: the round trip,
// the block bounds, cuts at every byte, corrupted counts and the record
// rules (every field read after a short one, the draw-mode word at 46).
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "graphics/sprite/data/hy_spr_scene.h"
#include "graphics/sprite/data/hy_spr_stream.h"
#include "graphics/sprite/data/hy_spr_tex_list.h"
#include "tests/game/sprite/spr_test_scene.h"

namespace {

// Holds the runtime for the length of a test. It is started with the fixture object, and a failed
// start stops the test before its body runs.
class HySprReaderTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_runtime.Ok()); }
    LckRuntimeScope m_runtime;
};

// A stream over a copy of the bytes.
struct BytesStream {
    // The bytes are copied straight into the stream's buffer, so reading begins at the first of
    // them. An empty vector may hand out a null pointer, which memcpy must not get even for a size
    // of 0.
    explicit BytesStream(const std::vector<uint8_t>& bytes) : stream(int32_t(bytes.size()), true) {
        if (!bytes.empty()) std::memcpy(stream.GetBuffer(), bytes.data(), bytes.size());
    }
    HySprBufferStream stream;
};

// Reads a scene from the first keep bytes of a block. The header still declares the full size, so
// a smaller keep acts as a file cut short. The result is false both when the header cannot be
// opened, in which case the scene is left unread, and when a record runs out of bytes.
bool ReadScene(HySprScene* scene, const std::vector<uint8_t>& block, size_t keep) {
    HySprDataBlock stream;
    return stream.Open(block.data(), uint32_t(keep)) && scene->Read(&stream);
}

// Compares a part that was read with its description, using fields from the start and the later
// part of the records. The value cut is printed with a failure to show which length caused it. A
// fatal assertion here ends this helper but not the calling test.
void ExpectPartEqual(const HySprPart* got, const SprPartDesc& want, size_t cut) {
    ASSERT_NE(got, nullptr) << cut;
    // The counts are fatal checks because the loops below index the lists by the expected sizes.
    ASSERT_EQ(got->GetElementList()->GetCount(), int32_t(want.elements.size())) << cut;
    ASSERT_EQ(got->GetImageList()->GetCount(), int32_t(want.images.size())) << cut;
    for (size_t i = 0; i < want.elements.size(); ++i) {
        const HySprElement* e = got->GetElementList()->GetElement(int32_t(i));
        EXPECT_EQ(e->id, want.elements[i].id) << cut;
        EXPECT_EQ(e->imageId, want.elements[i].imageId) << cut;
        EXPECT_EQ(e->firstChild, want.elements[i].firstChild) << cut;
        EXPECT_FLOAT_EQ(e->x, want.elements[i].x) << cut;
    }
    for (size_t i = 0; i < want.images.size(); ++i) {
        const HySprImage* m = got->GetImageList()->GetImage(int32_t(i));
        EXPECT_EQ(m->id, want.images[i].id) << cut;
        EXPECT_EQ(m->cellRefs.GetCount(), int32_t(want.images[i].cellRefs.size())) << cut;
    }
}

TEST_F(HySprReaderTest, SceneAndTextureListRoundTrip) {
    const SprSceneDesc desc = SprTestScene();
    const std::vector<uint8_t> block = SprWriteScene(desc);
    // The constructor gives no result, so the counts below are what shows that the block was read.
    HySprScene scene(block.data(), uint32_t(block.size()));
    ASSERT_EQ(scene.GetPartCount(), 2);
    ASSERT_EQ(scene.GetAnimationCount(), 2);
    EXPECT_EQ(scene.GetElementTotal(), 3);
    ExpectPartEqual(scene.GetPart(0), desc.parts[0], block.size());
    ExpectPartEqual(scene.GetPart(1), desc.parts[1], block.size());

    const HySprImage* root = scene.GetPart(0)->GetImageList()->GetImage(0);
    EXPECT_EQ(root->kind, 2);
    EXPECT_TRUE(root->shown);
    EXPECT_EQ(root->width, 16);
    EXPECT_EQ(root->drawMode, 0x400u) << "the word at 46 replaces the one at 18";
    EXPECT_EQ(root->colour[1], 100);
    EXPECT_STREQ(root->GetName(), "root");
    EXPECT_STREQ(root->GetSecondName(), "r");
    EXPECT_EQ(root->cellRefs.GetRef(2)->textureId, 9);
    // The image has three references, so index 3 is the first one outside and gives null.
    EXPECT_EQ(root->cellRefs.GetRef(3), nullptr);
    EXPECT_EQ(scene.GetPart(0)->GetImageList()->GetImage(1)->GetName(), nullptr) << "length 0 leaves null";
    EXPECT_EQ(scene.GetPart(1)->GetImageList()->GetImage(0)->kind, 0);

    const HySprAnimation* a0 = scene.GetAnimation(0);
    // A stored 0 stands for 300 frames, while other values such as the 40 below are taken as they
    // are.
    EXPECT_EQ(a0->GetFrameCount(), 300) << "stored 0";
    EXPECT_EQ(scene.GetAnimation(1)->GetFrameCount(), 40);
    EXPECT_EQ(a0->GetCount(), 3);
    // The same object must come back by id and by index, which shows that the look-up returns a
    // list member.
    EXPECT_EQ(a0->GetElementAnimById(101), a0->GetElementAnim(1));
    EXPECT_EQ(a0->GetElementAnimById(55), nullptr);
    EXPECT_EQ(a0->GetElementAnim(3), nullptr);
    EXPECT_EQ(a0->GetElementAnim(0)->x.GetCount(), 2);
    EXPECT_EQ(a0->GetElementAnim(1)->cell.GetKey(1)->kind, 2);
    EXPECT_EQ(scene.GetAnimation(2), nullptr);
    EXPECT_EQ(scene.GetTypeId(), LckTypeKey("SCNE"));

    const std::vector<uint8_t> texBlock = SprWriteTexList(SprTestTextures());
    HySprTexList list;
    ASSERT_TRUE(list.Load(texBlock.data(), uint32_t(texBlock.size())));
    ASSERT_EQ(list.GetCount(), 2);
    // The list holds ids 7 and 9 at positions 0 and 1. A search that finds nothing gives -1 where
    // an index is returned and null where a pointer is.
    EXPECT_EQ(list.GetTextureIndexById(9), 1);
    EXPECT_EQ(list.GetTextureIndexById(8), -1);
    EXPECT_STREQ(list.GetTextureById(7)->GetName(), "sheet");
    // The argument here is a cell id, whereas GetCellRect further down takes a position.
    EXPECT_FLOAT_EQ(list.GetTexture(0)->GetCellRectById(2)[0], 0.5f);
    EXPECT_EQ(list.GetTexture(0)->GetCellRectById(3), nullptr);
    EXPECT_EQ(list.GetTexture(2), nullptr);
    EXPECT_EQ(list.GetTexture(1)->GetCellRect(1), nullptr);
}

TEST_F(HySprReaderTest, LookUpsByIdTakeTheFirstMatch) {
    SprSceneDesc desc = SprTestScene();
    // The second element and the second image now carry the ids of the first ones, so a search
    // that went on to the last match would return 1.
    desc.parts[0].elements[1].id = 100;
    desc.parts[0].images[1].id = 1;
    const std::vector<uint8_t> block = SprWriteScene(desc);
    HySprScene scene(block.data(), uint32_t(block.size()));
    EXPECT_EQ(scene.GetPart(0)->GetElementList()->GetIndexById(100), 0);
    EXPECT_EQ(scene.GetPart(0)->GetImageList()->GetIndexById(1), 0);
    EXPECT_EQ(scene.GetPart(0)->GetImageList()->GetIndexById(3), -1);
    EXPECT_EQ(scene.GetPart(0)->GetElementList()->GetElement(-1), nullptr);
}

TEST_F(HySprReaderTest, ImageOfTwoEmptyStringsTakes60BytesAndKeepsWord46) {
    SprImageDesc image = SprTestImage(3, 1, 1, -1, -1);
    // The two words get different patterns so that the value read shows which of them was kept.
    image.supersededDrawMode = 0xAAAA;
    image.drawMode = 0x5555;
    const std::vector<uint8_t> bytes = SprImageBytes(image);
    // Eight of the 60 bytes are the two empty strings, each made of a two-byte marker and a
    // two-byte length.
    ASSERT_EQ(bytes.size(), 60u);
    BytesStream s(bytes);
    HySprImage read;
    EXPECT_TRUE(read.Read(&s.stream));
    // Being exactly at the end shows that the record was read in its full size, neither short nor
    // over.
    EXPECT_TRUE(s.stream.AtEnd());
    EXPECT_EQ(read.drawMode, 0x5555u);
    EXPECT_EQ(read.GetName(), nullptr);
}

TEST_F(HySprReaderTest, BlockHeaderBounds) {
    // One more byte than the largest allowed content, which is what the second case needs. The
    // other cases take a shorter run of the same zeros.
    const std::vector<uint8_t> content(HY_SPR_BLOCK_MAX_CONTENT + 1, 0);
    const struct {
        const char* what;
        // The size written in the header, set apart from the bytes really held so that the two can
        // disagree.
        int32_t declared;
        uint32_t held;  // bytes of the item
        bool magicOk;
        bool opens;
    } cases[] = {
        {"exactly 16 MiB", HY_SPR_BLOCK_MAX_CONTENT, 16 + uint32_t(HY_SPR_BLOCK_MAX_CONTENT), true, true},
        {"one byte more", HY_SPR_BLOCK_MAX_CONTENT + 1, 16 + uint32_t(HY_SPR_BLOCK_MAX_CONTENT) + 1, true, false},
        {"negative size", -1, 64, true, false},
        {"under the header", 0, 15, true, false},
        {"another magic", 4, 20, false, false},
        {"empty content", 0, 16, true, true},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> block = SprBlock("SCNE", {}, 0x1234, c.declared);
        // The writer's empty block is already 16 bytes of header, so zeros are added just for what
        // goes beyond it: 64 held means 48 zeros. For 15 held nothing is added and Open is simply
        // told one byte less than the header.
        block.insert(block.end(), content.begin(), content.begin() + (c.held > 16 ? c.held - 16 : 0));
        if (!c.magicOk) block[0] = 'X';
        HySprDataBlock stream;
        EXPECT_EQ(stream.Open(block.data(), c.held), c.opens) << c.what;
        if (c.opens) {
            // The header word is looked at only after a successful Open.
            EXPECT_EQ(stream.GetHeaderWord(), 0x1234u) << c.what;
        }
    }
}

TEST_F(HySprReaderTest, ReadsStopAtTheItemsBytesWhenTheContentClaimsMore) {
    const std::vector<uint8_t> content = {1, 2, 3, 4, 5, 6};
    // The header claims 1000 bytes but six follow it, so the bytes at hand are the limit that
    // counts.
    std::vector<uint8_t> block = SprBlock("TEXC", content, 0, 1000);
    HySprDataBlock stream;
    ASSERT_TRUE(stream.Open(block.data(), uint32_t(block.size())));
    // Filled with ones so that bytes the read did not reach can be seen. The six bytes fill the
    // first word and the low half of the second, little-endian: 05 06 gives 0x0605 under an
    // untouched 0xFFFF.
    uint32_t words[2] = {0xFFFFFFFF, 0xFFFFFFFF};
    EXPECT_FALSE(stream.Read32(words, 2)) << "two words asked, six bytes held";
    EXPECT_EQ(words[0], 0x04030201u);
    EXPECT_EQ(words[1], 0xFFFF0605u) << "a short read keeps the bytes copied";
    uint8_t b = 0;
    EXPECT_FALSE(stream.Read8(&b));
    // A read of zero items succeeds even at the end of the data, where a read of one byte has just
    // failed.
    EXPECT_TRUE(stream.Read8(&b, 0));
    // Four letters and the terminating zero.
    char tag[5];
    EXPECT_TRUE(stream.GetTag(tag, sizeof tag));
    EXPECT_STREQ(tag, "TEXC");
}

TEST_F(HySprReaderTest, ACutAtEveryByteFailsWithEarlierMembersWhole) {
    const SprSceneDesc desc = SprTestScene();
    const std::vector<uint8_t> block = SprWriteScene(desc);
    // Where part 0 ends: the count and the part, without the animation count.
    SprSceneDesc first;
    first.parts = {desc.parts[0]};
    // The 16 is the block header. The content of a scene with one part and no animation ends in a
    // two-byte animation count, which is taken off.
    const size_t part0End = 16 + SprSceneContent(first).size() - 2;
    // Starts at 0, so cuts inside the header are covered as well as cuts in the middle of records.
    for (size_t cut = 0; cut < block.size(); ++cut) {
        HySprScene scene;
        EXPECT_FALSE(ReadScene(&scene, block, cut)) << cut;
        // From this length on the first part is complete and must come out whole, although the
        // read as a whole fails.
        if (cut >= part0End) ExpectPartEqual(scene.GetPart(0), desc.parts[0], cut);
    }
    HySprScene whole;
    // The same block uncut reads well, so the failures above come from the cut and not from the
    // block.
    EXPECT_TRUE(ReadScene(&whole, block, block.size()));

    const std::vector<SprTextureDesc> textures = SprTestTextures();
    const std::vector<uint8_t> texBlock = SprWriteTexList(textures);
    // Nothing is subtracted here, because a texture list has no second count after its textures.
    const size_t texture0End = 16 + SprTexListContent({textures[0]}).size();
    for (size_t cut = 0; cut < texBlock.size(); ++cut) {
        HySprTexList list;
        EXPECT_FALSE(list.Load(texBlock.data(), uint32_t(cut))) << cut;
        if (cut >= texture0End) {
            // The count comes before the textures, so the list already has both places when the
            // second texture is cut.
            ASSERT_EQ(list.GetCount(), 2) << cut;
            EXPECT_STREQ(list.GetTexture(0)->GetName(), "sheet") << cut;
            EXPECT_EQ(list.GetTexture(0)->GetCount(), 2) << cut;
        }
    }
}

TEST_F(HySprReaderTest, RecordsReadEveryFieldAfterAShortOne) {
    SprElementDesc e = SprTestElement(0x11223344, 0x55667788, 1.5f, 2.5f);
    // Differs from the -1 a new element has, so the last check can tell a field that was read from
    // one that was not.
    e.firstChild = 3;
    std::vector<uint8_t> bytes = SprElementBytes(e);
    ASSERT_EQ(bytes.size(), 68u);
    // The low two bytes of 0x55667788 remain, so the id reads as 0x7788 over the zero the element
    // was made with.
    bytes.resize(50);  // the image id (at 48) cut after two bytes
    BytesStream s(bytes);
    HySprElement read;
    EXPECT_FALSE(read.Read(&s.stream));
    EXPECT_EQ(read.id, 0x11223344u);
    EXPECT_FLOAT_EQ(read.y, 2.5f);
    EXPECT_EQ(read.imageId, 0x7788u);
    EXPECT_EQ(read.firstChild, -1) << "fields past the end stay as constructed";
}

TEST_F(HySprReaderTest, CorruptedCountsAreRefusedBeforeAllocating) {
    // Takes the block by value and returns the changed copy, so one good block serves all the
    // cases. The two bytes are written in the machine's own order, which has to be the
    // little-endian order of the block.
    auto patch16 = [](std::vector<uint8_t> block, size_t at, uint16_t v) {
        std::memcpy(block.data() + at, &v, 2);
        return block;
    };
    SprSceneDesc one;
    // One of everything, with empty strings in the image, so that the places of the counts can be
    // worked out by adding record sizes.
    one.parts = {SprPartDesc{{SprTestElement(1, 1, 0, 0)}, {SprTestImage(1, 1, 1, -1, -1)}}};
    SprAnimationDesc a;
    a.elements.resize(1);
    a.elements[0].tracks[SPR_TRACK_X].keys = {SprFloatKey(0, 1.0f)};
    one.animations = {a};
    const std::vector<uint8_t> scene = SprWriteScene(one);
    // After the 16-byte header and the part count comes the element count at 18. One 68-byte
    // element later is the image count at 88, and one 60-byte image later the animation count at
    // 150. The element-animation count follows at 152, and 9 bytes after it the key count of the
    // first track at 163. A change in a record's size moves the offsets behind it.
    const size_t elementCountAt = 16 + 2;
    const size_t imageCountAt = elementCountAt + 2 + 68;
    const size_t animCountAt = imageCountAt + 2 + 60;
    const size_t keyCountAt = animCountAt + 2 + 2 + 4 + 4 + 1;
    const std::vector<uint8_t> texList = SprWriteTexList(SprTestTextures());
    const struct {
        const char* what;
        std::vector<uint8_t> block;
        bool scene;
    } cases[] = {
        {"65535 parts in 20 bytes", SprBlock("SCNE", {0xFF, 0xFF, 0, 0}), true},
        {"element count", patch16(scene, elementCountAt, 9), true},
        {"image count", patch16(scene, imageCountAt, 300), true},
        {"animation count", patch16(scene, animCountAt, 65535), true},
        {"element-animation count", patch16(scene, animCountAt + 2, 65535), true},
        {"key count", patch16(scene, keyCountAt, 65535), true},
        {"texture count", patch16(texList, 16, 65535), false},
        {"cell count", patch16(texList, 18, 65535), false},
    };
    for (const auto& c : cases) {
        if (c.scene) {
            HySprScene read;
            EXPECT_FALSE(ReadScene(&read, c.block, c.block.size())) << c.what;
        } else {
            HySprTexList read;
            EXPECT_FALSE(read.Load(c.block.data(), uint32_t(c.block.size()))) << c.what;
            // A list that was refused must not be left with the patched 65535 as its size. With
            // the bad cell count the texture count itself is intact, so 2 is allowed.
            EXPECT_LE(read.GetCount(), 2) << c.what;
        }
    }
    HySprScene whole;
    // The unpatched block is accepted, so each refusal above is due to its one changed count.
    EXPECT_TRUE(ReadScene(&whole, scene, scene.size()));
    EXPECT_EQ(whole.GetAnimation(0)->GetElementAnim(0)->x.GetCount(), 1);
    HySprScene tiny;
    // The result was already checked in the loop. What matters here is that a refused count leaves
    // no parts behind.
    ReadScene(&tiny, cases[0].block, cases[0].block.size());
    EXPECT_EQ(tiny.GetPartCount(), 0);
}

TEST_F(HySprReaderTest, StringsAndTags) {
    const struct {
        std::vector<uint8_t> bytes;
        bool ok;
        const char* text;
    } cases[] = {
        {{'S', '>', 0, 0}, true, nullptr},
        {{'S', '>', 2, 0, 'h', 'i'}, true, "hi"},
        {{'S', '<', 2, 0, 'h', 'i'}, false, nullptr},
        {{'S', '>', 3, 0, 'h', 'i'}, false, "hi"},
    };
    // A string is the marker S and >, a two-byte length and the text. A wrong marker gives no
    // string at all, while a length of 3 with two bytes held fails but still hands over the
    // terminated text it got.
    for (const auto& c : cases) {
        BytesStream s(c.bytes);
        // Starts as null so that a read which stores nothing can be seen.
        char* text = nullptr;
        EXPECT_EQ(s.stream.ReadString(&text), c.ok);
        if (c.text == nullptr) {
            EXPECT_EQ(text, nullptr);
        } else {
            ASSERT_NE(text, nullptr);
            EXPECT_STREQ(text, c.text);
        }
        // The caller owns the text even when the read failed. Deleting null is allowed, so the
        // empty cases need no branch.
        delete[] text;
    }
    const std::vector<uint8_t> texBlock = SprWriteTexList(SprTestTextures());
    // A well-formed block of another kind must give an empty scene. The constructor has no result,
    // so the part count is what shows it.
    HySprScene scene(texBlock.data(), uint32_t(texBlock.size()));
    EXPECT_EQ(scene.GetPartCount(), 0) << "a texture list is no scene";
}

}  // namespace
