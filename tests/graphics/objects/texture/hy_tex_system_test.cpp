// The texture system and its units: immediate and deferred loading, the
// pending queue served in order one upload per call, flush, deletion of
// waiting units, render-target units by format code.
#include "graphics/objects/texture/hy_tex_system.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "framework/memory/heap.h"
#include "graphics/objects/system/hy_error.h"
#include "graphics/objects/texture/hy_tex_unit.h"
#include "tests/graphics/objects/texture/hy_tex_gl_fixture.h"

namespace {

uint32_t SystemSize(const std::vector<uint8_t>& b) { return uint32_t(b.size()); }

// A PVRT chunk around a 4 x 4 image of 32 bits a pixel: 8 + 128 + 64 = 200 bytes. Different seeds
// give different pixels, so a test can tell which image reached a texture.
std::vector<uint8_t> Image(uint32_t seed) {
    DdsDesc desc;
    desc.width = desc.height = 4;
    return DdsChunkPvrt(DdsMakeImage(desc, seed).bytes);
}

// The 64 bytes of level 0 of a texture.
std::vector<uint8_t> Pixels(GLuint name) {
    // Leaves the texture bound, so a caller that needs another binding has to set it again.
    glBindTexture(GL_TEXTURE_2D, name);
    std::vector<uint8_t> out(64);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, out.data());
    return out;
}

// The same 64 bytes on the file's side: they start behind the 8-byte chunk header and the 128-byte
// DDS header.
std::vector<uint8_t> PixelsOf(const std::vector<uint8_t>& pvrt) {
    return std::vector<uint8_t>(pvrt.begin() + 8 + 128, pvrt.begin() + 8 + 128 + 64);
}

using HyTexSystemTest = HyTexSysGLTest;

}  // namespace

TEST_F(HyTexSystemTest, ImmediateUnitsAreLoadedAtOnce) {
    const std::vector<uint8_t> data = Image(3);
    HyTexGLRecord record = {};
    HyTexUnit* unit = new HyTexUnit(HyTexSysGet(), data.data(), SystemSize(data), &record);
    ASSERT_FALSE(unit->IsFailed());
    EXPECT_TRUE(unit->IsConstructed());
    EXPECT_TRUE(unit->IsLoaded());
    // With deferral off the caller's record gets the final texture at once, not the placeholder.
    EXPECT_NE(record.name, HyTexGetPlaceholderName());
    EXPECT_EQ(unit->GetGLRecord()->name, record.name);
    EXPECT_EQ(Pixels(record.name), PixelsOf(data));
    EXPECT_EQ(HyTexSysGetUnitCount(), 1);
    EXPECT_EQ(HyTexSysGetUnit(0), unit);
    EXPECT_FALSE(HyTexSysIsBusy());
    // Deleting the unit takes it off the system's list and deletes its GL texture too, so the name
    // in the caller's record is dead afterwards.
    delete unit;
    EXPECT_EQ(HyTexSysGetUnitCount(), 0);
    EXPECT_FALSE(glIsTexture(record.name));
}

TEST_F(HyTexSystemTest, BadContainersFailTheUnit) {
    std::vector<uint8_t> cut = Image(3);
    // Keeps 192 of the 200 bytes, so the chunk's size word runs past the end.
    cut.resize(cut.size() - 8);
    const std::vector<uint8_t> other = DdsChunkGbix(1);
    // as_const gives both pointers the same type; a braced list of mixed pointer types would not
    // compile.
    for (const std::vector<uint8_t>* data : {&std::as_const(cut), &other}) {
        HyTexGLRecord record = {};
        HyTexUnit unit(HyTexSysGet(), data->data(), SystemSize(*data), &record);
        EXPECT_TRUE(unit.IsFailed());
        EXPECT_FALSE(unit.IsConstructed());
    }
    // The failed units are gone by now and have left nothing in the list.
    EXPECT_EQ(HyTexSysGetUnitCount(), 0);
    HyTexGLRecord record = {};
    const std::vector<uint8_t> data = Image(1);
    // Good bytes do not help a unit that is given no system.
    HyTexUnit orphan(nullptr, data.data(), SystemSize(data), &record);
    EXPECT_TRUE(orphan.IsFailed());
}

TEST_F(HyTexSystemTest, QueuedUnitsAreUploadedInOrderOnePerServiceCall) {
    // Has to come before the units are made: it decides whether a constructor uploads or queues.
    HyTexSysSetDeferred(1);
    const std::vector<uint8_t> images[3] = {Image(1), Image(2), Image(3)};
    HyTexGLRecord records[3] = {};
    HyTexUnit* units[3];
    for (int i = 0; i < 3; ++i) {
        units[i] = new HyTexUnit(HyTexSysGet(), images[i].data(), SystemSize(images[i]), &records[i]);
        ASSERT_FALSE(units[i]->IsFailed());
        EXPECT_FALSE(units[i]->IsLoaded());
        // Until its turn comes a unit shows the placeholder, so it can already be drawn with.
        EXPECT_EQ(records[i].name, HyTexGetPlaceholderName());
    }
    // current is the unit to be served next, the oldest one waiting.
    EXPECT_EQ(HyTexSysGet()->current, units[0]);
    EXPECT_TRUE(HyTexSysIsBusy());
    for (int call = 0; call < 3; ++call) {
        EXPECT_EQ(HyTexSysService(), 1);
        // After call 0 only unit 0 is loaded, after call 1 units 0 and 1: one upload a call, in
        // the order of construction.
        for (int i = 0; i < 3; ++i) EXPECT_EQ(units[i]->IsLoaded(), i <= call) << call;
        EXPECT_EQ(HyTexSysGet()->done, units[call]);
    }
    EXPECT_FALSE(HyTexSysIsBusy());
    for (int i = 0; i < 3; ++i) {
        // The finished texture is reached through the unit's own record, so code that draws has to
        // ask the unit again after the upload.
        const GLuint name = units[i]->GetGLRecord()->name;
        EXPECT_NE(name, HyTexGetPlaceholderName());
        EXPECT_EQ(Pixels(name), PixelsOf(images[i]));
        // The caller's record still names the placeholder.
        EXPECT_EQ(records[i].name, HyTexGetPlaceholderName());
    }
    for (HyTexUnit* unit : units) delete unit;
    // done pointed at the last unit served. Its deletion has to clear the pointer, or it would
    // refer to freed memory.
    EXPECT_EQ(HyTexSysGet()->done, nullptr);
}

// Mode word 1 uploads a copy; mode word 0 the caller's bytes as they are at
// the service call.
TEST_F(HyTexSystemTest, TheModeWordChoosesBetweenACopyAndTheCallersBytes) {
    HyTexSysSetDeferred(1);
    for (uint32_t mode : {1u, 0u}) {
        HyTexSysSetMode(mode);
        std::vector<uint8_t> data = Image(5);
        const std::vector<uint8_t> original = PixelsOf(data);
        HyTexGLRecord record = {};
        HyTexUnit unit(HyTexSysGet(), data.data(), SystemSize(data), &record);
        // Flips the pixels between construction and upload. It starts behind both headers, so the
        // image still parses.
        for (size_t i = 8 + 128; i < data.size(); ++i) data[i] ^= 0xFF;
        HyTexSysService();
        // With mode 0 the flipped bytes are expected. The caller therefore has to keep its buffer
        // alive and unchanged until the upload is done.
        EXPECT_EQ(Pixels(unit.GetGLRecord()->name), mode != 0 ? original : PixelsOf(data)) << mode;
    }
}

TEST_F(HyTexSystemTest, DeletingTheCurrentWaitingUnitMovesTheQueueOn) {
    HyTexSysSetDeferred(1);
    const std::vector<uint8_t> a = Image(1), b = Image(2), c = Image(3);
    HyTexGLRecord record = {};
    HyTexUnit* unitA = new HyTexUnit(HyTexSysGet(), a.data(), SystemSize(a), &record);
    HyTexUnit* unitB = new HyTexUnit(HyTexSysGet(), b.data(), SystemSize(b), &record);
    HyTexUnit* unitC = new HyTexUnit(HyTexSysGet(), c.data(), SystemSize(c), &record);
    // The deleted unit was next in line, so current has to move on to B instead of pointing at
    // freed memory.
    delete unitA;
    EXPECT_EQ(HyTexSysGet()->current, unitB);
    delete unitC;  // the newest
    // pendingHead is the newest end of the queue and current the oldest. With C gone, both name B.
    EXPECT_EQ(HyTexSysGet()->pendingHead, unitB);
    // One call is enough, since neither deleted unit takes up a turn.
    HyTexSysService();
    EXPECT_TRUE(unitB->IsLoaded());
    EXPECT_FALSE(HyTexSysIsBusy());
    EXPECT_EQ(HyTexSysGet()->pendingHead, nullptr);
    delete unitB;
    EXPECT_EQ(HyTexSysGetUnitCount(), 0);
}

TEST_F(HyTexSystemTest, FlushServesUntilIdleButNotWithTheSwitchOff) {
    HyTexSysSetDeferred(1);
    const std::vector<uint8_t> a = Image(1), b = Image(2);
    HyTexGLRecord record = {};
    HyTexUnit unitA(HyTexSysGet(), a.data(), SystemSize(a), &record);
    // Turned off while unitA is still waiting.
    HyTexSysSetDeferred(0);
    // Returns 1 although nothing was uploaded, so the result does not tell whether the queue is
    // empty. HyTexSysIsBusy does.
    EXPECT_EQ(HyTexSysFlush(), 1);
    EXPECT_FALSE(unitA.IsLoaded());
    EXPECT_EQ(HyTexSysGet()->current, &unitA);

    HyTexSysSetDeferred(1);
    HyTexUnit unitB(HyTexSysGet(), b.data(), SystemSize(b), &record);
    // With the switch on again a single flush serves both units, the one left over from before
    // included.
    EXPECT_EQ(HyTexSysFlush(), 1);
    EXPECT_TRUE(unitA.IsLoaded());
    EXPECT_TRUE(unitB.IsLoaded());
    EXPECT_FALSE(HyTexSysIsBusy());
}

TEST_F(HyTexSystemTest, RenderTargetUnitsFollowTheirFormatCode) {
    struct Case {
        uint32_t code;
        GLenum target, face;
        // 0 marks the depth formats, which are checked by their depth bits instead.
        GLint internalFormat;
        GLint minFilter;
    };
    const Case cases[] = {
        {0xF5000015, GL_TEXTURE_2D, GL_TEXTURE_2D, GL_RGBA32F, GL_LINEAR},
        {0xF5000014, GL_TEXTURE_2D, GL_TEXTURE_2D, GL_RGBA16F, GL_LINEAR},
        {0xF5000000, GL_TEXTURE_2D, GL_TEXTURE_2D, GL_RGBA, GL_LINEAR},
        {0xF7000000, GL_TEXTURE_2D, GL_TEXTURE_2D, 0, GL_NEAREST},
        {0xF8000000, GL_TEXTURE_2D, GL_TEXTURE_2D, 0, GL_LINEAR},
        {0xF9000015, GL_TEXTURE_CUBE_MAP, GL_TEXTURE_CUBE_MAP_NEGATIVE_Z, GL_RGBA32F, GL_LINEAR},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.code);
        HyTexGLRecord record = {};
        // GL accepts only square faces for a cube map.
        const int32_t height = c.target == GL_TEXTURE_CUBE_MAP ? 32 : 16;  // square faces
        HyTexUnit unit(HyTexSysGet(), &record, 32, height, c.code, nullptr, 0);
        ASSERT_FALSE(unit.IsFailed());
        EXPECT_TRUE(unit.IsLoaded());
        EXPECT_EQ(unit.GetFormatCode(), c.code);
        EXPECT_EQ(unit.GetWidth(), 32);
        ASSERT_NE(record.name, 0u);
        glBindTexture(c.target, record.name);
        // Level queries need a face target for a cube map, while binding and filter queries take
        // the cube target.
        EXPECT_EQ(LevelParameter(c.face, 0, GL_TEXTURE_WIDTH), 32);
        EXPECT_EQ(LevelParameter(c.face, 0, GL_TEXTURE_HEIGHT), height);
        if (c.internalFormat != 0) {
            EXPECT_EQ(LevelParameter(c.face, 0, GL_TEXTURE_INTERNAL_FORMAT), c.internalFormat);
        } else {
            // The number of depth bits is left to the driver, so any number above 0 passes.
            EXPECT_GT(LevelParameter(c.face, 0, GL_TEXTURE_DEPTH_SIZE), 0);
        }
        EXPECT_EQ(TexParameter(c.target, GL_TEXTURE_MIN_FILTER), c.minFilter);
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    }
    // The shadow depth texture compares.
    HyTexGLRecord record = {};
    HyTexUnit shadow(HyTexSysGet(), &record, 8, 8, 0xF8000000, nullptr, 0);
    glBindTexture(GL_TEXTURE_2D, record.name);
    EXPECT_EQ(TexParameter(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE), GL_COMPARE_R_TO_TEXTURE);
    // 0xF3 makes no texture but counts as loaded.
    HyTexUnit none(HyTexSysGet(), &record, 8, 8, 0xF3000000, nullptr, 0);
    EXPECT_FALSE(none.IsFailed());
    EXPECT_TRUE(none.IsLoaded());
    // A unit can be loaded and still have no record, so callers have to test the pointer and not
    // rely on IsLoaded alone.
    EXPECT_EQ(none.GetGLRecord(), nullptr);
    EXPECT_EQ(none.ReplaceImage(&record, nullptr, 0), 0);
}

TEST_F(HyTexSystemTest, ReplaceImageFinishesTheWaitingUploadFirst) {
    HyTexSysSetDeferred(1);
    const std::vector<uint8_t> a = Image(1), b = Image(2);
    HyTexGLRecord record = {};
    HyTexUnit unit(HyTexSysGet(), a.data(), SystemSize(a), &record);
    HyTexGLRecord into = {};
    // The unit is still waiting for its first upload. If that stayed in the queue, a later service
    // call would put image a over b.
    ASSERT_EQ(unit.ReplaceImage(&into, b.data(), SystemSize(b)), 1);
    EXPECT_TRUE(unit.IsLoaded());
    EXPECT_FALSE(HyTexSysIsBusy());
    // The given record receives the unit's final name, not the placeholder's.
    EXPECT_EQ(into.name, unit.GetGLRecord()->name);
    EXPECT_EQ(Pixels(into.name), PixelsOf(b));
}

TEST(HyTexSystemNoGL, CreateDestroyAndTheSystemsAnswersWithoutOne) {
    // With no system these calls answer 0 or false instead of failing, so callers need no check of
    // their own.
    EXPECT_EQ(HyTexSysService(), 0);
    EXPECT_EQ(HyTexSysDestroy(), 0);
    EXPECT_FALSE(HyTexSysIsBusy());
    EXPECT_EQ(HyTexSysGetMode(), 0u);
    // This test has no window, so creating and ending a system must work without a GL context.
    ASSERT_EQ(HyTexSysCreate(nullptr, 0), 1);
    // The refused call leaves the first system in place, as the checks below show.
    EXPECT_EQ(HyTexSysCreate(nullptr, 0), 0);  // a second one
    // A new system starts in mode 1, in which queued units upload from a copy.
    EXPECT_EQ(HyTexSysGetMode(), 1u);
    EXPECT_EQ(HyTexSysGet()->GetTag(), PlMakeTag("HTXS"));
    PlHeapInfo info;
    EXPECT_EQ(HyTexSysHeapInfo(&info), 0);  // no heap of its own
    EXPECT_EQ(HyTexSysDestroy(), 1);
    EXPECT_EQ(HyTexSysGet(), nullptr);
}

// Units left when the system ends are reported and no longer reach it: they
// can still be deleted.
TEST(HyTexSystemNoGL, UnitsOutlivingTheSystemAreReportedAndStillDeletable) {
    ASSERT_EQ(HyTexSysCreate(nullptr, 0), 1);
    HyTexGLRecord record = {};
    // A 0xF3 unit makes no texture, which allows a unit to exist here without GL.
    HyTexUnit* unit = new HyTexUnit(HyTexSysGet(), &record, 8, 8, 0xF3000000, nullptr, 0);
    ASSERT_TRUE(unit->IsConstructed());
    // Ending the system succeeds even with a unit left; the leftover shows only in the error
    // report read next.
    EXPECT_EQ(HyTexSysDestroy(), 1);
    EXPECT_EQ(HyErrorLastReport().level, 2);
    EXPECT_EQ(HyErrorLastReport().code, 25);
    // The destructor must not take itself off the list of a system that is gone.
    delete unit;
    EXPECT_EQ(HyTexSysGetUnitCount(), 0);
}
