/*
 * Checks texture lists, which are a header followed by entries in memory supplied by the caller,
 * and the binding of their entries to texture units. The plain tests cover layout and the
 * process-wide current list. The GL tests bind real texture names and read them back per unit,
 * which also shows what stays unchanged when an index, a list or a unit cannot be used.
 */
#include "graphics/lib/view/qv_tex_list.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "graphics/lib/gl/qv_gl_entry.h"
#include "graphics/lib/gl/qv_library.h"
#include "graphics/lib/view/qv_view.h"
#include "tests/graphics/lib/gl/glx_test_window.h"

namespace {

// The current list is process-wide: each test starts with none.
class QvTexListTest : public ::testing::Test {
protected:
    void SetUp() override { qvTexListSetCurrent(nullptr); }
    void TearDown() override { qvTexListSetCurrent(nullptr); }
};

TEST_F(QvTexListTest, InitLaysTheEntriesAfterTheHeader) {
    EXPECT_EQ(qvTexListSize(0), 8);
    // The header takes 8 bytes and an entry 16, so 3 entries need 8 + 3 x 16 = 56.
    EXPECT_EQ(qvTexListSize(3), 56);

    alignas(8) unsigned char block[72];
    // The pattern proves that the entries are zeroed and that the 16 spare bytes after the list
    // are not written.
    std::memset(block, 0xAB, sizeof block);
    QvTexList* list = nullptr;
    qvTexListInit(&list, 3, block);
    ASSERT_EQ(static_cast<void*>(list), static_cast<void*>(block));
    EXPECT_EQ(list->count, 3);
    EXPECT_EQ(static_cast<void*>(qvTexListEntries(list)), static_cast<void*>(block + 8));
    for (int i = 8; i < 56; ++i) EXPECT_EQ(block[i], 0) << i;
    for (int i = 56; i < 72; ++i) EXPECT_EQ(block[i], 0xAB) << i;  // beyond the list

    QvTexList* empty = nullptr;
    unsigned char small[8];
    qvTexListInit(&empty, 0, small);
    EXPECT_EQ(empty->count, 0);
}

TEST_F(QvTexListTest, CurrentList) {
    QvTexList* got = nullptr;
    EXPECT_EQ(qvTexListGetCurrent(&got), -1);
    EXPECT_EQ(got, nullptr);
    alignas(8) unsigned char block[24];
    QvTexList* list = nullptr;
    qvTexListInit(&list, 1, block);
    EXPECT_EQ(qvTexListSetCurrent(list), 1);
    // A null result pointer gives -1 even though a list is current.
    EXPECT_EQ(qvTexListGetCurrent(nullptr), -1);
    EXPECT_EQ(qvTexListGetCurrent(&got), 1);
    EXPECT_EQ(got, list);
}

// Binding on real texture units: names read back per unit.
class QvTexUnitGl : public QvTexListTest {
protected:
    void SetUp() override {
        QvTexListTest::SetUp();
        // The view is saved ahead of the early return because TearDown restores it even when there
        // is no window.
        saved_ = *qvViewCurrent();
        if (!m_window.Skip().empty() || !m_window.Ok()) return;
        qvGlLoadEntryPoints(0);
        qvLibraryInit(32, 32);
        glGenTextures(3, m_names);
        qvTexListInit(&m_list, 3, m_block);
        // Initialising the list zeroes its entries, so the names have to be filled in afterwards.
        for (int i = 0; i < 3; ++i) qvTexListEntries(m_list)[i].name = m_names[i];
    }
    void TearDown() override {
        if (m_window.Ok()) glDeleteTextures(3, m_names);
        *qvViewCurrent() = saved_;
        // The current list may point into m_block, so it is cleared before the fixture goes away.
        QvTexListTest::TearDown();
    }
    static GLint ActiveUnit() {
        GLint unit = 0;
        glGetIntegerv(GL_ACTIVE_TEXTURE, &unit);
        return unit - GL_TEXTURE0;
    }
    static GLuint BoundOn(int unit) {
        // GL reports the binding of the active unit, so the helper switches to the unit asked for
        // and then back. Otherwise the ActiveUnit checks in the tests would see the helper's own
        // change.
        const GLint active = ActiveUnit();
        qvgl::glActiveTexture(GLenum(GL_TEXTURE0 + unit));
        GLint name = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &name);
        qvgl::glActiveTexture(GLenum(GL_TEXTURE0 + active));
        return GLuint(name);
    }

    GlxTestWindow m_window{16, 16};
    GLuint m_names[3] = {};
    alignas(8) unsigned char m_block[56];
    QvTexList* m_list = nullptr;
    QvView saved_;
};

TEST_F(QvTexUnitGl, BindsEntriesBelowTheUnitLimit) {
    REQUIRE_GLX_WINDOW(m_window);
    ASSERT_NE(qvgl::glActiveTexture, nullptr);
    const int32_t limit = qvLibraryGetCaps()->textureUnits;
    // The test uses units 0 to 3, which must all lie below the limit.
    ASSERT_GE(limit, 4);

    // Binding from a list also makes that list current, which the later qvTexUnitBindCurrent call
    // depends on.
    EXPECT_EQ(qvTexUnitBindFromList(1, m_list, 2), 1);
    EXPECT_EQ(ActiveUnit(), 1);
    EXPECT_EQ(BoundOn(1), m_names[2]);
    QvTexList* current = nullptr;
    ASSERT_EQ(qvTexListGetCurrent(&current), 1);
    EXPECT_EQ(current, m_list);

    EXPECT_EQ(qvTexUnitBindCurrent(3, 0), 1);
    EXPECT_EQ(ActiveUnit(), 3);
    EXPECT_EQ(BoundOn(3), m_names[0]);

    // A negative index only selects the unit and leaves the current list.
    qvTexListSetCurrent(nullptr);
    EXPECT_EQ(qvTexUnitBindFromList(2, m_list, -1), 1);
    EXPECT_EQ(ActiveUnit(), 2);
    EXPECT_EQ(BoundOn(2), 0u);
    EXPECT_EQ(qvTexListGetCurrent(&current), -1);

    EXPECT_EQ(qvShaderSetTexture(0, &qvTexListEntries(m_list)[1]), 1);
    EXPECT_EQ(ActiveUnit(), 0);
    EXPECT_EQ(BoundOn(0), m_names[1]);
    EXPECT_EQ(qvShaderSetTexture(1, nullptr), 1);  // select only
    EXPECT_EQ(ActiveUnit(), 1);
    // Unit 1 still holds the texture bound at the start of the test, so a null entry does not
    // unbind.
    EXPECT_EQ(BoundOn(1), m_names[2]);

    // At the limit nothing happens.
    EXPECT_EQ(qvShaderSetTexture(limit, &qvTexListEntries(m_list)[0]), 1);
    EXPECT_EQ(ActiveUnit(), 1);
    EXPECT_EQ(BoundOn(1), m_names[2]);
    EXPECT_EQ(qvTexUnitBindFromList(limit, m_list, 0), 1);
    EXPECT_EQ(ActiveUnit(), 1);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(QvTexUnitGl, IndexBeyondTheListOrNoListSelectsTheUnitOnly) {
    REQUIRE_GLX_WINDOW(m_window);
    // A valid binding comes first, so that the out-of-range index can be seen to leave it in
    // place.
    EXPECT_EQ(qvTexUnitBindFromList(1, m_list, 1), 1);
    EXPECT_EQ(qvTexUnitBindFromList(1, m_list, 3), 1);  // index == count
    EXPECT_EQ(ActiveUnit(), 1);
    EXPECT_EQ(BoundOn(1), m_names[1]);
    qvTexListSetCurrent(nullptr);
    EXPECT_EQ(qvTexUnitBindCurrent(2, 0), 1);
    EXPECT_EQ(ActiveUnit(), 2);
    EXPECT_EQ(BoundOn(2), 0u);
}

}  // namespace
