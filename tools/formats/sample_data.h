// The project's own sample data set (what the game reads under "../fs"),
// written into a directory by the sample-data builder and by tests.
#pragma once

#include <string>
#include <vector>

// Writes every file of the set under top (folders created, each file
// replaced through a temporary file). False, with a message on standard
// error, when a file cannot be written.
bool SampleDataWrite(const std::string& top);

// Levels: music and voice lines at 0.15 of full scale, effect cues at 0.05
// a side (sample_cue_sheets.h), so that the stage music, a spoken line and
// six cues at once stay below 0.9 of full scale at the default mix levels,
// also on a mono device that adds the effect output's two sides.
inline constexpr double SAMPLE_STREAM_AMPLITUDE = 4915.0;

// The staff roll's movie "staff.sfd": its lines (empty ones a gap) roll up
// white on black over its pictures (30 a second).
inline constexpr int SAMPLE_STAFF_MOVIE_FRAMES = 450;
std::vector<std::string> SampleStaffRollLines();

// The sample music archive "bgm.afs": 29 pieces, piece n a one-second tone
// of SampleMusicFrequency(n) Hz (220 to 491 Hz, a quarter tone apart) that
// loops until it is stopped.
std::string SampleMusicArchive();
double SampleMusicFrequency(int file);
// Line n of the Japanese voice archive "voice_jp.afs" is 0.3 s (the
// title's line 1112 a second of 1 kHz in both archives) of
// SampleVoiceFrequency(n) Hz: 520 to 920 Hz
// in ten steps of 6.5 % by the line's last digit, between the music and the
// effect cues; the English archive's lines are SAMPLE_VOICE_EN_SCALE times
// higher.
double SampleVoiceFrequency(int line);
std::string SampleVoiceArchive(bool english);
inline constexpr double SAMPLE_VOICE_EN_SCALE = 1.125;

// The pad assignment "gamepad.def" of the sample set (in ../fs/test/): port
// A as a common USB pad reports it (stick on axes 0 and 1, buttons 0 to 3
// the face buttons, 8 SELECT, 9 START).
std::string SamplePadAssignText();

// Writes what the game reads from its working directory ("buffer.ini"),
// replaced through a temporary file. False, with a message, on failure.
bool SampleDataWriteWorkDir(const std::string& dir);
