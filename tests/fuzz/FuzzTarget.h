// What both fuzz targets share: a silent engine log, and an abort with its reason for a failed
// check, so that libFuzzer keeps the input that showed it.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/Log.h"

namespace fuzz_target {

inline void silenceLog() {
    engine::setLogSink([](const engine::LogLine&) {});
}

inline int failOn(const std::string& problem) {
    if (!problem.empty()) {
        std::fprintf(stderr, "check failed: %s\n", problem.c_str());
        std::abort();
    }
    return 0;
}

// The body of a corpus program: writes each input into its own file of the folder.
inline int writeCorpus(int argc, char** argv, const char* prefix,
                       const std::vector<std::vector<std::uint8_t>>& inputs) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    int number = 0;
    for (const std::vector<std::uint8_t>& input : inputs) {
        const std::string path =
            std::string(argv[1]) + "/" + prefix + "-" + std::to_string(number++);
        std::FILE* file = std::fopen(path.c_str(), "wb");
        const bool written =
            file != nullptr && std::fwrite(input.data(), 1, input.size(), file) == input.size();
        if ((file != nullptr && std::fclose(file) != 0) || !written) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}

}  // namespace fuzz_target
