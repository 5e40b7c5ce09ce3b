// Replays inputs through a fuzz target without libFuzzer, so that the ordinary build and
// test suite compile every target and keep its seeds and past crashers passing.
// Usage: replay_NAME FILE_OR_DIRECTORY...
#include <dirent.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

// libFuzzer never hands a target a null pointer, not even for an empty input; neither do we.
static void runOne(const std::vector<uint8_t>& bytes) {
    static const uint8_t kEmpty[1] = {0};
    LLVMFuzzerTestOneInput(bytes.empty() ? kEmpty : bytes.data(), bytes.size());
}

static int replay(const std::string& path) {
    struct stat st;
    if (stat(path.c_str(), &st) != 0) {
        std::fprintf(stderr, "replay: cannot read %s\n", path.c_str());
        return 1;
    }
    if (S_ISDIR(st.st_mode)) {
        int count = 0;
        DIR* dir = opendir(path.c_str());
        if (dir == nullptr) return 1;
        while (dirent* e = readdir(dir)) {
            if (e->d_name[0] != '.') count += replay(path + "/" + e->d_name) == 0 ? 0 : 1;
        }
        closedir(dir);
        return count;
    }
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) return 1;
    std::vector<uint8_t> bytes;
    uint8_t buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.insert(bytes.end(), buffer, buffer + n);
    std::fclose(f);
    runOne(bytes);
    return 0;
}

int main(int argc, char** argv) {
    int failures = 0;
    for (int i = 1; i < argc; ++i) failures += replay(argv[i]);
    // An empty input is always worth one run.
    runOne({});
    return failures == 0 ? 0 : 1;
}
