// The project's own sample data set (what the game reads under "../fs"),
// written into a directory by the sample-data builder and by tests.
#pragma once

#include <string>

// Writes every file of the set under top (folders created, each file
// replaced through a temporary file). False, with a message on standard
// error, when a file cannot be written.
bool SampleDataWrite(const std::string& top);

// The sample music archive "bgm.afs": 29 pieces of half a second, piece n a
// tone of SampleMusicFrequency(n) Hz.
std::string SampleMusicArchive();
double SampleMusicFrequency(int file);

// Writes what the game reads from its working directory ("buffer.ini"),
// replaced through a temporary file. False, with a message, on failure.
bool SampleDataWriteWorkDir(const std::string& dir);
