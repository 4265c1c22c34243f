// Reports of files of the board stand-ins that cannot be used: each path is
// reported once, at the error level, until it is opened again successfully.
// A failed open reads
//   "<module>: cannot open <path>: <strerror>"
#pragma once

#include <string>

void PlatformReportOpenFailure(const char* module, const std::string& path, int error);
// Any other problem with the file at the path, in the caller's words.
void PlatformReportFileProblem(const std::string& path, const char* format, ...)
    __attribute__((format(printf, 2, 3)));
// The path opened: a later problem is reported again.
void PlatformClearOpenFailure(const std::string& path);
