#include "tools/formats/sample_data.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <vector>

#include "tools/formats/adx_encoder.h"
#include "tools/formats/afs_writer.h"
#include "tools/formats/buffer_ini_writer.h"
#include "tools/formats/complete_bank_set.h"
#include "tools/formats/csd_writer.h"
#include "tools/formats/movie_writer.h"
#include "tools/formats/post_effect_shader_text.h"
#include "tools/formats/practice_banks.h"
#include "tools/formats/sample_banks.h"
#include "tools/formats/sample_boss.h"
#include "tools/formats/sample_character.h"
#include "tools/formats/sample_event_bank.h"
#include "tools/formats/sample_placement_files.h"
#include "tools/formats/scene_path_banks.h"
#include "tools/formats/tutorial_banks.h"
#include "tools/formats/std_shader_text.h"
#include "tools/formats/yuv_compose_shader_text.h"
#include "tools/formats/poster_test_files.h"

namespace {

// A mono tone as an ADX stream at the streams' level, with 5 ms ramps at
// both ends so that it starts and stops without a click.
std::vector<uint8_t> Tone(double frequency, uint32_t rate, size_t frames) {
    const std::vector<int16_t> pcm = AdxTestSineRamped(frequency, SAMPLE_STREAM_AMPLITUDE, rate, frames, rate / 200);
    AdxEncodeOptions options;
    options.sampleRate = rate;
    return AdxEncode(pcm.data(), frames, options);
}

// A piece of music: a second of its tone at 48 kHz, whole cycles, looped
// over the whole file, so that it sounds until it is stopped.
std::vector<uint8_t> MusicPiece(double frequency) {
    const double cycles = std::round(frequency);
    const size_t frames = size_t(std::lround(cycles * 48000.0 / frequency));
    const std::vector<int16_t> pcm = AdxTestSine(frequency, SAMPLE_STREAM_AMPLITUDE, 48000, frames, 1);
    AdxEncodeOptions options;
    options.loop = true;
    options.loopStart = 0;
    options.loopEnd = uint32_t(frames);
    return AdxEncode(pcm.data(), frames, options);
}

// A voice archive of 1113 lines, each 0.3 s of its own tone
// (24 kHz), the title's line 1112 a second; `scale` sets the language apart.
std::string VoiceArchive(double scale) {
    AfsWriter w;
    for (int i = 0; i < 1112; ++i) w.AddFile(Tone(SampleVoiceFrequency(i) * scale, 24000, 7200));
    w.AddFile(Tone(SampleVoiceFrequency(1112), 24000, 24000));
    const std::vector<uint8_t> bytes = w.Build();
    return std::string(bytes.begin(), bytes.end());
}

bool WriteFile(const std::filesystem::path& path, std::string_view text) {
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    if (ec) {
        std::fprintf(stderr, "sample data: cannot create %s: %s\n", path.parent_path().c_str(),
                     ec.message().c_str());
        return false;
    }
    const std::filesystem::path temp = path.string() + ".tmp";
    {
        errno = 0;
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(text.data(), std::streamsize(text.size()));
        if (!out.flush()) {
            std::fprintf(stderr, "sample data: cannot write %s: %s\n", temp.c_str(),
                         errno != 0 ? std::strerror(errno) : "write failed");
            return false;
        }
    }
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        std::fprintf(stderr, "sample data: cannot rename to %s: %s\n", path.c_str(),
                     ec.message().c_str());
        return false;
    }
    return true;
}

// The movie task's nine movies ("fsys+sofdec") at 640x480 and 30 pictures
// a second, with a tone a whole tone higher from one movie to the next:
// three seconds of colour bars, turned one place further from one movie to
// the next; the staff roll ("staff.sfd") is its credits rolling up, white on
// black, for SAMPLE_STAFF_MOVIE_FRAMES.
bool WriteMovies(const std::filesystem::path& folder) {
    static const char* const kNames[] = {"advertise_jp.sfd", "advertise_en.sfd", "demo1.sfd",
                                         "demo2.sfd",        "demo3.sfd",        "staff.sfd",
                                         "ranking1.sfd",     "ranking2.sfd",     "ranking3.sfd"};
    bool ok = true;
    for (int i = 0; i < 9; ++i) {
        MovieTestOptions o;
        o.frames = 90;
        o.bars = i;
        if (i == 5) {
            o.frames = SAMPLE_STAFF_MOVIE_FRAMES;
            o.roll = SampleStaffRollLines();
        }
        o.toneHz = 330.0 * std::pow(2.0, i / 6.0);
        const std::vector<uint8_t> movie = MovieMakeTest(o);
        if (movie.empty()) {
            std::fprintf(stderr, "sample data: the MPEG-1 encoder refused %s\n", kNames[i]);
            ok = false;
            continue;
        }
        ok = WriteFile(folder / kNames[i], std::string_view(reinterpret_cast<const char*>(movie.data()), movie.size())) && ok;
    }
    return ok;
}

}  // namespace

std::vector<std::string> SampleStaffRollLines() {
    return {"STAFF",        "",       "GAME DESIGN", "THE DUEL TEAM", "", "PROGRAM", "THE DUEL TEAM", "",
            "GRAPHICS",     "THE DUEL TEAM", "", "SOUND", "THE DUEL TEAM", "", "TESTING", "THE DUEL TEAM", "",
            "THANK YOU",    "FOR PLAYING"};
}

std::string SampleMusicArchive() {
    AfsWriter w;
    for (int i = 0; i < 29; ++i) w.AddFile(MusicPiece(SampleMusicFrequency(i)));
    const std::vector<uint8_t> bytes = w.Build();
    return std::string(bytes.begin(), bytes.end());
}
double SampleMusicFrequency(int file) { return 220.0 * std::pow(2.0, file / 24.0); }
double SampleVoiceFrequency(int line) {
    // The title's line stays a second of 1 kHz in both languages.
    if (line == 1112) return 1000.0;
    return 520.0 * std::pow(2.0, (line % 10) / 11.0);
}
std::string SampleVoiceArchive(bool english) { return VoiceArchive(english ? SAMPLE_VOICE_EN_SCALE : 1.0); }

std::string SamplePadAssignText() {
    return "PAD {\n"
           "    ASSIGN_PORT_A {\n"
           "        PL_PAD_UP(KIND = \"Axe\") { 1, \"<\", -16000 },\n"
           "        PL_PAD_DOWN(KIND = \"Axe\") { 1, \">\", 16000 },\n"
           "        PL_PAD_LEFT(KIND = \"Axe\") { 0, \"<\", -16000 },\n"
           "        PL_PAD_RIGHT(KIND = \"Axe\") { 0, \">\", 16000 },\n"
           "        PL_PAD_A(KIND = \"Btn\") { 0 },\n"
           "        PL_PAD_B(KIND = \"Btn\") { 1 },\n"
           "        PL_PAD_X(KIND = \"Btn\") { 2 },\n"
           "        PL_PAD_Y(KIND = \"Btn\") { 3 },\n"
           "        PL_PAD_SELECT(KIND = \"Btn\") { 8 },\n"
           "        PL_PAD_START(KIND = \"Btn\") { 9 },\n"
           "        PL_PAD_AKEY_X1(KIND = \"Axe\") { 0, -32767, 0, 32767 },\n"
           "        PL_PAD_AKEY_Y1(KIND = \"Axe\") { 1, -32767, 0, 32767 },\n"
           "    },\n"
           "}\n";
}

bool SampleDataWrite(const std::string& top) {
    // The game's "shader+" assign: ../fs/shader/.
    const std::filesystem::path shader = std::filesystem::path(top) / "shader";
    bool ok = WriteFile(shader / "qvstdshader.vert", StdShaderVertexText());
    ok = WriteFile(shader / "qvstdshader.frag", StdShaderFragmentText()) && ok;
    const PostEffectShaderText* programs = PostEffectShaderTexts();
    for (int i = 0; i < POST_EFFECT_SHADER_COUNT; ++i) {
        const std::string name = programs[i].name;
        ok = WriteFile(shader / (name + ".vert"), programs[i].vertex) && ok;
        ok = WriteFile(shader / (name + ".frag"), programs[i].fragment) && ok;
    }
    ok = WriteFile(shader / "YUVCompose.vert", YuvComposeVertexText()) && ok;
    ok = WriteFile(shader / "YUVCompose.frag", YuvComposeFragmentText()) && ok;
    for (const BufferIniShaderFile& file : BufferIniSampleShaders()) {
        ok = WriteFile(shader / file.name, file.text) && ok;
    }
    // The "bgm+" assign: ../fs/bgm/: the music archive (29 looping pieces)
    // and the two voice archives (every line its own tone).
    const std::filesystem::path bgm = std::filesystem::path(top) / "bgm";
    ok = WriteFile(bgm / "bgm.afs", SampleMusicArchive()) && ok;
    ok = WriteFile(bgm / "voice_jp.afs", SampleVoiceArchive(false)) && ok;
    ok = WriteFile(bgm / "voice_en.afs", SampleVoiceArchive(true)) && ok;
    // The "csd_bin+" assign: ../fs/csd_bin/: the character parameter table.
    const std::vector<uint8_t> csd = CsdWrite(CsdSampleTable());
    ok = WriteFile(std::filesystem::path(top) / "csd_bin" / "csd.bin",
                   std::string_view(reinterpret_cast<const char*>(csd.data()), csd.size())) &&
         ok;
    ok = WriteMovies(std::filesystem::path(top) / "sofdec") && ok;
    // The game's "data+" assign: ../fs/test/.
    const std::filesystem::path data = std::filesystem::path(top) / "test";
    std::error_code ec;
    std::filesystem::create_directories(data, ec);
    for (const auto& [name, bytes] : SamplePlacementFiles()) {
        ok = WriteFile(std::filesystem::path(top) / "MxTestData" / name,
                       std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())) &&
             ok;
    }
    ok = SampleBanksWrite(data.string()) && ok;
    ok = SampleCharaBanksWrite(data.string()) && ok;
    ok = SampleEventBankWrite(data.string()) && ok;
    ok = SampleBossBanksWrite(data.string()) && ok;
    ok = PracticeSprBanksWrite(data.string()) && ok;
    ok = SampleBankSetFirstWrite(data.string()) && ok;
    ok = SampleResidentStandInsWrite(data.string()) && ok;
    ok = TutorialBanksWrite(data.string()) && ok;
    ok = ScenePathStandInsWrite(data.string()) && ok;
    ok = PosterTestFilesWrite(data.string()) && ok;
    ok = SampleBankSetCompleteWrite(data.string()) && ok;
    ok = WriteFile(data / "gamepad.def", SamplePadAssignText()) && ok;
    return ok;
}

bool SampleDataWriteWorkDir(const std::string& dir) {
    return WriteFile(std::filesystem::path(dir) / "buffer.ini", BufferIniWrite(BufferIniSample()));
}
