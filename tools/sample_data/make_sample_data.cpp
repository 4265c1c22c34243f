// Writes the project's own sample data set into a directory (the game reads
// it as "../fs") and, when a second directory is given, what the game reads
// from its working directory: make_sample_data <directory> [<work directory>].
#include <cstdio>

#include "tools/formats/sample_data.h"

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: make_sample_data <directory> [<work directory>]\n");
        return 2;
    }
    bool ok = SampleDataWrite(argv[1]);
    if (argc == 3) ok = SampleDataWriteWorkDir(argv[2]) && ok;
    return ok ? 0 : 1;
}
