// The sound manager started on the middleware stand-in as the game starts
// it: audio-port layer (0 ports, 16 handles), sound-file system (unless one
// is running), SoundInit,
// with "bgm+" on a directory of archives when one is given. A cue sheet of
// the common bank can be loaded whose cues each play a tone of their own.
// Without the sound thread (the default) nothing renders: voices that start
// keep sounding, and nothing but the test reads the clock.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct SoundTestCue {
    uint32_t number;
    double frequency = 1000.0;
};

// A cue sheet whose cues each play their own tone of `frames` frames at 48 kHz.
std::vector<uint8_t> SoundTestCueSheet(const std::vector<SoundTestCue>& cues, size_t frames);
// An ADX stream: a stereo tone of `frames` frames at 48 kHz.
std::vector<uint8_t> SoundTestTone(double frequency, size_t frames);

class SoundTestManager {
public:
    enum class Thread { Off, On };
    explicit SoundTestManager(const std::string& archiveDirectory = std::string(),
                              Thread thread = Thread::Off);
    ~SoundTestManager();
    SoundTestManager(const SoundTestManager&) = delete;
    SoundTestManager& operator=(const SoundTestManager&) = delete;

    // Loads a sheet of these packed cues of slot 0 (one-second tones) as the
    // common bank (437).
    void LoadCommonSheet(const std::vector<uint32_t>& cues);
    // The packed cues of the common sheet playing on the slot's player, in
    // sheet order; the slot's player is stopped afterwards.
    std::vector<uint32_t> TakeCues(int32_t slot);
    // True while the slot's player plays the cue (its number is looked up).
    bool IsPlaying(int32_t slot, uint32_t cue) const;

private:
    std::vector<uint32_t> m_cues;
    bool m_ownsFileSystem = false;  // started the sound-file system (else a caller did)
    bool m_ownsFileServer = false;  // created the file server (else a caller did)
};
