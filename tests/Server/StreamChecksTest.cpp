// The fuzz targets' checks over their first corpus: the frame layer and the readers pass every
// check on it, frames at the buffer's bounds and record sizes at their form's bounds included.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>

#include "Server/MessageData.h"
#include "support/FuzzInputs.h"
#include "support/LogCapture.h"
#include "support/RecordTestTools.h"
#include "support/StreamChecks.h"

namespace {

using frame_test::Bytes;

// The start of an input, to tell which one failed.
std::string startOf(const Bytes& input) {
    return record_test::toHex(
        Bytes(input.begin(), input.begin() + std::min<std::ptrdiff_t>(16, input.size())));
}

TEST(StreamChecks, TheFrameCorpusReadsAlikeInReadsOfEverySize) {
    const LogCapture quiet;
    std::size_t atTheBounds = 0;
    for (const Bytes& stream : fuzz_inputs::frameStreams()) {
        EXPECT_EQ(stream_check::checkFrameStream(stream.data(), stream.size()), "")
            << startOf(stream);
        atTheBounds += stream.size() == MessageData::kBufferSize ||
                       stream.size() == MessageData::kBufferSize + 1;
    }
    EXPECT_EQ(atTheBounds, 2u);
}

TEST(StreamChecks, TheReaderCorpusReadsWholeWhereTheRecordSizeSays) {
    for (const Bytes& input : fuzz_inputs::readerInputs()) {
        EXPECT_EQ(stream_check::checkReaderInput(input.data(), input.size()), "") << startOf(input);
    }
}

}  // namespace
