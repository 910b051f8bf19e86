// Writes the initial corpus of the frame fuzzer into a folder: the frames of every server
// message kind alone and together, arriving in reads of several sizes, their bodies alone, and
// malformed frames.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "Server/MessageHeader.h"
#include "support/RecordTestTools.h"
#include "support/ServerFrames.h"

namespace {

using frame_test::Bytes;

// Read-size bytes of the fuzzer: reads of 1, 9, 17, 257 and 2041 bytes.
constexpr std::uint8_t kReadSizes[] = {0, 1, 2, 32, 255};

bool writeInput(const std::string& folder, int number, std::uint8_t readSize, const Bytes& bytes) {
    char name[32];
    std::snprintf(name, sizeof name, "/frames-%04d", number);
    std::ofstream file(folder + name, std::ios::binary);
    file.put(static_cast<char>(readSize));
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(file);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    const std::vector<Bytes> frames = frame_test::everyServerFrame();
    std::vector<Bytes> inputs = frames;
    inputs.push_back(frame_test::joined(frames));
    // The bodies alone, for the readers.
    for (const Bytes& frame : frames) {
        game::msg_header header;
        record_test::decodeInto(frame, header);
        inputs.emplace_back(frame.end() - header.len, frame.end());
    }
    for (const char* broken : {
             "09 04 02 a1 00 02",                    // not a header's tag
             "03 07 81 fb ff 80 a1",                 // longer than the buffer
             "03 05 04 80 a3 03 04 a0 03",           // a body the codec refuses
             "03 05 03 80 a3 03 04 05",              // a record running past its body
             "03 05 02 80 a5 00 02 03 04 02 80 ab",  // an unknown type, then a cut frame
         }) {
        inputs.push_back(record_test::hex(broken));
    }
    int number = 0;
    for (const Bytes& input : inputs) {
        for (const std::uint8_t readSize : kReadSizes) {
            if (!writeInput(folder, number++, readSize, input)) {
                std::fprintf(stderr, "cannot write into %s\n", folder.c_str());
                return 1;
            }
        }
    }
    return 0;
}
