// The record codec on the world message and the move request, against memcpy of the same bytes
// (the limit) and against Protocol Buffers on a message of the same shape and content. Counts
// the allocations per message once the reused record has grown.
#include "Server/adata.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "Server/ClientMessages.h"
#include "Server/MessageHeader.h"
#include "Server/MessageTypes.h"
#include "Server/ServerMessages.h"
#include "Server/zero_copy_buffer.h"
#include "map_sync.pb.h"
#include "support/AllocationCounter.h"

namespace {

// A world delta as a busy game sends it: added objects and updates of known ones, a few removals,
// the top ten, the own chart row and two teammates.
game::s2c_map_sync worldDelta(int added, int updated) {
    // The seed depends on the arguments alone, so benchmarks run with the same pair work on the
    // same content. For 50 added and 1500 updated it is 50 * 7919 + 1500 = 397450.
    std::mt19937 random(static_cast<unsigned>(added * 7919 + updated));
    std::uniform_real_distribution<float> position(0.0f, 6000.0f);
    std::uniform_real_distribution<float> radius(5.0f, 400.0f);
    game::s2c_map_sync sync;
    sync.sight_center_x = 3012.5f;
    sync.sight_center_y = 1877.25f;
    sync.sight_w = 1704.0f;
    sync.sight_h = 1280.0f;
    sync.weight = 1834.5f;
    sync.map_scale = 1.25f;
    sync.time = 1718000000123ull;
    for (int i = 0; i < added; ++i) {
        game::map_object o;
        // Ids fall between 10000 and 59999 and are drawn independently, so one may occur twice, or
        // appear among the updates or removals as well.
        o.id = 10000 + static_cast<std::uint32_t>(random() % 50000);
        o.player_id = 1 + static_cast<std::uint32_t>(random() % 200);
        o.type = 1 + static_cast<std::uint32_t>(random() % 4);
        // The OR sets the low eight bits, so the color is never below 255.
        o.color = static_cast<std::uint32_t>(random()) | 0xFFu;
        o.x = position(random);
        o.y = position(random);
        o.r = radius(random);
        sync.add.push_back(o);
    }
    for (int i = 0; i < updated; ++i) {
        game::map_object_update u;
        u.id = 10000 + static_cast<std::uint32_t>(random() % 50000);
        u.x = position(random);
        u.y = position(random);
        u.r = radius(random);
        sync.update.push_back(u);
    }
    // The removals, the chart and the teammates do not depend on the arguments, so even a delta
    // with nothing added or updated has vectors to decode.
    for (int i = 0; i < 8; ++i) {
        sync.remove.push_back(10000 + static_cast<std::uint32_t>(random() % 50000));
    }
    for (std::uint32_t place = 1; place <= 10; ++place) {
        sync.rank.push_back({place * 13, place, 0});
    }
    sync.self_rank = {77, 23, 0};
    sync.teammate = {{1200.5f, 800.25f}, {1300.0f, 900.75f}};
    return sync;
}

// Copies the delta field by field, so the Protocol Buffers side encodes the same values as the
// record codec. A field added to worldDelta has to be added here too, or the two bodies no longer
// match in content.
rondivel_bench::MapSync asProtobuf(const game::s2c_map_sync& sync) {
    rondivel_bench::MapSync message;
    message.set_sight_center_x(sync.sight_center_x);
    message.set_sight_center_y(sync.sight_center_y);
    message.set_sight_w(sync.sight_w);
    message.set_sight_h(sync.sight_h);
    message.set_weight(sync.weight);
    message.set_map_scale(sync.map_scale);
    message.set_time(sync.time);
    for (const game::map_object& o : sync.add) {
        // The add_ and mutable_ calls return pointers to parts owned by the message, so nothing
        // has to be freed here.
        rondivel_bench::MapObject* added = message.add_add();
        added->set_id(o.id);
        added->set_player_id(o.player_id);
        added->set_type(o.type);
        added->set_color(o.color);
        added->set_x(o.x);
        added->set_y(o.y);
        added->set_r(o.r);
    }
    for (const game::map_object_update& u : sync.update) {
        rondivel_bench::MapObjectUpdate* update = message.add_update();
        update->set_id(u.id);
        update->set_x(u.x);
        update->set_y(u.y);
        update->set_r(u.r);
    }
    for (std::uint32_t id : sync.remove) {
        message.add_remove(id);
    }
    for (const game::rank_item& item : sync.rank) {
        rondivel_bench::RankItem* rank = message.add_rank();
        rank->set_id(item.id);
        rank->set_rank(item.rank);
        rank->set_count(item.count);
    }
    message.mutable_self_rank()->set_id(sync.self_rank.id);
    message.mutable_self_rank()->set_rank(sync.self_rank.rank);
    for (const game::teammate_info& mate : sync.teammate) {
        rondivel_bench::TeammateInfo* teammate = message.add_teammate();
        teammate->set_x(mate.x);
        teammate->set_y(mate.y);
    }
    return message;
}

// Sizes the buffer with size_of before writing, so the vector's length is also the encoded length
// that the benchmarks report. The stream writes straight into the vector's storage, which must not
// be resized in between.
std::vector<std::uint8_t> adataBody(const game::s2c_map_sync& sync) {
    std::vector<std::uint8_t> body(adata::size_of(sync));
    adata::zero_copy_buffer stream;
    stream.set_write(body.data(), body.size());
    adata::write(stream, sync);
    return body;
}

// Call after the timed loop, when state.iterations() is final. bytes is the size of one message in
// the benchmark's own encoding, so the byte rates of two codecs rest on different sizes, while the
// item rates compare message for message. The allocation counter is an average: 5 allocations over
// 1000 iterations show as 0.005.
void setRates(benchmark::State& state, std::size_t bytes, const LoopAllocations& loop) {
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
    state.counters["body_bytes"] = static_cast<double>(bytes);
    state.counters["allocs/msg"] =
        static_cast<double>(loop.counted()) / static_cast<double>(state.iterations());
}

// The receive side: the kind's record is reset (capacities kept) and read again for each body.
void AdataDecodeMapSync(benchmark::State& state) {
    const std::vector<std::uint8_t> body =
        adataBody(worldDelta(static_cast<int>(state.range(0)), static_cast<int>(state.range(1))));
    game::s2c_map_sync record;
    adata::zero_copy_buffer stream;
    stream.set_read(body.data(), body.size());
    adata::read(stream, record);  // grows the record's vectors once
    // The warm-up read doubles as a check: a body that fails to decode, or yields the wrong number
    // of added objects, is reported as an error instead of being timed.
    if (!stream.good() || record.add.size() != static_cast<std::size_t>(state.range(0))) {
        state.SkipWithError("the body did not decode");
        return;
    }
    LoopAllocations loop;
    for (auto _ : state) {
        loop.begin();
        // The stream is reused as well, so it is cleared and pointed back at the start of the body
        // before the next read.
        stream.clear();
        stream.set_read(body.data(), body.size());
        adata::reset(record);
        adata::read(stream, record);
        // Makes the decoded data count as used, so the compiler cannot drop the work that produced
        // it.
        benchmark::DoNotOptimize(record.add.data());
        benchmark::DoNotOptimize(stream.error_code());
        loop.end();
    }
    setRates(state, body.size(), loop);
}

// The counterpart of AdataDecodeMapSync: the same delta, also decoded into one reused message.
// Parsing clears the message first, so results do not pile up over the iterations.
void ProtobufDecodeMapSync(benchmark::State& state) {
    const std::string body =
        asProtobuf(worldDelta(static_cast<int>(state.range(0)), static_cast<int>(state.range(1))))
            .SerializeAsString();
    rondivel_bench::MapSync message;
    // This first parse lets the message grow before counting begins, and checks the body as the
    // other decoder does.
    if (!message.ParseFromString(body) || message.add_size() != state.range(0)) {
        state.SkipWithError("the body did not parse");
        return;
    }
    LoopAllocations loop;
    for (auto _ : state) {
        loop.begin();
        benchmark::DoNotOptimize(
            message.ParseFromArray(body.data(), static_cast<int>(body.size())));
        benchmark::DoNotOptimize(message.add().data());
        loop.end();
    }
    setRates(state, body.size(), loop);
}

// Copies the body that AdataDecodeMapSync decodes for the same arguments, so the two times refer
// to the same number of bytes.
void MemcpyMapSync(benchmark::State& state) {
    const std::vector<std::uint8_t> body =
        adataBody(worldDelta(static_cast<int>(state.range(0)), static_cast<int>(state.range(1))));
    // Allocated before the loop, so the copy into it is timed without an allocation.
    std::vector<std::uint8_t> copy(body.size());
    LoopAllocations loop;
    for (auto _ : state) {
        loop.begin();
        std::memcpy(copy.data(), body.data(), body.size());
        benchmark::DoNotOptimize(copy.data());
        // Makes the compiler treat the copied bytes as read by someone, so the memcpy cannot be
        // removed as a dead store.
        benchmark::ClobberMemory();
        loop.end();
    }
    setRates(state, body.size(), loop);
}

// Adds and updates: four add-heavy bodies and one update-heavy body.
void WorldBodies(benchmark::internal::Benchmark* b) {
    b->ArgNames({"add", "update"});
    for (int added : {0, 100, 1000, 2000}) {
        // With 0 added the body holds just the parts of fixed size, which shows the cost a message
        // has before any objects.
        b->Args({added, 0});
    }
    b->Args({50, 1500});
}

// The three share one argument list, so rows with the same add and update figures describe the
// same delta.
BENCHMARK(AdataDecodeMapSync)->Apply(WorldBodies);
BENCHMARK(ProtobufDecodeMapSync)->Apply(WorldBodies);
BENCHMARK(MemcpyMapSync)->Apply(WorldBodies);

// Both encoders take their values from here, so they encode the same request.
game::c2s_player_move moveRequest() {
    game::c2s_player_move move;
    move.angle = 0.7853982f;
    move.speed = 0.85f;
    return move;
}

// A request frame as it is laid out: sizes first, then header and body in one pass.
void AdataEncodeMove(benchmark::State& state) {
    // Has to hold header and body together: length below comes from the encoded sizes, not from
    // this array, so a larger request needs a larger frame.
    std::uint8_t frame[64];
    adata::zero_copy_buffer stream;
    game::c2s_player_move move = moveRequest();
    LoopAllocations loop;
    std::size_t length = 0;
    for (auto _ : state) {
        loop.begin();
        // Makes the compiler assume that move may have changed, so the sizes and the encoding
        // cannot be worked out once and reused for later iterations.
        benchmark::DoNotOptimize(move);
        // The header carries the body's length and is written first, so the body must be measured
        // before anything is written.
        const game::msg_header header{static_cast<std::uint32_t>(adata::size_of(move)),
                                      game::message_type::c2s_player_move};
        length = adata::size_of(header) + header.len;
        stream.clear();
        stream.set_write(frame, length);
        adata::write(stream, header);
        // Continues in the same stream, which places the body directly behind the header.
        adata::write(stream, move);
        benchmark::DoNotOptimize(frame);
        benchmark::ClobberMemory();
        loop.end();
    }
    setRates(state, length, loop);
}

// Encodes the body alone, with no message header, so its length and time cover less than the frame
// built in AdataEncodeMove.
void ProtobufEncodeMove(benchmark::State& state) {
    std::uint8_t frame[64];
    rondivel_bench::PlayerMove move;
    move.set_angle(moveRequest().angle);
    move.set_speed(moveRequest().speed);
    LoopAllocations loop;
    std::size_t length = 0;
    for (auto _ : state) {
        loop.begin();
        benchmark::DoNotOptimize(move);
        // Must come before the serialization: ByteSizeLong also stores the sizes that
        // SerializeWithCachedSizesToArray relies on.
        length = move.ByteSizeLong();
        move.SerializeWithCachedSizesToArray(frame);
        benchmark::DoNotOptimize(frame);
        benchmark::ClobberMemory();
        loop.end();
    }
    setRates(state, length, loop);
}

void MemcpyMove(benchmark::State& state) {
    // Six bytes are given and the remaining eight are zero. The copy always moves 14 bytes, a
    // length set by hand here, so it does not follow a change to the request's layout.
    const std::uint8_t sent[14] = {0x03, 0x04, 0x0a, 0x13, 0x03, 0x0a};
    std::uint8_t frame[64];
    LoopAllocations loop;
    for (auto _ : state) {
        loop.begin();
        benchmark::DoNotOptimize(sent);
        std::memcpy(frame, sent, sizeof sent);
        benchmark::DoNotOptimize(frame);
        benchmark::ClobberMemory();
        loop.end();
    }
    setRates(state, sizeof sent, loop);
}

// Registered without arguments, since the request has a single fixed content.
BENCHMARK(AdataEncodeMove);
BENCHMARK(ProtobufEncodeMove);
BENCHMARK(MemcpyMove);

}  // namespace
