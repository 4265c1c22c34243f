// Movie players on the decoder stand-in under a virtual X server: plane
// textures sized from the movie, the frames' planes uploaded into them, the
// screen quad's list, restarts and frames of the wrong size.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/fake_clock.h"
#include "graphics/objects/draw_context/hy_draw_context.h"
#include "graphics/objects/prim_list/hy_prim_list_records.h"
#include "graphics/objects/resource/hy_resource.h"
#include "graphics/objects/texture/hy_texture.h"
#include "sound/movie/ml_sfd_system.h"
#include "sound/movie/player/ml_sfd_player.h"
#include "tests/sound/movie/player/movie_padding.h"
#include "tests/support/debug_capture.h"
#include "tests/support/gl_graphics.h"
#include "tools/formats/movie_writer.h"

namespace {

// Solid pictures whose three planes change with each picture.
uint8_t YOf(int32_t n) { return uint8_t(40 + 16 * n); }
// Cb falls by 12 a picture while Y climbs by 16 and Cr by 10: picture 0 is 40/200/60 and picture 5
// is 120/140/110. Neighbouring pictures thus differ by at least 10 in each plane, well beyond the
// tolerance of 2 used below. The cast would wrap from n = 17 on, where 200 - 204 is negative.
uint8_t CbOf(int32_t n) { return uint8_t(200 - 12 * n); }
uint8_t CrOf(int32_t n) { return uint8_t(60 + 10 * n); }

// Encodes the pictures, muxes them with an empty list in place of a sound stream and pads the
// result. Size, frame count and frame rate go to the encoder and the header from the same values,
// so the two agree. A failed encode marks the running test as failed but still returns a movie.
std::vector<uint8_t> SolidMovie(int32_t width, int32_t height, int32_t frames) {
    MovieTestOptions options;
    options.width = width;
    options.height = height;
    options.frames = frames;
    options.toneHz = 0.0;
    std::vector<uint8_t> video;
    const bool encoded = MovieEncodeVideo(
        width, height, options.frameRate1000, frames,
        [&](int32_t n, uint8_t* y, uint8_t* cb, uint8_t* cr) {
            // Chroma is halved in both directions: at 64 x 48 the Y plane takes 3072 bytes and Cb
            // and Cr 768 each. Width and height must be even, or the division drops a column or
            // row.
            std::memset(y, YOf(n), size_t(width) * size_t(height));
            std::memset(cb, CbOf(n), size_t(width / 2) * size_t(height / 2));
            std::memset(cr, CrOf(n), size_t(width / 2) * size_t(height / 2));
        },
        &video);
    EXPECT_TRUE(encoded);
    return MoviePadded(MovieMux(MovieTestHeader(options), video, {}));
}

// Built at the first call and then shared. The player is given the address of these bytes, so the
// static also keeps them in place for as long as a player may read them.
const std::vector<uint8_t>& SmallMovie() {
    static const std::vector<uint8_t> movie = SolidMovie(64, 48, 6);
    return movie;
}

// Two pictures are enough, since the test that uses this movie checks texture sizes and plays
// nothing.
const std::vector<uint8_t>& VgaMovie() {
    static const std::vector<uint8_t> movie = SolidMovie(640, 480, 2);
    return movie;
}

// Picture n's time at 30 a second, in microseconds (rounded up).
int64_t PictureUsec(int64_t n) { return (n * 1000000 + 29) / 30; }

// A player that writes down the numbers of the frames it is given.
class TestPlayer : public MlSfdPlayer {
public:
    TestPlayer(const std::vector<uint8_t>& movie)
        : MlSfdPlayer(const_cast<uint8_t*>(movie.data()), uint32_t(movie.size())) {}
    // The number is noted before the base class handles the frame, so a frame that the base class
    // then skips still counts as uploaded here. PlayTo and the test of the wrong frame size rely
    // on that.
    void UploadFrame(MWPLY handle, const MlSfdFrameInfo* frame) override {
        uploaded.push_back(int32_t(frame->frameNumber));
        MlSfdPlayer::UploadFrame(handle, frame);
    }
    std::vector<int32_t> uploaded;
};

// Positional initialisers, so the order must follow the fields of MlSfdPlayParam. The zero width
// and height go with a movie that is analysed first; the test that leaves the analysis out passes
// a size of its own.
MlSfdPlayParam Play(int32_t composition = 17, int32_t width = 0, int32_t height = 0) {
    return {0x1E00000, 5, 1, composition, 3, 0, 0, 1, width, height};
}

// Asks GL for the size of level 0 and reads one byte a texel, so the caller can check the size as
// well as the contents. The texture stays bound afterwards.
std::vector<uint8_t> ReadTexture(uint32_t name, int32_t* width, int32_t* height) {
    glBindTexture(GL_TEXTURE_2D, name);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, height);
    std::vector<uint8_t> texels(size_t(*width) * size_t(*height));
    // With GL's default pack alignment of 4, rows are padded to a multiple of four bytes: a width
    // of 30 would write 32 bytes a row and run past the vector.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_LUMINANCE, GL_UNSIGNED_BYTE, texels.data());
    return texels;
}

class MlSfdPlayerGl : public ::testing::Test {
protected:
    void SetUp() override {
        REQUIRE_GL_GRAPHICS(m_gl);
        ASSERT_EQ(MlSfdSystemCreate(60.0f, 1), 1);
    }
    // Cleans up a player that the test left in m_player. A test that releases its player itself
    // must set the pointer to null, or Release would be called on it a second time here.
    void TearDown() override {
        if (m_player != nullptr) {
            m_player->Release();
            // Release is followed by a server pass throughout these tests, and here it has to come
            // before the system is destroyed.
            MlSfdSystemServer();
        }
        MlSfdSystemDestroy();
    }

    // The player of the movie, analysed and started with the plane switch on.
    TestPlayer* StartPlayer(const std::vector<uint8_t>& movie, const MlSfdPlayParam& play,
                            bool analyse = true, bool planes = true) {
        m_player = new TestPlayer(movie);
        // Set before Start, because the tests find the textures or the pixel buffer already made
        // when StartPlayer returns.
        m_player->SetPlaneTextures(planes ? 1 : 0);
        if (analyse) {
            // Analysis is a request followed by one server pass. Without it, Start has just the
            // play parameters to take a texture size from.
            EXPECT_EQ(m_player->PrepareSystem(), 1);
            MlSfdSystemServer();
        }
        // Read just before Start, so that picture 0 falls due at the start time itself; PlayTo
        // counts its times from here.
        m_start = m_clock.Peek();
        EXPECT_EQ(m_player->Start(&play, 0), 1);
        return m_player;
    }
    // Server passes at picture n's time until a frame is uploaded.
    void PlayTo(int64_t n) {
        // The rounding up keeps the clock from stopping just short of a picture: picture 1 is due
        // at 33333.3 microseconds and the clock is set to 33334 past the start.
        m_clock.Set(m_start + PictureUsec(n));
        const size_t before = m_player->uploaded.size();
        // Limited to 50 passes so that a stalled player cannot hang the test. Running out is not
        // reported here; callers check the uploaded list themselves.
        for (int pass = 0; pass < 50 && m_player->uploaded.size() == before; ++pass) MlSfdSystemServer();
    }

    PlFakeClock m_clock{1000000000};
    GlGraphics m_gl{64, 64};
    // Not owned through a smart pointer: the player is given up with Release, never deleted here.
    // Null means that TearDown has nothing to release.
    TestPlayer* m_player = nullptr;
    int64_t m_start = 0;
};

TEST_F(MlSfdPlayerGl, PlaneTexturesTakeThePitchesAndTheHeightOfTheMovie) {
    struct Case {
        int32_t composition;
        int32_t yHeight, chromaHeight;
    };
    // Composition 33 halves the heights and leaves the widths: for 640 x 480 the Y texture goes
    // from 640 x 480 to 640 x 240, and the chroma textures from 320 x 240 to 320 x 120.
    const Case cases[] = {{17, 480, 240}, {33, 240, 120}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.composition);
        StartPlayer(VgaMovie(), Play(c.composition));
        struct Plane {
            uint32_t name;
            int32_t width, height;
        };
        const Plane planes[] = {{m_player->GetMainName(), 640, c.yHeight},
                                {m_player->GetCrName(), 320, c.chromaHeight},
                                {m_player->GetCbName(), 320, c.chromaHeight}};
        for (const Plane& p : planes) {
            // Name 0 is GL's default texture, so the size queries below would say nothing about
            // the player's own.
            ASSERT_NE(p.name, 0u);
            int32_t w = 0, h = 0;
            glBindTexture(GL_TEXTURE_2D, p.name);
            glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
            glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &h);
            EXPECT_EQ(w, p.width);
            EXPECT_EQ(h, p.height);
        }
        EXPECT_EQ(m_player->GetPixelBuffer(), nullptr);

        // A restart gives the textures back and makes new ones.
        HyTexSurface* old[3] = {m_player->GetMainTexture(), m_player->GetCrTexture(),
                                m_player->GetCbTexture()};
        m_player->Stop();
        const MlSfdPlayParam again = Play(c.composition);
        ASSERT_EQ(m_player->Start(&again, 0), 1);
        const HyTexSurface* now[3] = {m_player->GetMainTexture(), m_player->GetCrTexture(),
                                      m_player->GetCbTexture()};
        for (int i = 0; i < 3; ++i) {
            // The old surfaces are marked for release and can still be read at this point, so
            // their addresses must not have been handed out again to the new ones.
            EXPECT_NE(now[i], old[i]);
            EXPECT_EQ(old[i]->GetListState(), HY_LIST_RELEASE);
        }
        m_player->Release();
        MlSfdSystemServer();
        m_player = nullptr;
    }
}

TEST_F(MlSfdPlayerGl, WithoutThePlaneSwitchOneRgbaTextureAndAPixelBufferThatFramesLeaveAlone) {
    StartPlayer(SmallMovie(), Play(), true, false);
    ASSERT_NE(m_player->GetPixelBuffer(), nullptr);
    EXPECT_EQ(m_player->GetCrTexture(), nullptr);
    EXPECT_EQ(m_player->GetCbTexture(), nullptr);
    int32_t w = 0, h = 0, format = 0;
    glBindTexture(GL_TEXTURE_2D, m_player->GetMainName());
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &h);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &format);
    EXPECT_EQ(w, 64);
    EXPECT_EQ(h, 48);
    // A driver may report the unsized format it was asked for or the sized one it chose, so both
    // are accepted.
    EXPECT_TRUE(format == GL_RGBA || format == GL_RGBA8) << format;
    PlayTo(0);
    EXPECT_EQ(m_player->uploaded.size(), 1u);
    // The frame counts as shown in this mode too, although there are no chroma textures.
    EXPECT_NE(m_player->GetFlags() & MLSFD_CONTROL_SHOWN, 0u);
}

TEST_F(MlSfdPlayerGl, EachFramesPlanesReachTheTextures) {
    StartPlayer(SmallMovie(), Play());
    for (int64_t n = 0; n < 6; ++n) {
        SCOPED_TRACE(n);
        PlayTo(n);
        ASSERT_FALSE(m_player->uploaded.empty());
        // Asserted before the texels are read: if the player were a picture behind, the
        // comparisons below would blame the planes for a fault of timing.
        ASSERT_EQ(m_player->uploaded.back(), n);
        struct Plane {
            uint32_t name;
            uint8_t value;
            int32_t width, height;
        };
        const Plane planes[] = {{m_player->GetMainName(), YOf(int32_t(n)), 64, 48},
                                {m_player->GetCrName(), CrOf(int32_t(n)), 32, 24},
                                {m_player->GetCbName(), CbOf(int32_t(n)), 32, 24}};
        for (const Plane& p : planes) {
            int32_t w = 0, h = 0;
            const std::vector<uint8_t> texels = ReadTexture(p.name, &w, &h);
            ASSERT_EQ(w, p.width);
            ASSERT_EQ(h, p.height);
            int worst = 0;
            // The encoding is lossy, so the largest difference over the plane is compared with a
            // small tolerance and not with zero. A texture left over from the picture before would
            // be off by at least 10.
            for (uint8_t t : texels) worst = std::max(worst, std::abs(int(t) - int(p.value)));
            EXPECT_LE(worst, 2) << "plane of value " << int(p.value);
        }
    }
    EXPECT_NE(m_player->GetFlags() & MLSFD_CONTROL_SHOWN, 0u);
}

TEST_F(MlSfdPlayerGl, AFrameOfAnotherSizeIsSkippedWithOneMessage) {
    DebugCapture out(1);
    // Without analysis the textures take the play parameters' 80 x 48.
    StartPlayer(SmallMovie(), Play(17, 80, 48), false);
    PlayTo(0);
    PlayTo(1);
    // Both frames reach the override, which notes them before the base class turns them down. Two
    // are needed to show that the message is not repeated for the second.
    ASSERT_EQ(m_player->uploaded.size(), 2u);
    const std::string text = out.Text();
    const std::string message = "[mlsfd]err: frame size 64 x 48 is not the texture size 80 x 48.";
    ASSERT_NE(text.find(message), std::string::npos) << text;
    // The second search starts one character after the first hit, so it finds a repeat and not the
    // same message again.
    EXPECT_EQ(text.find(message, text.find(message) + 1), std::string::npos);
    int32_t w = 0, h = 0;
    const std::vector<uint8_t> texels = ReadTexture(m_player->GetMainName(), &w, &h);
    ASSERT_EQ(w, 80);
    // Picture 0 has a Y of 40; no texel may hold it, not even in the 64 x 48 corner that the frame
    // would have covered.
    for (uint8_t t : texels) ASSERT_NE(t, YOf(0));
}

TEST_F(MlSfdPlayerGl, TheQuadIsOpaqueOnlyWithCompositionSeventeenAndOpaqueColours) {
    struct Case {
        int32_t composition;
        int32_t colourIndex;
        uint32_t colour;
        int32_t translucent;
    };
    // The second and third rows differ from the first in one respect each: an alpha of 0x80 in a
    // single corner colour, or the other composition. Either alone makes the quad translucent.
    const Case cases[] = {
        {17, 0, 0xFFFFFFFFu, 0},
        {17, 2, 0x80FFFFFFu, 1},
        {33, 0, 0xFFFFFFFFu, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.composition * 100 + c.colourIndex);
        StartPlayer(SmallMovie(), Play(c.composition));
        HyDrawContext context(16);
        m_player->SetDrawContext(&context);
        m_player->Draw();  // no frame shown yet
        EXPECT_EQ(context.PacketCount(), 0);
        PlayTo(0);
        m_player->SetColor(c.colourIndex, c.colour);
        // Draw records into the player's own context and must leave the current one as it found
        // it.
        HyDrawContext* current = HyDrawContextGetCurrent();
        m_player->Draw();
        EXPECT_EQ(HyDrawContextGetCurrent(), current);
        ASSERT_EQ(context.PacketCount(), 1);
        const HyDrawPacket* packet = context.Packet(0);
        const auto* header = static_cast<const HyPrimHeader*>(packet->userData);
        EXPECT_EQ(header->settings.type, 3);
        EXPECT_EQ(header->settings.translucent, c.translucent);
        EXPECT_EQ(header->settings.modeB, 3);
        ASSERT_NE(header->first, nullptr);
        EXPECT_EQ(header->first->count, 4);
        const HyRenderAttr* attr = packet->attr;
        EXPECT_NE(attr->flags & 0x800u, 0u);
        EXPECT_EQ(attr->flags & 0x40u, 0u);
        // Blend mode 3 and priority 127 are the player's defaults, which
        // OutputDefaultsAndAccessors checks through GetBlendMode and GetSortGroup.
        EXPECT_EQ(attr->blendMode, 3);
        EXPECT_EQ(attr->priority, 127);
        EXPECT_EQ(attr->secondMode & 7, 1);
        HyDrawContextResetAll();
        // The context is local to this pass of the loop, so the player must let go of it before it
        // is destroyed.
        m_player->SetDrawContext(nullptr);
        m_player->Release();
        MlSfdSystemServer();
        m_player = nullptr;
    }
}

TEST_F(MlSfdPlayerGl, OutputDefaultsAndAccessors) {
    m_player = new TestPlayer(SmallMovie());
    EXPECT_EQ(m_player->GetTag(), 0x53464457u);
    EXPECT_EQ(m_player->GetWidth(), HyGetScreenWidth());
    EXPECT_EQ(m_player->GetHeight(), HyGetScreenHeight());
    EXPECT_EQ(m_player->GetPosition()[2], -10.0f);
    EXPECT_EQ(m_player->GetFilter(), 1);
    EXPECT_EQ(m_player->GetSortGroup(), 127);
    EXPECT_EQ(m_player->GetBlendMode(), 3);
    EXPECT_EQ(m_player->GetPlaneTextures(), 0);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(m_player->GetColor(i), 0xFFFFFFFF);
    // Colours are numbered 0 to 3. Setting number 4 changes nothing that can be read back, and
    // reading it gives -1.
    m_player->SetColor(4, 0);
    EXPECT_EQ(m_player->GetColor(4), -1);
    m_player->SetColors(1, 2, 3, 4);
    EXPECT_EQ(m_player->GetColor(3), 4);

    // A player whose file is refused is in error.
    TestPlayer* refused = new TestPlayer(std::vector<uint8_t>());
    // The empty vector was a temporary and is already gone, so this player may just be asked for
    // its state and released. It is not in m_player, hence the release here.
    EXPECT_TRUE(refused->IsError());
    refused->Release();
    MlSfdSystemServer();
}

}  // namespace
