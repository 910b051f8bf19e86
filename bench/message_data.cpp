// The frame layer over a recorded stream of mixed server frames fed in 2,048-byte reads, as the
// connection feeds it, in frames/s and MB/s; and single large bodies arriving in 2 KB pieces,
// decoded once when complete, beside what re-reading the body after every piece would cost.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Server/IDataReceiver.h"
#include "Server/MessageData.h"
#include "Server/MessageTypes.h"
#include "Server/adata.h"
#include "engine/Log.h"
#include "support/FrameFeeder.h"
#include "support/RecordTestTools.h"
#include "support/ServerFrames.h"

namespace {

using frame_test::Bytes;

class CountingReceiver : public IDataReceiver {
public:
    std::uint64_t messages = 0;

    void onLoginAccount(const game::s2c_login_account&) override { ++messages; }
    void onActionData(const game::s2c_action&) override { ++messages; }
    void onWorldData(const game::s2c_map_sync&) override { ++messages; }
    void onNewGame(const game::s2c_new_game&) override { ++messages; }
    void onPlayerData(const game::s2c_player_info&) override { ++messages; }
    void onEndGame(const game::s2c_end_game&) override { ++messages; }
    void onAccountInfo(const game::s2c_account_info&) override { ++messages; }
    void onTeamPush(const game::s2c_team_push&) override { ++messages; }
    void onTeamInfo(const game::s2c_team_info&) override { ++messages; }
    void onTeamError(const game::s2c_team_error&) override { ++messages; }
    void onFoundOnlineUser(const game::s2c_random_online_list&) override { ++messages; }
    void onTeamStart(const game::s2c_team_start&) override { ++messages; }
    void onBuyItem(const game::s2c_buy_item&) override { ++messages; }
    void onPropertyInfo(const game::s2c_property_info&) override { ++messages; }
    void onNewObserve(const game::s2c_new_observe&) override { ++messages; }
    void onNewObserveNotify(const game::s2c_new_observe_notify&) override { ++messages; }
    void onDataSourceStop(IServerStub*, int) override {}
    void onDataSourceStart(IServerStub*, int) override {}
};

// What a battle sends most: world syncs of every size, actions and player information, with
// the rarer kinds among them; about 1 MB.
struct RecordedStream {
    Bytes bytes;
    std::uint64_t frames = 0;

    RecordedStream() {
        const std::vector<Bytes> rare = frame_test::everyServerFrame();
        for (std::uint32_t i = 0; bytes.size() < 1000000; ++i) {
            add(record_test::frameOf(frame_test::mapSync(i % 60, i),
                                     game::message_type::s2c_map_sync));
            add(record_test::frameOf(game::s2c_action{1 + i % 5, i},
                                     game::message_type::s2c_action));
            if (i % 4 == 0) {
                add(rare[i / 4 % rare.size()]);
            }
        }
    }
    void add(const Bytes& frame) {
        bytes.insert(bytes.end(), frame.begin(), frame.end());
        ++frames;
    }
};

void reportRates(benchmark::State& state, std::uint64_t frames, std::size_t bytes) {
    state.counters["frames/s"] =
        benchmark::Counter(static_cast<double>(frames) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate);
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes) * state.iterations());
}

void feedAll(benchmark::State& state, const Bytes& stream, std::uint64_t frames) {
    engine::setLogSink([](const engine::LogLine&) {});
    CountingReceiver receiver;
    // Every iteration ends on a frame boundary, so one buffer serves them all, as one serves a
    // whole connection.
    MessageData buffer;
    buffer.setDataReceiver(&receiver);
    for (auto _ : state) {
        if (!frame_test::feedFrames(buffer, stream.data(), stream.size(), MessageData::kReadSize)) {
            state.SkipWithError("the recorded stream broke");
            return;
        }
    }
    if (receiver.messages != frames * state.iterations()) {
        state.SkipWithError("not every frame was dispatched");
    }
    reportRates(state, frames, stream.size());
    engine::setLogSink(nullptr);
}

void BM_MixedStreamIn2KReads(benchmark::State& state) {
    static const RecordedStream stream;
    feedAll(state, stream.bytes, stream.frames);
}
BENCHMARK(BM_MixedStreamIn2KReads)->Unit(benchmark::kMillisecond);

// A world-sync frame of at least the given size.
Bytes largeFrame(std::size_t size) {
    std::uint32_t objects = 1;
    Bytes frame;
    do {
        frame = record_test::frameOf(frame_test::mapSync(objects++, 1),
                                     game::message_type::s2c_map_sync);
    } while (frame.size() < size);
    return frame;
}

// One world sync arriving in 2 KB pieces: decoded once, when complete, so bytes/s stays flat
// as the body grows.
void BM_LargeBodyIn2KPieces(benchmark::State& state) {
    const Bytes frame = largeFrame(static_cast<std::size_t>(state.range(0)));
    feedAll(state, frame, 1);
    state.counters["frame bytes"] = static_cast<double>(frame.size());
}
BENCHMARK(BM_LargeBodyIn2KPieces)->Arg(2 << 10)->Arg(8 << 10)->Arg(30 << 10)->Arg(60 << 10);

// For comparison, what decoding the body afresh after every piece would cost: bytes/s falls
// with the body's length, since every piece re-reads all the pieces before it.
void BM_ReparsingAfterEveryPiece(benchmark::State& state) {
    const Bytes frame = largeFrame(static_cast<std::size_t>(state.range(0)));
    game::s2c_map_sync sync;
    for (auto _ : state) {
        for (std::size_t stored = MessageData::kReadSize;; stored += MessageData::kReadSize) {
            const std::size_t length = std::min(stored, frame.size());
            adata::zero_copy_buffer stream;
            stream.set_read(frame.data() + 7, length - 7);  // past the 7-byte header
            adata::reset(sync);
            adata::read(stream, sync);
            if (length == frame.size()) {
                break;
            }
        }
        benchmark::DoNotOptimize(sync.add.data());
    }
    reportRates(state, 1, frame.size());
}
BENCHMARK(BM_ReparsingAfterEveryPiece)->Arg(2 << 10)->Arg(8 << 10)->Arg(30 << 10)->Arg(60 << 10);

}  // namespace
