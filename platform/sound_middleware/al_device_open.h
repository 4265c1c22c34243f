// Opening OpenAL's default device without the audio libraries' noise. On a
// machine without a sound card, OpenAL Soft and ALSA print about ten lines
// while they try their drivers; those lines are held back while the device
// opens and dropped when none opens (the caller says so in one line). Other
// output of that moment passes on, and everything passes when a device opens
// or ALSOFT_LOGLEVEL is set (the user asked for the library's log).
#pragma once

#include <AL/alc.h>

#include <string>

ALCdevice* AlOpenDefaultDevice();

// True for a line the audio libraries print ("ALSA lib …", "AL lib: …",
// "[ALSOFT] …").
bool AlIsLibraryLine(const std::string& line);
