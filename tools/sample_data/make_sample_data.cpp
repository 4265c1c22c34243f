// Writes the project's own sample data set into a directory (the game reads
// it as "../fs"): make_sample_data <directory>.
#include <cstdio>

#include "tools/formats/sample_data.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_sample_data <directory>\n");
        return 2;
    }
    return SampleDataWrite(argv[1]) ? 0 : 1;
}
