// A picture read back in a test (RGB, rows from the top) written as a PNG
// file a reader can open, through the format writers' PNG writer.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/formats/png_writer.h"

// False when the file cannot be written.
inline bool WritePngPicture(const std::string& path, const std::vector<uint8_t>& rgb, int width, int height) {
    return PngWriteRgb(path, rgb, width, height);
}

// The path of build/pictures/<name>.png beside the test program's bin
// directory (sub-folders of name made), or empty when it cannot be made.
inline std::string BuildPicturePath(const std::string& name) {
    std::error_code ec;
    const std::filesystem::path file =
        (std::filesystem::read_symlink("/proc/self/exe", ec).parent_path() / ".." / "pictures" / (name + ".png"))
            .lexically_normal();
    if (ec) return {};
    std::filesystem::create_directories(file.parent_path(), ec);
    return ec ? std::string() : file.string();
}
