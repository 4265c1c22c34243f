// ADX stream handles of the audio-port layer: work areas, the volume curve,
// pan, fades, errors, starts and the answers for bad indices.
#include <gtest/gtest.h>

#include <time.h>

#include <vector>

#include "framework/file/adx_system.h"
#include "framework/file/file_server.h"
#include "framework/memory/heap.h"
#include "sound/port/ar_adx.h"
#include "sound/port/ar_adx_handle.h"
#include "tests/sound/port/ar_test_layer.h"
#include "tests/support/debug_capture.h"
#include "tests/support/temp_dir.h"
#include "tools/formats/adx_encoder.h"

namespace {

// The length is in frames, so a stereo tone of 2400 frames holds 4800 PCM values. The other
// encoder options keep their defaults, so loop settings must be set by the tests that need them.
std::vector<uint8_t> Tone(size_t frames, uint8_t channels) {
    const std::vector<int16_t> pcm = AdxTestSine(440.0, 8000.0, 48000, frames, channels);
    AdxEncodeOptions o;
    o.channels = channels;
    return AdxEncode(pcm.data(), frames, o);
}

// Runs the layer's server until the handle reports the status (at most 3 s).
int32_t ServeUntil(int32_t index, int32_t status) {
    // The status is checked before the first sleep, so a handle already in the wanted state
    // returns without a server pass. Waiting by this helper runs an unknown number of passes,
    // which is why tests that count passes call ArServer themselves.
    for (int i = 0; i < 1500 && ArAdxGetStatus(index) != status; ++i) {
        timespec t{0, 2 * 1000 * 1000};
        nanosleep(&t, nullptr);
        ArServer();
    }
    // Reads the status again, so after a timeout the caller's comparison fails with the real
    // status.
    return ArAdxGetStatus(index);
}

}  // namespace

TEST(ArAdxHandle, WorkAreaFormulas) {
    // 2 x 25000 x 48 = 2400000; / 44 = 54545; x 17 = 927265;
    // (927265 + 2048) / 2048 = 453 -> 927744; + 2 x 16576 + 100.
    EXPECT_EQ(ArAdxWorkSize(2, 48000, 16), 927744 + 33152 + 100);
    // 48 x 25000 / 44 = 27272; x 17 = 463624; (463624 + 2048) / 2048 = 227 -> 464896.
    EXPECT_EQ(ArAdx3DWorkSize(48000, 16), 464896 + 16676);
    // A multiple of 2048 still gains a whole 2048.
    EXPECT_EQ(ArAdxWorkSize(1, 44000, 0), (25000 + 2048) / 2048 * 2048 + 16576 + 100);

    ArTestLayer layer(0, 2);
    // With no work area passed in, the handle allocates its own and marks that with
    // AR_ADX_OWNS_WORK. The loop flag is set at creation too.
    ASSERT_EQ(ArAdxCreate(0, 2, 48000, 16, nullptr, 4), 0);
    ArAdxHandle* h = ArGetAdxHandle(0);
    EXPECT_EQ(h->GetTag(), PlMakeTag("BASE"));
    EXPECT_EQ(h->workSize, 927744 + 33152 + 100);
    EXPECT_EQ(h->flags & (AR_ADX_OWNS_WORK | AR_ADX_LOOP), AR_ADX_OWNS_WORK | AR_ADX_LOOP);
    // The heap may round a block up, so its size is only required to cover the work size.
    EXPECT_EQ(PlHeapGetSize(h->work, 0) >= uint32_t(h->workSize), true);
    // References below 1 mean the maximum of open files (16).
    ASSERT_EQ(ArAdxCreate3D(1, 48000, 0, nullptr, 0), 0);
    // The size equals the one computed above for 16 references, which shows that the 0 was
    // replaced before the formula ran.
    EXPECT_EQ(ArGetAdxHandle(1)->workSize, 464896 + 16676);
    EXPECT_EQ(ArGetAdxHandle(1)->channels, 1);
    EXPECT_NE(ArGetAdxHandle(1)->flags & AR_ADX_3D, 0);
    // Both handles are taken. Destroying handle 1 makes its index the first free one again.
    EXPECT_EQ(ArAdxFirstFree(), -1);
    EXPECT_EQ(ArAdxDestroy(1), 0);
    EXPECT_EQ(ArAdxFirstFree(), 1);
    // The handle's slot can still be read after the destroy, but it must no longer point at the
    // released work area.
    EXPECT_EQ(ArGetAdxHandle(1)->work, nullptr);
}

TEST(ArAdxHandle, VolumeCurveAndRawVolumes) {
    struct Case {
        float volume;
        int32_t raw;
    };
    // The curve is quadratic in the distance from full volume: 0.5 gives -960 x 0.5 x 0.5 = -240,
    // and 0.75 gives -960 x 0.25 x 0.25 = -60. Volumes outside 0..1 are clamped first.
    const Case curve[] = {{0.5f, -240}, {0.0f, -960}, {1.0f, 0}, {2.0f, 0}, {-1.0f, -960}, {0.75f, -60}};
    for (const Case& c : curve) EXPECT_EQ(ArVolumeToRaw(c.volume, 0, -960), c.raw) << c.volume;
    // The inverse takes the root: 240 / 960 = 0.25, whose root 0.5 is the distance from full
    // volume.
    EXPECT_FLOAT_EQ(ArRawToVolume(-240, 0, -960), 0.5f);
    EXPECT_EQ(ArRawToVolume(-960, 0, -960), 0.0f);

    ArTestLayer layer(0, 1);
    ASSERT_EQ(ArAdxCreate(0, 1, 48000, 2, nullptr, 0), 0);
    EXPECT_EQ(ArAdxGetRawVolume(0), 0);  // created at the loudest
    ArAdxSetVolume(0, 0.5f);
    EXPECT_EQ(ArAdxGetRawVolume(0), -240);
    EXPECT_FLOAT_EQ(ArAdxGetVolume(0), 0.5f);
    // Raw volumes are clamped to the default bounds at both ends, and one inside them passes
    // unchanged.
    const int32_t raws[][2] = {{-2000, -960}, {50, 0}, {-333, -333}};
    for (const auto& r : raws) {
        ArAdxSetRawVolume(0, r[0]);
        EXPECT_EQ(ArAdxGetRawVolume(0), r[1]);
    }
    // Bounds are kept only while the current one lies within -960..0.
    ArAdxSetVolumeBounds(0, -100, -500);
    ArAdxSetVolume(0, 0.5f);
    // The same curve over the new span of -400: a quarter of it below the upper bound is -200.
    EXPECT_EQ(ArAdxGetRawVolume(0), -100 + (-400) / 4);
    ArAdxDestroy(0);
    // A destroyed handle answers the default lowest volume, no longer the bounds set above. An
    // index out of range answers 0 instead.
    EXPECT_EQ(ArAdxGetRawVolume(0), -960);
}

TEST(ArAdxHandle, PanOfMonoAndStereoHandles) {
    ArTestLayer layer(0, 2);
    ASSERT_EQ(ArAdxCreate(0, 1, 48000, 2, nullptr, 0), 0);
    ASSERT_EQ(ArAdxCreate(1, 2, 48000, 2, nullptr, 0), 0);
    // The player's pan is the clamped value x 15, cut toward zero: 0.5 gives 7.5 and so 7, -0.5
    // gives -7, and -3.0 is held at -15.
    const float pans[][2] = {{-0.5f, -7}, {0.5f, 7}, {-3.0f, -15}, {1.0f, 15}, {0.0f, 0}};
    for (const auto& p : pans) {
        ArAdxSetPan(0, p[0]);
        EXPECT_EQ(adxt_GetOutPan(ArGetAdxHandle(0)->Player(), 0), int32_t(p[1])) << p[0];
    }
    // The getter does not mirror the setter: it answers 0..1 with the centre at 0.5. The last pan
    // set was 0.0, so (0 + 15) / 30 = 0.5.
    EXPECT_FLOAT_EQ(ArAdxGetPan(0), 15 / 30.0f);
    ArAdxSetPan(1, -0.5f);
    // A stereo handle ignores the pan and leaves both channels on automatic. Its getter then
    // answers the centre value.
    EXPECT_EQ(adxt_GetOutPan(ArGetAdxHandle(1)->Player(), 0), ADXT_PAN_AUTO);
    EXPECT_EQ(adxt_GetOutPan(ArGetAdxHandle(1)->Player(), 1), ADXT_PAN_AUTO);
    EXPECT_EQ(ArAdxGetPan(1), 0.5f);
    ArAdxDestroy(0);
    DebugCapture capture;
    ArAdxSetPan(0, 0.5f);
    EXPECT_TRUE(capture.Contains("[Ar] ADX handle is not create.\n"));
}

TEST(ArAdxHandle, FadesRunOnTheServer) {
    ArTestLayer layer(0, 1);
    ASSERT_EQ(ArAdxCreate(0, 1, 48000, 2, nullptr, 0), 0);
    // The stream loops over its whole length, so it cannot end by itself during the fade, and the
    // stop seen later must come from the fade.
    const std::vector<uint8_t> looped = [] {
        const std::vector<int16_t> pcm = AdxTestSine(440.0, 8000.0, 48000, 9600, 1);
        AdxEncodeOptions o;
        o.loop = true;
        o.loopEnd = 9600;
        return AdxEncode(pcm.data(), 9600, o);
    }();

    // The arguments after the index are the number of passes, whether to stop at the end, and the
    // target volume. A fade of one pass is applied inside the call, with no server pass needed.
    ArAdxFade(0, 1, 0, 0.5f);  // at once
    EXPECT_EQ(ArAdxGetRawVolume(0), -240);
    EXPECT_EQ(ArAdxIsFading(0), 0);

    ASSERT_EQ(ArAdxStartMem(0, looped.data()), 1);
    ArAdxSetVolume(0, 1.0f);
    // Ten passes from 1.0 to 0.0 lower the volume by 0.1 each. The steps are linear in volume, not
    // in raw units: pass 5 stands at 0.5, which is raw -240.
    ArAdxFade(0, 10, 1, 0.0f);
    EXPECT_EQ(ArAdxIsFading(0), 1);
    for (int pass = 1; pass <= 9; ++pass) {
        ArServer();
        const float expected = 1.0f - pass / 10.0f;
        EXPECT_EQ(ArAdxGetRawVolume(0), ArVolumeToRaw(expected, 0, -960)) << pass;
    }
    // After nine passes the player must still run, as the stop belongs to the pass that reaches
    // the target.
    EXPECT_NE(adxt_GetStat(ArGetAdxHandle(0)->Player()), ADXT_STAT_STOP);
    ArServer();  // the tenth pass reaches the target and stops the player
    EXPECT_EQ(ArAdxGetRawVolume(0), -960);
    EXPECT_EQ(ArAdxIsFading(0), 0);
    EXPECT_EQ(ArAdxGetStatus(0), ADXT_STAT_STOP);

    // A rising fade without stop; setting a volume cancels it.
    ArAdxFade(0, 4, 0, 1.0f);
    EXPECT_NE(ArGetAdxHandle(0)->flags & AR_ADX_FADE_RISING, 0);
    ArServer();
    ArAdxSetVolume(0, 0.25f);
    EXPECT_EQ(ArAdxIsFading(0), 0);
    ArAdxFade(0, 4, 0, 1.0f);
    ArAdxCancelFade(0);
    EXPECT_EQ(ArAdxIsFading(0), 0);
}

TEST(ArAdxHandle, PlayerErrorsAreMapped) {
    // Only 0, -1 and -2 pass through. Other codes, positive ones included, become -999.
    const int32_t codes[][2] = {{0, 0}, {-1, -1}, {-2, -2}, {-3, -999}, {7, -999}};
    for (const auto& c : codes) EXPECT_EQ(ArAdxMapPlayerError(c[0]), c[1]) << c[0];

    ArTestLayer layer(0, 1);
    ASSERT_EQ(ArAdxCreate(0, 2, 48000, 2, nullptr, 0), 0);
    std::vector<uint8_t> bad = Tone(960, 1);
    bad[6] = 0;  // bits per sample: the header is refused
    DebugCapture capture;
    // The start is still accepted, because the header is only examined once the server runs. The
    // failure therefore shows in the status and the last error, not in the return value.
    ASSERT_EQ(ArAdxStartMem(0, bad.data()), 1);
    EXPECT_EQ(ServeUntil(0, ADXT_STAT_ERROR), ADXT_STAT_ERROR);
    EXPECT_EQ(ArAdxGetLastError(0), -2);
    EXPECT_NE(ArGetAdxHandle(0)->flags & AR_ADX_ERROR, 0);
    // A handle in the error state can be started again, and the new failure replaces the old code
    // -2.
    ASSERT_EQ(ArAdxStartMemIdx(0, bad.data(), 0), 1);  // not an archive
    ArServer();
    EXPECT_EQ(ArAdxGetLastError(0), -1);
    const std::vector<uint8_t> good = Tone(960, 1);
    ASSERT_EQ(ArAdxStartMem(0, good.data()), 1);
    EXPECT_EQ(ServeUntil(0, ADXT_STAT_PLAYEND), ADXT_STAT_PLAYEND);
    // A start that works clears both the stored code and the error flag, so neither outlives the
    // failed stream.
    EXPECT_EQ(ArAdxGetLastError(0), 0);
    EXPECT_EQ(ArGetAdxHandle(0)->flags & AR_ADX_ERROR, 0);
}

TEST(ArAdxHandle, StartByName) {
    TempDir dir;
    ASSERT_EQ(PlFileServerCreate(), 1);
    ASSERT_EQ(PlFileServerAssign("snd+", PLFS_DEVICE_HOST, dir.Path().c_str(), 1), 1);
    const std::vector<uint8_t> tone = Tone(2400, 2);
    FILE* f = std::fopen(dir.File("tone.adx").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(tone.data(), 1, tone.size(), f);
    std::fclose(f);
    {
        // The inner scope ends the layer before the file server that its streams read from is
        // destroyed.
        ArTestLayer layer(0, 2);
        ASSERT_EQ(ArAdxCreate(0, 2, 48000, 2, nullptr, 0), 0);
        ASSERT_EQ(ArAdxStartName(0, "snd+", "tone.adx", 0), 1);
        EXPECT_NE(ArGetAdxHandle(0)->path, nullptr);
        EXPECT_EQ(ServeUntil(0, ADXT_STAT_PLAYEND), ADXT_STAT_PLAYEND);
        // Decoded samples are counted per channel, so the stereo tone gives 2400 and not 4800.
        EXPECT_EQ(adxt_GetDecSmpl(ArGetAdxHandle(0)->Player()), 2400);

        DebugCapture capture;
        // Index 1 is within the layer's two handles but was never created, which is a different
        // case from an index out of range.
        EXPECT_EQ(ArAdxStartName(1, "snd+", "tone.adx", 0), 0);  // no player
        EXPECT_TRUE(capture.Contains("[Ar] ADX handle is not create.\n"));
        // Over the budget of open files.
        PlAdxSetReservedHandles(PlAdxGetMaxHandles() - PlAdxGetFileHandleCount());
        // Reserving every handle not in use leaves a budget of zero, so even a single file is
        // refused.
        EXPECT_EQ(ArAdxStartName(0, "snd+", "tone.adx", 0), 0);
        EXPECT_TRUE(capture.Contains("[Ar] max open file over of ADX stream.\n"));
        // The reservation must be lifted first, or the next start would fail for the budget and
        // not for its path.
        PlAdxSetReservedHandles(0);
        EXPECT_EQ(ArAdxStartName(0, "snd+", "../tone.adx", 0), 0);  // refused by the server
        layer.Shutdown();
        EXPECT_EQ(layer.usedAfterShutdown, 0u);
    }
    PlFileServerDestroy();
    ArTestLayer layer(0, 1);
    ASSERT_EQ(ArAdxCreate(0, 2, 48000, 2, nullptr, 0), 0);
    DebugCapture capture;
    EXPECT_EQ(ArAdxStartName(0, "snd+", "tone.adx", 0), 0);
    EXPECT_TRUE(capture.Contains("File server does not exist."));
}

TEST(ArAdxHandle, BadIndicesAnswerTheirValues) {
    ArTestLayer layer(0, 2);
    DebugCapture capture;
    // The layer has handles 0 and 1, so these are one below the range, the first one past it and
    // one far beyond.
    for (int32_t index : {-1, 2, 19}) {
        EXPECT_EQ(ArAdxCreate(index, 2, 48000, 2, nullptr, 0), AR_ERR_NO_HANDLE);
        EXPECT_EQ(ArAdxCreate3D(index, 48000, 2, nullptr, 0), AR_ERR_NO_HANDLE);
        EXPECT_EQ(ArAdxDestroy(index), AR_ERR_NO_HANDLE);
        EXPECT_EQ(ArAdxHasPlayer(index), 0);
        EXPECT_EQ(ArAdxStartName(index, "a+", "b", 0), 0);
        EXPECT_EQ(ArAdxStartAfs(index, 0, 0, 0), 0);
        EXPECT_EQ(ArAdxStartMem(index, nullptr), 0);
        EXPECT_EQ(ArAdxStartMemIdx(index, nullptr, 0), 0);
        EXPECT_EQ(ArAdxGetStatus(index), 0);
        EXPECT_EQ(ArAdxGetVolume(index), 0.0f);
        EXPECT_EQ(ArAdxGetRawVolume(index), 0);
        EXPECT_EQ(ArAdxGetPan(index), 0.0f);
        EXPECT_EQ(ArAdxGetLoopFlag(index), 0);
        EXPECT_EQ(ArAdxGetLoopCount(index), 0);
        EXPECT_EQ(ArAdxIsFading(index), 0);
        EXPECT_EQ(ArAdxGetLastError(index), -999);
        // These return nothing, so the test only requires that they come back without touching a
        // handle.
        ArAdxStop(index);
        ArAdxFade(index, 5, 1, 0.0f);
        ArAdxSetPause(index, 1);
    }
    // Handles without player: a start answers 0 with its message.
    EXPECT_EQ(ArAdxStartAfs(0, 0, 0, 1), 0);
    EXPECT_TRUE(capture.Contains("[Ar] ADX handle is not create.\n"));
    ArAdxSet3DPosition(0, 0.5f, 0.5f);
    EXPECT_TRUE(capture.Contains("[Ar] ADX handle is not create, or not 3D handle.\n"));
    ASSERT_EQ(ArAdxCreate3D(1, 48000, 2, nullptr, 0), 0);
    // Positions are clamped to -1..1 and scaled by 127, cut toward zero: 0.5 gives 63.5 and so 63,
    // and -2.0 gives -127.
    ArAdxSet3DPosition(1, 0.5f, -2.0f);
    int32_t x = 0, y = 0;
    ArAdxGet3DPosition(&x, &y);
    EXPECT_EQ(x, 63);
    EXPECT_EQ(y, -127);
}

TEST(ArAdxHandle, PauseLoopAndAhx) {
    ArTestLayer layer(0, 1);
    ASSERT_EQ(ArAdxCreate(0, 2, 48000, 2, nullptr, 0), 0);
    ADXT player = ArGetAdxHandle(0)->Player();
    ArAdxPause(0);
    EXPECT_EQ(adxt_GetStatPause(player), 1);
    // Any other value is ignored, so the handle stays paused from the call before.
    ArAdxSetPause(0, 2);  // only 0 and 1
    EXPECT_EQ(ArGetAdxHandle(0)->paused, 1);
    ArAdxResume(0);
    EXPECT_EQ(adxt_GetStatPause(player), 0);
    EXPECT_EQ(ArAdxGetLoopFlag(0), 1);
    ArAdxSetLoopFlag(0, 0);
    EXPECT_EQ(ArAdxGetLoopFlag(0), 0);
    ArAdxAttachAhx(0);
    EXPECT_EQ(ArGetAdxHandle(0)->ahxWorkSize, kArAhxWorkSize);
    ArAdxDetachAhx(0);
    EXPECT_EQ(ArGetAdxHandle(0)->ahxWork, nullptr);
    ArAdxAttachAhx(0);  // released with the handle
    layer.Shutdown();
    EXPECT_EQ(layer.usedAfterShutdown, 0u);
}
