// Bounded paths and whole-file reads of the runtime's loaders.
#include "effects/runtime/reader/lck_file_read.h"

#include <cstdlib>
#include <cstring>

// Builds bounded paths and reads whole files into memory for the loaders. Lengths are checked
// before copying, so a string that does not fit is refused whole.
int LckCopyDir(char* buffer, const char* path) {
    if (path == nullptr) return 0;
    const size_t length = std::strlen(path);
    if (length > LCK_DIR_MAX) return 0;
    std::memcpy(buffer, path, length + 1);
    return 1;
}

int LckJoinPath(char* out, const char* dir, const char* name) {
    if (dir == nullptr || name == nullptr) return 0;
    const size_t dirLength = std::strlen(dir), nameLength = std::strlen(name);
    // Subtracting avoids overflow in the sum: a directory of 250 characters leaves room for a name
    // of 6.
    if (dirLength > LCK_PATH_MAX || nameLength > LCK_PATH_MAX - dirLength) return 0;
    std::memcpy(out, dir, dirLength);
    std::memcpy(out + dirLength, name, nameLength + 1);
    return 1;
}

void* LckReadOpenFile(FILE* file, uint32_t* size) {
    if (std::fseek(file, 0, SEEK_END) != 0) return nullptr;
    const long length = std::ftell(file);
    if (length < 0 || uint64_t(length) >= UINT32_MAX || std::fseek(file, 0, SEEK_SET) != 0) {
        return nullptr;
    }
    // The extra byte holds the terminator and gives an empty file a real block, so null still
    // means failure. The caller frees it.
    char* block = static_cast<char*>(std::malloc(size_t(length) + 1));
    if (block == nullptr) return nullptr;
    if (std::fread(block, 1, size_t(length), file) != size_t(length)) {
        std::free(block);
        return nullptr;
    }
    block[length] = 0;
    *size = uint32_t(length);
    return block;
}
