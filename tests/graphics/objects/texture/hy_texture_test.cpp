// Texture resources: textures from containers, texture lists and surfaces,
// their GL record tables and the library's current texture list; surfaces
// from data, from a texture's unit and as render surfaces; shared units.
#include "graphics/objects/texture/hy_texture.h"

#include <gtest/gtest.h>

#include <vector>

#include "graphics/objects/resource/hy_object_manager.h"
#include "graphics/objects/system/hy_error.h"
#include "graphics/objects/texture/hy_tex_system.h"
#include "graphics/objects/texture/hy_tex_unit.h"
#include "tests/graphics/objects/texture/hy_tex_gl_fixture.h"

namespace {

using Bytes = std::vector<uint8_t>;

uint32_t TextureSize(const Bytes& b) { return uint32_t(b.size()); }

// Builds a 4 x 4 image with the other description fields left at their defaults. The seed goes on
// to the image maker, and callers pass a different one for each image of a container.
Bytes Dds(uint32_t seed) {
    DdsDesc desc;
    desc.width = desc.height = 4;
    return DdsMakeImage(desc, seed).bytes;
}

// Three images in one "PVMH" container.
Bytes ThreeImages() {
    // The header counts images, not chunks: it says 3 while four chunks follow, because the name
    // chunk does not count. Images are wrapped in two kinds of chunk on purpose, so that both are
    // read from one container.
    return DdsJoin({DdsChunkMultiHeader("PVMH", 3), DdsChunkDsfn("wall"), DdsChunkPvrt(Dds(1)),
                    DdsChunkDsck(Dds(2)), DdsChunkPvrt(Dds(3))});
}

// The report describes the latest error, so a test has to read it before making another call that
// can report one.
HyErrorReport LastError() { return HyErrorLastReport(); }

// Puts the object manager on top of the base fixture's GL set-up and takes both down in reverse
// order. Textures and surfaces made with new in the tests are handed back through Gone, which
// needs the manager to be alive.
class HyTextureTest : public HyTexSysGLTest {
protected:
    void SetUp() override {
        HyTexSysGLTest::SetUp();
        // A skip or fatal failure in the base SetUp returns from that function alone, so it has to
        // be checked here before the manager is created.
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_EQ(HyObjectManager_Create(nullptr), 1);
    }
    void TearDown() override {
        // TearDown also runs after SetUp has left early, and in that case there may be no manager
        // to destroy.
        if (HyObjectManager_Get() != nullptr) HyObjectManager_Destroy();
        // Leak check for the whole test: a unit that still holds a reference shows up here. It
        // comes after the manager is gone and before the base fixture takes the texture system
        // down.
        EXPECT_EQ(HyTexSysGetUnitCount(), 0);
        HyTexSysGLTest::TearDown();
    }
    // Releases a resource and runs the frame end that deletes it.
    static void Gone(HyResource* resource) {
        // Release alone does not delete the resource, so unit counts are checked after the frame.
        // The pointer must not be used once this returns.
        resource->Release();
        HyObjectManager_Frame();
    }
};

}  // namespace

TEST_F(HyTextureTest, AMultiImageContainerMakesOneUnitPerImage) {
    const Bytes file = ThreeImages();
    HyTexture* texture = new HyTexture(file.data(), TextureSize(file));
    ASSERT_FALSE(texture->IsFailed());
    EXPECT_EQ(texture->GetTag(), PlMakeTag("HTEX"));
    ASSERT_EQ(texture->GetCount(), 3);
    EXPECT_EQ(HyTexSysGetUnitCount(), 3);
    // The entries are fetched once and read again after Upload, so the test also relies on the
    // table staying where it is.
    const QvTexListEntry* entries = qvTexListEntries(texture->GetTable());
    for (int32_t n = 0; n < 3; ++n) {
        HyTexUnit* unit = texture->GetUnit(n);
        ASSERT_NE(unit, nullptr);
        // The single reference is the one the texture itself holds.
        EXPECT_EQ(unit->GetRefCount(), 1);
        EXPECT_EQ(entries[n].name, unit->GetGLRecord()->name);
    }
    // In the fixture's starting mode one Upload is enough to complete the texture, and it also
    // makes its table the library's current one. The deferred test further down needs two.
    ASSERT_EQ(texture->Upload(), 1);
    EXPECT_TRUE(texture->IsComplete());
    QvTexList* current = nullptr;
    ASSERT_EQ(qvTexListGetCurrent(&current), 1);
    EXPECT_EQ(current, texture->GetTable());
    // The library binds entry n for texture n.
    qvTexUnitBindCurrent(0, 2);
    // GL reports the binding of the active texture unit as a signed integer, hence the cast to
    // GLuint in the comparison.
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(GLuint(bound), entries[2].name);
    Gone(texture);
    EXPECT_EQ(HyTexSysGetUnitCount(), 0);
}

TEST_F(HyTextureTest, BadContainersAreRefusedWithTheirCodes) {
    Bytes cutImage = DdsChunkDsck(Dds(1));
    // The vector keeps its length, so it is the chunk's own size, not the end of the data, that
    // cuts the image.
    cutImage[4] -= 8;  // the chunk no longer holds the whole image
    // In this table level 1 goes with a texture that is still usable as an object and level 3 with
    // a refused one. The field unitsMade counts the units alive while the texture still exists,
    // before Gone.
    struct Case {
        const char* what;
        Bytes file;
        bool failed;
        int32_t level, code;
        int32_t unitsMade;
    };
    // Two kinds of refusal are told apart by the units left behind. A count of 2 with one image
    // held makes the first unit and then fails with code 36, so one unit exists. A count of 65535
    // would need at least 65535 x 8 = 524280 bytes, so it is refused with code 28 before a unit is
    // made. A name chunk is accepted inside a container but not as its first tag.
    const Case cases[] = {
        {"DDM with count 0 is empty",
         DdsJoin({DdsChunkMultiHeader("DDM ", 0), DdsChunkDsck(Dds(1))}), false, 1, 37, 0},
        {"PVMH with a negative count",
         DdsJoin({DdsChunkMultiHeader("PVMH", 0xFFFF), DdsChunkDsck(Dds(1))}), true, 3, 28, 0},
        {"unknown first tag", DdsChunkDsfn("x"), true, 3, 28, 0},
        {"more images counted than held",
         DdsJoin({DdsChunkMultiHeader("DDM ", 2), DdsChunkDsck(Dds(1))}), true, 3, 36, 1},
        {"more images counted than the data could hold (8 bytes each at least)",
         DdsJoin({DdsChunkMultiHeader("DDM ", 0xFFFF), DdsChunkDsck(Dds(1))}), true, 3, 28, 0},
        {"an image cut short", cutImage, true, 3, 36, 0},
        {"GBIX without an image", DdsJoin({DdsChunkGbix(1), DdsChunkDsfn("x")}), true, 3, 36, 0},
    };
    for (const Case& c : cases) {
        HyTexture* texture = new HyTexture(c.file.data(), TextureSize(c.file));
        EXPECT_EQ(texture->IsFailed(), c.failed) << c.what;
        EXPECT_EQ(LastError().level, c.level) << c.what;
        EXPECT_EQ(LastError().code, c.code) << c.what;
        EXPECT_EQ(HyTexSysGetUnitCount(), c.unitsMade) << c.what;
        if (!c.failed) {
            EXPECT_EQ(texture->GetCount(), 0) << c.what;
            // Upload reports an error of its own, 48, which replaces the one from construction.
            // The level and code of the case therefore had to be compared first.
            EXPECT_EQ(texture->Upload(), 0) << c.what;
            EXPECT_EQ(LastError().code, 48) << c.what;
        }
        // A refused texture is still a resource that must be released. Units it made before
        // failing go with it, or the next case would count them too.
        Gone(texture);
    }
    EXPECT_EQ(HyTexSysGetUnitCount(), 0);
}

// Deferred mode with mode word 0: the table shows the placeholder until the
// upload has run and the table is refreshed.
TEST_F(HyTextureTest, ATableEntryChangesOnlyAtTheNextUpload) {
    // Both settings come before the texture is made, because the placeholder is expected in the
    // table straight after construction.
    HyTexSysSetDeferred(1);
    HyTexSysSetMode(0);
    const Bytes file = DdsChunkPvrt(Dds(4));
    HyTexture* texture = new HyTexture(file.data(), TextureSize(file));
    ASSERT_EQ(texture->GetCount(), 1);
    // The same pointer is read through to the end: the name is changed inside the table, which is
    // not replaced.
    const QvTexListEntry* entry = qvTexListEntries(texture->GetTable());
    const GLuint placeholder = HyTexGetPlaceholderName();
    EXPECT_EQ(entry->name, placeholder);
    // A return of 1 does not mean the image is there yet. IsComplete is what tells the two states
    // apart.
    ASSERT_EQ(texture->Upload(), 1);
    EXPECT_FALSE(texture->IsComplete());
    EXPECT_EQ(entry->name, placeholder);

    // The service call loads the unit but leaves the table alone, so the entry still names the
    // placeholder until Upload runs again.
    HyTexSysService();
    EXPECT_TRUE(texture->GetUnit(0)->IsLoaded());
    EXPECT_EQ(entry->name, placeholder);
    ASSERT_EQ(texture->Upload(), 1);
    EXPECT_TRUE(texture->IsComplete());
    EXPECT_NE(entry->name, placeholder);
    EXPECT_EQ(entry->name, texture->GetUnit(0)->GetGLRecord()->name);
    Gone(texture);
}

TEST_F(HyTextureTest, TextureListsShareTheUnitsTheyName) {
    const Bytes file = ThreeImages();
    HyTexture* base = new HyTexture(file.data(), TextureSize(file));
    // The same bytes loaded twice give separate units. If they were shared, the count of 3 checked
    // below for unit 0 of the first texture would be higher.
    HyTexture* other = new HyTexture(file.data(), TextureSize(file));
    const HyTexture* array[2] = {base, other};

    // A plain entry is a unit index into the base. With 0x01 in the top byte, the next byte picks
    // a texture of the array and the low part its unit: 0x01010001 is array texture 1, unit 1. In
    // 0x01050002 array index 5 is past the two textures given, so the asked unit 2 is dropped as
    // well and unit 0 of the first texture is used.
    const Bytes list = DdsChunkTextureList({2, 0, 0x01010001, 0x01050002});
    HyTexture* texture = new HyTexture(list.data(), TextureSize(list), base, array, 2);
    ASSERT_FALSE(texture->IsFailed());
    ASSERT_EQ(texture->GetCount(), 4);
    EXPECT_EQ(texture->GetUnit(0), base->GetUnit(2));
    EXPECT_EQ(texture->GetUnit(1), base->GetUnit(0));
    EXPECT_EQ(texture->GetUnit(2), other->GetUnit(1));
    EXPECT_EQ(texture->GetUnit(3),
              base->GetUnit(0));  // beyond the array: its first texture, unit 0
    // One reference from the base and one for each of entries 1 and 3, which both name this unit.
    EXPECT_EQ(base->GetUnit(0)->GetRefCount(), 3);
    EXPECT_EQ(qvTexListEntries(texture->GetTable())[2].name,
              other->GetUnit(1)->GetGLRecord()->name);

    // The list keeps its units alive after the textures they came from go.
    Gone(base);
    Gone(other);
    // Four entries but three units, because unit 0 of the base is named twice.
    EXPECT_EQ(HyTexSysGetUnitCount(), 3);
    Gone(texture);
    EXPECT_EQ(HyTexSysGetUnitCount(), 0);
}

TEST_F(HyTextureTest, TextureListsNamingMissingUnitsAreRefused) {
    const Bytes file = ThreeImages();
    HyTexture* base = new HyTexture(file.data(), TextureSize(file));
    const HyTexture* array[1] = {base};
    struct Case {
        const char* what;
        Bytes list;
        const HyTexture* base;
        const HyTexture* const* array;
        bool failed;
        int32_t level, code;
    };
    // Code 47 appears at both levels: a list longer than the base, 4 entries against 3 units, is
    // reported at level 1 and kept, while an entry whose unit cannot be found fails at level 3.
    // The base does not stand in for a missing array.
    const Case cases[] = {
        {"more entries than the base has units", DdsChunkTextureList({0, 1, 2, 0}), base, nullptr,
         false, 1, 47},
        {"a unit index the base does not have", DdsChunkTextureList({7}), base, nullptr, true, 3,
         47},
        {"a unit index the array's texture does not have", DdsChunkTextureList({0x01000009}), base,
         array, true, 3, 47},
        {"an array entry without an array", DdsChunkTextureList({0x01000000}), base, nullptr, true,
         3, 47},
        {"neither base nor array", DdsChunkTextureList({0}), nullptr, nullptr, true, 3, 48},
        {"not a texture list", DdsChunkGbix(0), base, nullptr, true, 3, 28},
    };
    for (const Case& c : cases) {
        HyTexture* texture = new HyTexture(c.list.data(), TextureSize(c.list), c.base, c.array, 1);
        EXPECT_EQ(texture->IsFailed(), c.failed) << c.what;
        EXPECT_EQ(LastError().level, c.level) << c.what;
        EXPECT_EQ(LastError().code, c.code) << c.what;
        Gone(texture);
        // Whatever references a list took before it was refused or released must be given back, so
        // the base's units return to a count of 1.
        for (int32_t n = 0; n < 3; ++n) EXPECT_EQ(base->GetUnit(n)->GetRefCount(), 1) << c.what;
    }
    Gone(base);
}

TEST_F(HyTextureTest, SetUnitReplacesOneEntry) {
    const Bytes file = ThreeImages();
    HyTexture* texture = new HyTexture(file.data(), TextureSize(file));
    // This surface shares the texture's unit 1, whereas the next one gets a unit of its own from
    // separate data.
    HyTexSurface* same = new HyTexSurface(texture, 1);
    const Bytes image = DdsChunkPvrt(Dds(9));
    HyTexSurface* fresh = new HyTexSurface(image.data(), TextureSize(image));
    ASSERT_FALSE(fresh->IsFailed());
    ASSERT_EQ(texture->Upload(), 1);
    ASSERT_TRUE(texture->IsComplete());

    // Setting the unit that is already in the entry succeeds without touching completeness. The
    // count stays at 2, one for the texture and one for the surface.
    EXPECT_EQ(texture->SetUnit(same, 1), 1);  // already there
    EXPECT_TRUE(texture->IsComplete());
    EXPECT_EQ(texture->GetUnit(1)->GetRefCount(), 2);

    HyTexUnit* old = texture->GetUnit(0);
    // The extra reference keeps the unit alive once the texture lets go of it, so that its count
    // can still be read: 2 before the swap, 1 after.
    old->AddRef();  // watch it
    EXPECT_EQ(texture->SetUnit(fresh, 0), 1);
    // The texture was complete before, but a changed entry means it has to be uploaded again.
    EXPECT_FALSE(texture->IsComplete());
    EXPECT_EQ(old->GetRefCount(), 1);
    EXPECT_EQ(texture->GetUnit(0), fresh->GetUnit());
    EXPECT_EQ(qvTexListEntries(texture->GetTable())[0].name, fresh->GetGLName());
    // This gives back the last reference. Without it the unit count in TearDown would not reach 0.
    HyTexUnit::Drop(old);

    // Valid indices are 0 to 2. An index outside them is refused without marking the texture as
    // failed, unlike a failed surface, which does mark it.
    EXPECT_EQ(texture->SetUnit(fresh, 3), 0);
    EXPECT_EQ(texture->SetUnit(fresh, -1), 0);
    EXPECT_FALSE(texture->IsFailed());
    Gone(same);
    Gone(fresh);
    Gone(texture);
}

TEST_F(HyTextureTest, SurfacesFromDataFromATextureAndAsRenderSurfaces) {
    const Bytes file = ThreeImages();
    HyTexture* texture = new HyTexture(file.data(), TextureSize(file));
    HyTexSurface* fromTexture = new HyTexSurface(texture, 2);
    EXPECT_EQ(fromTexture->GetTag(), PlMakeTag("HTSF"));
    EXPECT_EQ(fromTexture->GetGLName(), texture->GetUnit(2)->GetGLRecord()->name);
    EXPECT_EQ(fromTexture->Prepare(), 1);

    // Index 3 is one past the last unit. A constructor has no result to return, so the surface
    // exists but is failed, names GL texture 0 and cannot be prepared. Prepare then replaces code
    // 47 with 49.
    HyTexSurface* outside = new HyTexSurface(texture, 3);
    EXPECT_TRUE(outside->IsFailed());
    EXPECT_EQ(LastError().code, 47);
    EXPECT_EQ(outside->GetGLName(), 0u);
    EXPECT_EQ(outside->Prepare(), 0);
    EXPECT_EQ(LastError().code, 49);
    EXPECT_EQ(texture->SetUnit(outside, 0), 0);
    EXPECT_TRUE(texture->IsFailed());

    HyTexSurface* render = new HyTexSurface(64, 32, 0xF5000015, nullptr);
    ASSERT_FALSE(render->IsFailed());
    EXPECT_TRUE(render->OwnsRecord());
    // The level queries below read from the bound texture, so the surface's texture must be bound
    // first.
    glBindTexture(GL_TEXTURE_2D, render->GetGLName());
    EXPECT_EQ(LevelParameter(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT), GL_RGBA32F);
    EXPECT_EQ(LevelParameter(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH), 64);

    const Bytes bad = DdsChunkGbix(1);
    HyTexSurface* refused = new HyTexSurface(bad.data(), TextureSize(bad));
    EXPECT_TRUE(refused->IsFailed());
    EXPECT_EQ(LastError().code, 36);

    // A texture of surfaces takes their units.
    HyTexSurface* surfaces[2] = {render, fromTexture};
    HyTexture* table = new HyTexture(surfaces, 2);
    ASSERT_EQ(table->GetCount(), 2);
    EXPECT_EQ(qvTexListEntries(table->GetTable())[0].name, render->GetGLName());
    // The three holders are the texture, the surface made from it and the new table.
    EXPECT_EQ(fromTexture->GetUnit()->GetRefCount(), 3);

    // The list is typed by the common base class because it mixes surfaces and a texture. Surfaces
    // go before the table that took their units, which is fine since the table holds its own
    // references.
    for (HyResource* r : std::vector<HyResource*>{fromTexture, outside, render, refused, table}) {
        Gone(r);
    }
    Gone(texture);
}
