// Standard-shader variants on the driver: GLSL building with our shader
// texts and the fallback, uniforms and ARB local parameters fed by binding.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "graphics/lib/draw/qv_draw_state.h"
#include "graphics/lib/draw/qv_material_records.h"
#include "graphics/lib/draw/qv_tex_role.h"
#include "graphics/lib/gl/qv_gl_entry.h"
#include "graphics/lib/gl/qv_library.h"
#include "graphics/lib/model/qv_model_file.h"
#include "graphics/lib/shader/qv_shader_bind.h"
#include "graphics/lib/shader/qv_shader_build.h"
#include "graphics/lib/shader/qv_shader_cache.h"
#include "graphics/lib/shader/qv_shader_mesh_options.h"
#include "graphics/lib/view/qv_light_slots.h"
#include "tests/graphics/lib/gl/glx_test_window.h"
#include "tests/graphics/lib/shader/shader_options.h"
#include "tests/support/temp_dir.h"
#include "tools/formats/model_writer.h"
#include "tools/formats/sample_data.h"
#include "tools/formats/std_shader_text.h"

namespace {

// Each test gets its own 32x32 window and GL context, and ends with the shader cache unbound. The
// cache works on memory_, which dies with the fixture, so whatever a test binds has to be let go
// in TearDown.
class QvShaderGl : public ::testing::Test {
protected:
    void SetUp() override {
        window_ = std::make_unique<GlxTestWindow>(32, 32);
        // GTEST_SKIP only leaves SetUp. GoogleTest still calls TearDown afterwards, which is why
        // TearDown tests window_ before making GL calls.
        if (!window_->Skip().empty()) GTEST_SKIP() << window_->Skip();
        ASSERT_TRUE(window_->Ok()) << window_->Error();
        // Entry points can be loaded only once the window has made a context current. The qvgl
        // pointers used below, and the null tests on them, depend on this step.
        qvGlLoadEntryPoints(0);
        qvGlCheckEntryPoints();
        qvLibraryInit(32, 32);
        if (qvgl::glCreateProgramObjectARB == nullptr) GTEST_SKIP() << "no GLSL program objects";
        lights_ = *qvLightStateCurrent();
    }
    void TearDown() override {
        if (window_ && window_->Ok()) {
            // The programs are released while the context is current and the cache still points at
            // the records in memory_. Binding the empty cache first would lose the records that
            // name them.
            qvShaderReleaseAll();
            qvShaderClearSources();
            qvShaderResetCurrentKey();
            *qvLightStateMutable() = lights_;
        }
        // Runs even when SetUp skipped or failed. A null block with capacity 0 leaves the cache
        // with no pointer into memory_.
        QvShaderProfile p;
        qvShaderProfileInit(&p);
        qvShaderCacheBind(&p, nullptr, 0);
    }
    // capacity counts variant records, not bytes. A fresh bind already leaves six variants
    // pending, starting with the plain one, so the tests expect 6 plus whatever they register
    // themselves. Without a profile the defaults of qvShaderProfileInit apply.
    void Bind(int32_t capacity, QvShaderProfile* profile = nullptr) {
        // Zeroed on each bind, so records of an earlier bind cannot be taken for current ones. The
        // assignment may also move the block, so the cache must be bound again right after it.
        memory_.assign(qvShaderProgramRecordSize(capacity), 0);
        QvShaderProfile p;
        qvShaderProfileInit(&p);
        qvShaderCacheBind(profile ? profile : &p, memory_.data(), capacity);
    }
    void Build(std::string_view vertex, std::string_view fragment) {
        // Work space for the build, sized from both text lengths. It stays a member so that a test
        // can pass it again to qvShaderBuildOne with texts of the same lengths.
        sources_.assign(qvShaderSourceBufferSize(vertex.size(), fragment.size()), 0);
        // The result is 0 even when single variants fail to compile. Those show up in
        // qvShaderFailedCount instead, so a test that cares must look there.
        EXPECT_EQ(qvShaderBuildPending(sources_.data(), vertex.data(), vertex.size(),
                                       fragment.data(), fragment.size()),
                  0);
    }
    void BuildStd() { Build(StdShaderVertexText(), StdShaderFragmentText()); }
    // Writes straight into the library's light state and uploads nothing; the values reach a
    // program at the next bind. Every array starts from a different base, so a value sent to the
    // wrong uniform or element shows up: pointEnd[2] is 12, spotEnd[0] is 20.
    void SetLights(int32_t parallel, int32_t point, int32_t spot) {
        QvLightState* l = qvLightStateMutable();
        l->parallelCount = parallel, l->pointCount = point, l->spotCount = spot;
        // All four slots are filled whatever the counts say, so a test can tell whether slots past
        // the count are left out of the upload.
        for (int i = 0; i < 4; ++i) {
            l->pointEnd[i] = 10.0f + float(i), l->pointScale[i] = 0.5f + float(i);
            l->spotEnd[i] = 20.0f + float(i), l->spotScale[i] = 0.25f + float(i);
            l->spotAngleScale[i] = 3.0f + float(i);
        }
    }
    std::unique_ptr<GlxTestWindow> window_;
    // The cache's variant records. They must stay in place for as long as the cache is bound to
    // them.
    std::vector<uint8_t> memory_;
    std::vector<char> sources_;
    QvLightState lights_;
};

// Builds the six variants of a fresh bind plus two registered ones, and checks that all eight
// compiled on their own.
TEST_F(QvShaderGl, OurShaderBuildsTheStandardAndARichVariant) {
    QvShaderProfile p;
    qvShaderProfileInit(&p);
    p.words[QV_PROF_MAX_PARALLEL_LIGHT] = p.words[QV_PROF_MAX_POINT_LIGHT] = 4;
    p.words[QV_PROF_MAX_SPOT_LIGHT] = 4;
    p.words[QV_PROF_MAX_USER_UNIFORM] = 4;
    p.words[QV_PROF_POINTLIGHT_DISTATTEN] = 1;
    p.words[QV_PROF_FOG_MODEL] = 1;
    Bind(32, &p);
    // Lit, textured, skinned; and one with every texture role, shadows and
    // per-fragment lights.
    const QvShaderOptions skinned =
        Opts({{0, 1}, {1, 1}, {6, 1}, {30, 0}, {40, 4}, {39, 3}});
    const QvShaderOptions rich = Opts({{0, 1}, {1, 1}, {2, 1}, {3, 2}, {4, 1}, {5, 2}, {6, 1},
                                       {7, 3}, {8, 1}, {9, 1}, {10, 1}, {11, 1}, {12, 1},
                                       {13, 1}, {14, 1}, {15, 1}, {23, 2}, {31, 1}, {32, -1}});
    ASSERT_GE(qvShaderRegisterOptions(&skinned), 0);
    ASSERT_GE(qvShaderRegisterOptions(&rich), 0);
    BuildStd();
    EXPECT_EQ(qvShaderPendingCount(), 0);
    EXPECT_EQ(qvShaderFailedCount(), 0);
    // Six from the bind, then skinned and rich.
    ASSERT_EQ(qvShaderBuiltCount(), 8);
    std::vector<uint32_t> programs;
    for (int32_t i = 0; i < 8; ++i) {
        const QvShaderVariant* v = qvShaderVariantAt(i);
        EXPECT_EQ(v->kind, QV_VARIANT_GLSL);
        EXPECT_NE(v->program, 0u);
        // A variant that fails may borrow the program of a simpler one and still count as built.
        // Eight different program names rule that out, which the counts alone would not.
        for (uint32_t other : programs) EXPECT_NE(other, v->program) << "served by a fallback";
        programs.push_back(v->program);
    }
    const QvShaderVariant* s = qvShaderFindVariant(qvShaderMakeKey(&skinned));
    ASSERT_NE(s, nullptr);
    // A location of -1 means the linked program has no such active uniform, so these checks prove
    // that the option reached the shader code and was not merely recorded in the key.
    EXPECT_GE(s->locations[QV_LOC_POSITION_MATRIX], 0);
    EXPECT_GE(s->locations[QV_LOC_NORMAL_MATRIX], 0);
    EXPECT_GE(s->locations[QV_LOC_TEX_BASE], 0);
    const QvShaderVariant* r = qvShaderFindVariant(qvShaderMakeKey(&rich));
    ASSERT_NE(r, nullptr);
    EXPECT_GE(r->locations[QV_LOC_TEX_SHADOW2], 0);
    EXPECT_GE(r->locations[QV_LOC_DUAL_PARABOLOID_MATRIX], 0);
    // The build leaves no source text and no failed program behind once it has finished.
    EXPECT_EQ(qvShaderCurrentVertexText(), nullptr);
    EXPECT_EQ(qvShaderFailedProgram(), 0u);
}

// Sources that fail to compile only with two shadow maps.
constexpr char kFailingVertex[] =
    "#if QVGLD_OPT_TEX_SHADOW2 >= 0\nthis does not compile\n#endif\n"
    "void main() { gl_Position = ftransform(); }\n";
// Valid for every option set, so a failure in the tests below can come only from the vertex text.
constexpr char kPlainFragment[] = "void main() { gl_FragColor = vec4(1.0); }\n";

// Field 23 is the number of shadow maps, and kFailingVertex breaks at two of them. So `one` and
// `after` compile, `two` fails but has `one` to fall back on, and `orphan` fails with no
// counterpart of fewer shadow maps registered.
TEST_F(QvShaderGl, AFailingVariantIsServedBySimplerOneOrMarkedFailed) {
    Bind(16);
    const QvShaderOptions one = Opts({{6, 1}, {23, 1}});
    const QvShaderOptions two = Opts({{6, 1}, {23, 2}});
    const QvShaderOptions orphan = Opts({{8, 1}, {23, 2}});  // nothing simpler is built
    const QvShaderOptions after = Opts({{9, 1}});
    qvShaderRegisterOptions(&one);
    qvShaderRegisterOptions(&two);
    qvShaderRegisterOptions(&orphan);
    qvShaderRegisterOptions(&after);
    Build(kFailingVertex, kPlainFragment);
    EXPECT_EQ(qvShaderPendingCount(), 0);
    // Only orphan counts as failed; two is served by another program and is counted as built.
    EXPECT_EQ(qvShaderFailedCount(), 1);
    // Six from the bind, then one, two and after. The tenth variant, orphan, is the failed one.
    EXPECT_EQ(qvShaderBuiltCount(), 6 + 3);
    const QvShaderVariant* v1 = qvShaderFindVariant(qvShaderMakeKey(&one));
    const QvShaderVariant* v2 = qvShaderFindVariant(qvShaderMakeKey(&two));
    ASSERT_NE(v1, nullptr);
    ASSERT_NE(v2, nullptr);
    // Served means sharing the program name, so one GL program can belong to several variants.
    EXPECT_EQ(v2->program, v1->program);
    // A failed variant cannot be found by its key, so a caller sees it just like one that was
    // never registered.
    EXPECT_EQ(qvShaderFindVariant(qvShaderMakeKey(&orphan)), nullptr);
    // after was registered behind the failing variants, so this shows that a failure does not stop
    // the rest of the build.
    EXPECT_NE(qvShaderFindVariant(qvShaderMakeKey(&after)), nullptr);
    // A later build does not try the failed variant again.
    const QvShaderOptions late = Opts({{12, 1}});
    qvShaderRegisterOptions(&orphan);
    qvShaderRegisterOptions(&late);
    // Only late is waiting: registering orphan a second time does not put it back in the queue.
    EXPECT_EQ(qvShaderPendingCount(), 1);
    const int32_t built = qvShaderBuiltCount();
    // sources_ still has the size that Build gave it for these same two texts. sizeof counts the
    // terminating zero, hence the - 1.
    EXPECT_EQ(qvShaderBuildOne(sources_.data(), kFailingVertex, sizeof kFailingVertex - 1,
                               kPlainFragment, sizeof kPlainFragment - 1),
              0);
    EXPECT_EQ(qvShaderBuiltCount(), built + 1);
}

// Takes the shader texts the long way round, through files on disk, and shows that they arrive
// unchanged and build.
TEST_F(QvShaderGl, TheSampleDataShaderFilesBuild) {
    const TempDir dir;
    const std::filesystem::path top = std::filesystem::path(dir.Path()) / "fs";
    ASSERT_TRUE(SampleDataWrite(top.string()));
    // Opened in binary mode so that no line-end translation can spoil the exact comparison below.
    auto read = [](const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    };
    const std::string vertex = read(top / "shader" / "qvstdshader.vert");
    const std::string fragment = read(top / "shader" / "qvstdshader.frag");
    EXPECT_EQ(vertex, StdShaderVertexText());
    EXPECT_EQ(fragment, StdShaderFragmentText());
    // GLSL allows only comments and white space before a #version line, so a text that carried one
    // could not have option macros placed in front of it.
    EXPECT_EQ(vertex.find("#version"), std::string::npos);
    Bind(16);
    // The temporary record lives until the end of the full expression, which covers the call. The
    // pointer from P must not be kept beyond that.
    qvShaderRegisterOptions(P(Opts({{0, 1}, {6, 1}, {12, 1}, {31, 1}, {23, 1}, {40, 2}})));
    Build(vertex, fragment);
    // Six from the bind and the one registered here.
    EXPECT_EQ(qvShaderBuiltCount(), 7);
    EXPECT_EQ(qvShaderFailedCount(), 0);
    std::filesystem::remove_all(top);
}

// Registers the sources once and then builds step by step, one variant per call.
TEST_F(QvShaderGl, BuildOneBuildsOnlyTheFirstPendingFromRegisteredSources) {
    Bind(16);
    const std::string_view v = StdShaderVertexText(), f = StdShaderFragmentText();
    // Sized by the same function as the buffer handed to a direct build.
    std::vector<char> block(qvShaderSourceBufferSize(v.size(), f.size()));
    qvShaderSetSources(block.data(), v.data(), f.data(), v.size(), f.size());
    EXPECT_EQ(qvShaderHasSources(), 1);
    // With null texts and lengths of 0 the call uses the registered sources, so a caller can build
    // one variant at a time without carrying the texts along.
    EXPECT_EQ(qvShaderBuildOne(nullptr, nullptr, 0, nullptr, 0), 0);
    EXPECT_EQ(qvShaderBuiltCount(), 1);
    // One of the six is done and five are left. The next check shows that the one built first is
    // the plain variant.
    EXPECT_EQ(qvShaderPendingCount(), 5);
    EXPECT_NE(qvShaderFindVariant(qvShaderPlainKey()), nullptr);
}

// Follows values from the light state and the user uniform store into a GLSL program, and reads
// them back from the driver rather than from the library's own copy.
TEST_F(QvShaderGl, LitPrimitiveUniformsAndUserUniformsReadBack) {
    QvShaderProfile p;
    qvShaderProfileInit(&p);
    p.words[QV_PROF_MAX_PARALLEL_LIGHT] = p.words[QV_PROF_MAX_POINT_LIGHT] = 4;
    p.words[QV_PROF_MAX_SPOT_LIGHT] = 4;
    p.words[QV_PROF_MAX_USER_UNIFORM] = 2;
    // Both distance words are switched on so that the variant reads the fall-off arrays. A uniform
    // the shader does not use has no location, and there would be nothing to read back.
    p.words[QV_PROF_POINTLIGHT_DISTATTEN] = p.words[QV_PROF_SPOTLIGHT_DISTATTEN] = 1;
    Bind(16, &p);
    BuildStd();
    ASSERT_EQ(qvShaderBuiltCount(), 6);
    // Three different counts, so that swapped uniforms cannot pass.
    SetLights(2, 3, 1);
    // The bind selects the variant and uploads the light state as it stands now, so SetLights has
    // to come first.
    qvShaderBindLitPrim(1, 1, 0);
    const QvShaderVariant* v = qvShaderCurrentVariant();
    ASSERT_NE(v, nullptr);
    EXPECT_TRUE(qvShaderKeyEqual(v->key, qvShaderLitPrimKey(1, 1, 0)));
    GLint counts[3] = {};
    // The three count locations are consecutive in the order parallel, point, spot, which lets one
    // index walk them.
    for (int i = 0; i < 3; ++i) {
        ASSERT_GE(v->locations[QV_LOC_NUM_PARALLEL + i], 0);
        qvgl::glGetUniformivARB(v->program, v->locations[QV_LOC_NUM_PARALLEL + i], &counts[i]);
    }
    EXPECT_EQ(counts[0], 2);
    EXPECT_EQ(counts[1], 3);
    EXPECT_EQ(counts[2], 1);
    const GLint pointEnd2 =
        qvgl::glGetUniformLocationARB(v->program, "qvgluPointLightFallOffEnd[2]");
    // An array name without an index gives the location of element 0, so the value expected below
    // is spotAngleScale[0] = 3 + 0.
    const GLint spotAngle0 = qvgl::glGetUniformLocationARB(v->program, "qvgluSpotLightAngleScale");
    ASSERT_GE(pointEnd2, 0);
    ASSERT_GE(spotAngle0, 0);
    float value = 0;
    qvgl::glGetUniformfvARB(v->program, pointEnd2, &value);
    // pointEnd[2] is 10 + 2. Reading element 2 rather than 0 proves that the whole range was
    // uploaded.
    EXPECT_FLOAT_EQ(value, 12.0f);
    qvgl::glGetUniformfvARB(v->program, spotAngle0, &value);
    EXPECT_FLOAT_EQ(value, 3.0f);
    qvgl::glGetUniformfvARB(v->program, v->locations[QV_LOC_BASE_ALPHA], &value);
    EXPECT_FLOAT_EQ(value, 1.0f);

    const float user[4] = {0.25f, 0.5f, 0.75f, 1.0f};
    // Setting only stores the value; qvShaderUploadUserUniforms sends the stored values to the
    // program that is current.
    qvShaderSetUserUniform(0, user);
    qvShaderSetUserUniform(256, user);  // ignored
    qvShaderUploadUserUniforms();
    const GLint user1 = qvgl::glGetUniformLocationARB(v->program, "qvgluUserUniform[0]");
    ASSERT_GE(user1, 0);
    float back[4] = {};
    qvgl::glGetUniformfvARB(v->program, user1, back);
    EXPECT_FLOAT_EQ(back[2], 0.75f);
    const float zero[4] = {};
    // TearDown does not touch user uniforms, so the test clears the slot that it wrote.
    qvShaderSetUserUniform(0, zero);
}

// The sampler units must follow the position of each texture in the material, and binding the same
// key and material twice must leave GL alone.
TEST_F(QvShaderGl, MeshBindingAssignsSamplerUnitsAndSkipsARepeatedKey) {
    QvShaderProfile p;
    qvShaderProfileInit(&p);
    p.words[QV_PROF_MAX_PARALLEL_LIGHT] = 4;
    Bind(32, &p);
    SetLights(1, 0, 0);
    ModelDesc d;
    ModelMaterialDesc m;
    // Listed in the order in which the units are checked further down: base on unit 0 up to the
    // second user texture on unit 7.
    const uint32_t roles[] = {QV_ROLE_BASE,      QV_ROLE_DECAL,           QV_ROLE_DECAL2,
                              QV_ROLE_SHININESS, QV_ROLE_DUAL_PARABOLOID, QV_ROLE_ADD,
                              QV_ROLE_USER1,     QV_ROLE_USER1 << 1};
    // Entries in canonical role order.
    for (uint32_t role : kQvRoleOrder) {
        // The outer loop fixes the order and this one only filters, so the material gets its
        // entries in the canonical order whatever the order of roles.
        for (uint32_t r : roles) {
            if (r != role) continue;
            ModelTextureDesc t;
            t.flags = r;
            // The add texture alone gets a level other than 1, so the level read back can only
            // have come from its entry.
            t.level = r == QV_ROLE_ADD ? 0.5f : 1.0f;
            m.textures.push_back(t);
        }
    }
    d.materials.push_back(m);
    std::vector<uint8_t> image = ModelWriteFile(d);
    const QvObject* model = qvModelFileLoad(image.data(), image.size());
    ASSERT_NE(model, nullptr);
    QvMeshDrawState state{};
    state.materialEntry = qvObjectMaterials(model);
    state.flags2 = 0;
    state.drawFlags = 0x10000 | QV_DRAW_SPECULAR_OVERRIDE;  // specular, one light per fragment
    // No material has index -1, so the first bind cannot be skipped as a repeat.
    state.lastMaterial = -1;
    QvShaderOptions o;
    // Takes the options from the same material and draw flags that the bind will use. The key
    // registered here is therefore the one qvShaderBindMesh looks for.
    ASSERT_EQ(qvShaderMeshOptions(&o, state.materialEntry, nullptr, state.drawFlags, 0), 0);
    ASSERT_GE(qvShaderRegisterOptions(&o), 0);
    BuildStd();
    const QvShaderVariant* v = qvShaderFindVariant(qvShaderMakeKey(&o));
    ASSERT_NE(v, nullptr);
    // Forgets any key bound earlier, so the next call really binds.
    qvShaderResetCurrentKey();
    qvShaderBindMesh(&state);
    ASSERT_EQ(qvShaderCurrentVariant(), v);
    const int32_t samplers[] = {QV_LOC_TEX_BASE,      QV_LOC_TEX_DECAL,
                                QV_LOC_TEX_DECAL2,    QV_LOC_TEX_SHININESS,
                                QV_LOC_TEX_DUAL_PARABOLOID, QV_LOC_TEX_ADD,
                                QV_LOC_TEX_USER1,     QV_LOC_TEX_USER1 + 1};
    // Unit 0 is also the value a fresh sampler uniform has; units 1 to 7 are the ones that prove
    // the assignment.
    for (int32_t unit = 0; unit < 8; ++unit) {
        ASSERT_GE(v->locations[samplers[unit]], 0) << unit;
        GLint got = -1;
        qvgl::glGetUniformivARB(v->program, v->locations[samplers[unit]], &got);
        EXPECT_EQ(got, unit);
    }
    float level = 0;
    qvgl::glGetUniformfvARB(v->program, v->locations[QV_LOC_ADD_LEVEL], &level);
    EXPECT_FLOAT_EQ(level, 0.5f);

    // Same key, same material: nothing is bound again.
    state.lastMaterial = state.material;
    // Takes the program away without telling the library. If the repeated bind did any work, a
    // program would be current again; 0 afterwards means that it was skipped.
    qvgl::glUseProgramObjectARB(0);
    qvShaderBindMesh(&state);
    GLint current = -1;
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    EXPECT_EQ(current, 0);
    // A missing variant with auto-register: plain bound, key registered.
    qvShaderSetAutoRegister(1);
    state.drawFlags = QV_DRAW_NO_LIGHTING;  // another key
    // Noted first, because the count must grow by exactly the one key that the bind misses.
    const int32_t registered = qvShaderRegisteredCount();
    qvShaderBindMesh(&state);
    // Switched off again at once, since TearDown does not reset this setting.
    qvShaderSetAutoRegister(0);
    EXPECT_EQ(qvShaderRegisteredCount(), registered + 1);
    EXPECT_EQ(qvShaderCurrentVariant(), qvShaderFindVariant(qvShaderPlainKey()));
    // The current key is left at all ones, not at the key that was missed. Had the missed key been
    // kept, a later bind could pass for a repeat and stay with the plain variant.
    EXPECT_EQ(qvShaderCurrentKey().words[0], 0xFFFFFFFFu);
}

// Hand-written ARB programs: read every local parameter so that none is
// optimised away is not needed (locals are state of the program object).
constexpr char kArbVertex[] =
    "!!ARBvp1.0\nMOV result.position, vertex.position;\nEND\n";
// Passes the colour through. The program's output is never looked at; the test reads only its
// parameters.
constexpr char kArbFragment[] = "!!ARBfp1.0\nMOV result.color, fragment.color;\nEND\n";

// Leaves the new program bound to target. The length passed excludes the terminating zero, as
// glProgramStringARB expects.
GLuint MakeArb(GLenum target, const char* text) {
    GLuint name = 0;
    qvgl::glGenProgramsARB(1, &name);
    qvgl::glBindProgramARB(target, name);
    qvgl::glProgramStringARB(target, GL_PROGRAM_FORMAT_ASCII_ARB, GLsizei(std::strlen(text)), text);
    return name;
}

// Pins the numbering of local parameters for a profile of 4 point lights, 4 spot lights and 1 user
// uniform. In the vertex program the counts are 0 to 2, point ends from 3, point scales from 7,
// spot ends from 11, spot scales from 15, angle scales from 19, palette from 31, normal matrices
// from 95 and the user value at 143. A changed layout breaks hand-written programs, which address
// these by number.
TEST_F(QvShaderGl, ArbPairGetsLightsPaletteAndUserParameters) {
    if (qvgl::glGenProgramsARB == nullptr || qvgl::glGetProgramLocalParameterfvARB == nullptr) {
        GTEST_SKIP() << "no ARB programs";
    }
    QvShaderProfile p;
    qvShaderProfileInit(&p);
    p.words[QV_PROF_MAX_PARALLEL_LIGHT] = p.words[QV_PROF_MAX_POINT_LIGHT] = 4;
    p.words[QV_PROF_MAX_SPOT_LIGHT] = 4;
    p.words[QV_PROF_MAX_USER_UNIFORM] = 1;
    Bind(16, &p);
    // The GLSL program is 0, because an ARB variant consists of a vertex and a fragment program
    // instead.
    const QvShaderPrograms pair = {QV_VARIANT_ARB, 0, MakeArb(GL_VERTEX_PROGRAM_ARB, kArbVertex),
                                   MakeArb(GL_FRAGMENT_PROGRAM_ARB, kArbFragment)};
    const QvShaderOptions lit = Opts({{0, 1}});
    // Nothing is compiled from sources in this test, so this pair is the only program that the
    // bind below can find.
    ASSERT_GE(qvShaderAddProgram(&pair, &lit), 0);
    SetLights(2, 3, 1);
    const float user[4] = {7, 8, 9, 10};
    qvShaderSetUserUniform(0, user);
    qvShaderBindLitPrim(1, 0, 0);
    ASSERT_NE(qvShaderCurrentVariant(), nullptr);
    EXPECT_TRUE(glIsEnabled(GL_VERTEX_PROGRAM_ARB));
    QvMatrix palette[16];
    uint16_t slots[16];
    // Each matrix carries its own index as x translation, and the slots run backwards. Palette
    // entry 0 must then show 15 and entry 15 must show 0, which fails if the slot table is
    // ignored.
    for (int j = 0; j < 16; ++j) {
        qvMtxIdentity(&palette[j]);
        palette[j].m[0] = 2.0f;
        palette[j].m[12] = float(j);
        slots[j] = uint16_t(15 - j);
    }
    qvShaderUploadPalette(palette, slots, 16);
    qvShaderUploadUserUniforms();
    // Reads from whichever vertex program is bound, so it works only while the pair is still
    // current.
    auto vp = [](int i) {
        float v[4] = {};
        qvgl::glGetProgramLocalParameterfvARB(GL_VERTEX_PROGRAM_ARB, GLuint(i), v);
        return std::vector<float>(v, v + 4);
    };
    auto fp = [](int i) {
        float v[4] = {};
        qvgl::glGetProgramLocalParameterfvARB(GL_FRAGMENT_PROGRAM_ARB, GLuint(i), v);
        return v[0];
    };
    EXPECT_EQ(vp(0)[0], 2.0f);
    EXPECT_EQ(vp(1)[0], 3.0f);
    EXPECT_EQ(vp(2)[0], 1.0f);
    // The fragment program has no counts in front, so its point ends start at 0 and its scales at
    // 4, against 3 and 7 in the vertex program.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(vp(3 + i)[0], 10.0f + float(i));
        EXPECT_EQ(fp(i), 10.0f + float(i));
        EXPECT_EQ(vp(7 + i)[0], 0.5f + float(i));
        EXPECT_EQ(fp(4 + i), 0.5f + float(i));
    }
    EXPECT_EQ(vp(6)[0], 0.0f);  // only three point lights
    EXPECT_EQ(vp(11)[0], 20.0f);
    EXPECT_EQ(vp(15)[0], 0.25f);
    EXPECT_EQ(vp(19)[0], 3.0f);
    // Palette matrix j is matrices[15 - j]: translation x = 15 - j.
    EXPECT_EQ(vp(31 + 4 * 0 + 3)[0], 15.0f);
    // Each palette matrix takes four parameters, with the translation in the fourth. Entry 15
    // starts at 31 + 60 = 91, so its translation is in 94.
    EXPECT_EQ(vp(31 + 4 * 15 + 3)[0], 0.0f);
    EXPECT_EQ(vp(31 + 4 * 15)[0], 2.0f);
    // 95 follows the palette: 31 + 16 * 4.
    EXPECT_FLOAT_EQ(vp(95)[0], 0.5f);  // inverse transpose of scale 2
    // Normal matrices take three parameters each, so the last one of entry 15 is 95 + 15 * 3 + 2 =
    // 142. The z scale was 1 and stays 1.
    EXPECT_FLOAT_EQ(vp(142)[2], 1.0f);
    // The first parameter after the normal matrices, 95 + 16 * 3.
    EXPECT_EQ(vp(143), (std::vector<float>{7, 8, 9, 10}));
    EXPECT_EQ(fp(28), 7.0f);
    const float zero[4] = {};
    qvShaderSetUserUniform(0, zero);
}

}  // namespace

namespace {

// Options of meshes made by the model writer (the texture unit limit comes
// from the probe, hence the GL fixture).
TEST_F(QvShaderGl, MeshOptionsFromWriterMadeMaterials) {
    ModelDesc d;
    ModelMaterialDesc second;  // user profile word, normal map (AXLY), base, environment
    // entryFlags tells the two kinds of material entry apart: 6 here, 1 for the other below. They
    // are pushed in this order, so mats[0] is the second kind and mats[1] the first.
    second.entryFlags = 6;
    second.userProfile = 3;
    second.userFlags = 0x300;
    second.flags = QV_MAT_TWO_SIDED;
    second.colour.specular[1] = 0.5f;
    const float level = 1.0f;
    // Copies the bit pattern of the float. A plain assignment could convert the value instead.
    std::memcpy(&second.colour.modeOrLevel, &level, 4);
    ModelTextureDesc t;
    t.flags = uint32_t(QV_ROLE_NORMAL) | uint32_t(QV_TEX2_AXLY_NORMAL);
    t.source = 2;
    second.textures.push_back(t);
    t.flags = QV_ROLE_BASE;
    t.source = 1;
    second.textures.push_back(t);
    t.flags = QV_ROLE_DUAL_PARABOLOID;
    second.textures.push_back(t);
    t.flags = QV_ROLE_ENV_MASK;
    t.source = -1;
    second.textures.push_back(t);
    d.materials.push_back(second);
    ModelMaterialDesc first;  // GL_MODULATE, then an unknown mode, then GL_ADD
    first.entryFlags = 1;
    first.flags = QV_MAT_UNLIT;
    for (auto [mode, flags] : {std::pair<int, uint32_t>{GL_MODULATE, 0x200}, {0x1234, 0x1},
                               {GL_ADD, 0x800}}) {
        ModelTextureDesc e;
        e.source = mode;
        e.flags = flags;
        first.textures.push_back(e);
    }
    d.materials.push_back(first);
    ModelBufferDesc skinned;
    // One vertex with 3 bone indices and 2 weights; the skinning case below expects the bone
    // count, 3, in field 40.
    skinned.vertexCount = 1;
    skinned.attribs.push_back({QV_ATTR_POSITION, 3, QV_GL_FLOAT, std::vector<uint8_t>(12)});
    skinned.attribs.push_back({QV_ATTR_BONES, 3, QV_GL_UNSIGNED_BYTE, std::vector<uint8_t>(3)});
    skinned.attribs.push_back({QV_ATTR_WEIGHTS, 2, QV_GL_UNSIGNED_BYTE, std::vector<uint8_t>(2)});
    skinned.palette = {0, 1, 2};
    d.matrixSlotCount = 3;
    d.nodes.resize(1);
    d.buffers.push_back(skinned);
    std::vector<uint8_t> image = ModelWriteFile(d);
    const QvObject* model = qvModelFileLoad(image.data(), image.size());
    ASSERT_NE(model, nullptr);
    const QvListEntry* mats = qvObjectMaterials(model);
    const QvListEntry* vb = qvObjectVertexBuffers(model);

    struct Case {
        const char* what;
        int material;
        uint32_t drawFlags, flags2;
        std::map<int, int> expect;  // fields not named must be 0
    };
    // Each case changes the draw flags or flags2 and lists the fields that should be set. In the
    // skinning case flags2 is 2 | 5 << 2 = 22, and 22 >> 2 gives the 5 in field 39. In the masked
    // case 0x400 >> 2 is 0x100, and & 0x7F leaves 0.
    const Case cases[] = {
        {"second kind", 0, 0, 0,
         {{0, 1}, {1, 1}, {2, 1}, {5, 2}, {6, 1}, {10, 1}, {11, 1}, {30, 2}, {31, 1}, {32, -1},
          {38, 3 + 4 + 8}}},
        {"no specular, two fragment lights, GPU skinning", 0, 0x400 | 0x20000, 2 | (5 << 2),
         {{0, 1}, {2, 1}, {3, 2}, {5, 2}, {6, 1}, {10, 1}, {11, 1}, {30, 2}, {31, 1}, {32, -1},
          {38, 15}, {39, 5}, {40, 3}}},
        {"normal map masked, shadows and a sampler", 0, 0x80 | (2u << 29), 0x400 | 0x4000000,
         {{6, 1}, {10, 1}, {11, 1}, {30, 1}, {31, -1}, {38, 3 + 8}, {23, 2}, {24, 1},
          {39, 0x400 >> 2 & 0x7F}}},
        {"no textures keeps the user profile", 0, 0x800 | 0x80, 0, {{38, 11}}},
        {"first kind: unknown mode repeats the role before", 1, 0, 0,
         {{6, 1}, {13, 1}, {30, 1}, {31, -1}, {32, 3}}},
    };
    for (const Case& c : cases) {
        QvShaderOptions o;
        ASSERT_EQ(qvShaderMeshOptions(&o, &mats[c.material], &vb[0], c.drawFlags, c.flags2), 0)
            << c.what;
        // Checks every field, not only those listed, so an option that gets switched on by mistake
        // fails too. The record is not initialised here, so the zeros must come from the call.
        for (int f = 0; f < QV_OPT_FIELDS; ++f) {
            const auto it = c.expect.find(f);
            EXPECT_EQ(o.field[f], it == c.expect.end() ? 0 : it->second) << c.what << ", field " << f;
        }
    }
    // An entry with flags 0 is neither kind of material and is refused with -1.
    QvListEntry unknown = {0, 0};
    QvShaderOptions o;
    EXPECT_EQ(qvShaderMeshOptions(&o, &unknown, &vb[0], 0, 0), -1);
}

}  // namespace

namespace {

// Red of the window's centre after drawing a white square facing +z at z = 0
// through the lit-primitive variant, lit by one point light (near 20, far
// 100) set up from light data at (0, 0, distance). Lit per vertex: the light
// stands far off against the square's size.
int PointLitRed(float distance) {
    // Starts from a clean light state, so a second call is not affected by the distance of the one
    // before.
    qvLightResetAll();
    qvLightSetViewMatrix(nullptr);
    qvLightSetAmbient(0, 0, 0);
    const float white[4] = {1, 1, 1, 1};
    const QvVector at = {0, 0, distance};
    QvLightData data = {};
    qvLightDataPoint(&data, white, 1.0f, &at, 20.0f, 100.0f);
    qvLightSetFromData(0, &data, QV_LIGHTTYPE_POINT);
    qvLightSetSlot(0, 1);
    qvLightApplyAll();

    // With identity matrices the square from -1 to 1 fills the whole window, and the light's
    // position needs no conversion.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    // With black ambient, emission and specular, the red channel holds nothing but the diffuse
    // light.
    const float black[4] = {0, 0, 0, 1};
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, black);
    glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, black);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, black);
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, white);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // The program is unbound by a direct GL call at the end of this function. Without the reset,
    // the next call's bind could pass for a repeat and the square would be drawn with no program.
    qvShaderResetCurrentKey();
    qvShaderBindLitPrim(1, 0, 0);
    glBegin(GL_QUADS);
    glNormal3f(0, 0, 1);
    glVertex3f(-1, -1, 0);
    glVertex3f(1, -1, 0);
    glVertex3f(1, 1, 0);
    glVertex3f(-1, 1, 0);
    glEnd();
    qvgl::glUseProgramObjectARB(0);
    uint8_t pixel[4] = {};
    // The centre of the 32x32 window.
    glReadPixels(16, 16, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    return pixel[0];
}

// The game's profile leaves the distance words at 0; a point light still
// reaches only as far as its record says.
TEST_F(QvShaderGl, PointLightFallsOffFromItsNearToItsFarDistance) {
    QvShaderProfile p;
    qvShaderProfileInit(&p);
    p.words[QV_PROF_MAX_PARALLEL_LIGHT] = 4;
    p.words[QV_PROF_MAX_POINT_LIGHT] = 2;
    Bind(16, &p);
    BuildStd();
    ASSERT_NE(qvShaderFindVariant(qvShaderLitPrimKey(1, 0, 0)), nullptr);

    // The light falls off linearly as (100 - d) / (100 - 20), held to 0..1. At 10 and 20 it is
    // full, at 60 it is 40 / 80 = 0.5 or about 128 of 255, and from 100 on it is 0.
    const int inside = PointLitRed(10.0f), atNear = PointLitRed(20.0f), midway = PointLitRed(60.0f);
    const int atFar = PointLitRed(100.0f), beyond = PointLitRed(140.0f);
    EXPECT_GE(inside, 250);
    EXPECT_GE(atNear, 250);
    // The margin covers rounding and the corners, which lie slightly farther from the light than
    // the centre does.
    EXPECT_NEAR(midway, 128, 8);
    EXPECT_LE(atFar, 2);
    EXPECT_EQ(beyond, 0);
    // The point light is still set in slot 0, so it is cleared and the cleared state applied.
    qvLightResetAll();
    qvLightApplyAll();
}

}  // namespace
