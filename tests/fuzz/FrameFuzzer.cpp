// Fuzzes what a hostile server can send: the frame layer over a byte stream arriving in reads of
// a chosen size, and every server-message reader over the bytes alone. The first input byte
// picks the read size; the rest is the stream.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Server/IDataReceiver.h"
#include "Server/MessageData.h"
#include "Server/ServerMessages.h"
#include "Server/adata.h"
#include "engine/Log.h"
#include "support/FrameFeeder.h"
#include "support/RecordTestTools.h"

namespace {

// Walks every field of each record it gets, so that a record built from freed or foreign
// memory shows up under the address sanitizer.
class WalkingReceiver : public IDataReceiver {
public:
    std::size_t walked = 0;

    void onLoginAccount(const game::s2c_login_account& m) override { walk(m); }
    void onActionData(const game::s2c_action& m) override { walk(m); }
    void onWorldData(const game::s2c_map_sync& m) override { walk(m); }
    void onNewGame(const game::s2c_new_game& m) override { walk(m); }
    void onPlayerData(const game::s2c_player_info& m) override { walk(m); }
    void onEndGame(const game::s2c_end_game& m) override { walk(m); }
    void onAccountInfo(const game::s2c_account_info& m) override { walk(m); }
    void onTeamPush(const game::s2c_team_push& m) override { walk(m); }
    void onTeamInfo(const game::s2c_team_info& m) override { walk(m); }
    void onTeamError(const game::s2c_team_error& m) override { walk(m); }
    void onFoundOnlineUser(const game::s2c_random_online_list& m) override { walk(m); }
    void onTeamStart(const game::s2c_team_start& m) override { walk(m); }
    void onBuyItem(const game::s2c_buy_item& m) override { walk(m); }
    void onPropertyInfo(const game::s2c_property_info& m) override { walk(m); }
    void onNewObserve(const game::s2c_new_observe& m) override { walk(m); }
    void onNewObserveNotify(const game::s2c_new_observe_notify& m) override { walk(m); }
    void onDataSourceStop(IServerStub*, int) override {}
    void onDataSourceStart(IServerStub*, int) override {}

private:
    template <class R>
    void walk(const R& record) {
        walked += adata::size_of(record);
    }
};

void fuzzFrameLayer(const std::uint8_t* bytes, std::size_t length, std::size_t readSize) {
    WalkingReceiver receiver;
    MessageData frames;
    frames.setDataReceiver(&receiver);
    if (frame_test::feedFrames(frames, bytes, length, readSize) && frames.readSpace() == 0) {
        __builtin_trap();  // a sound stream with no room to read into would spin
    }
}

template <class R>
std::vector<std::uint8_t> encoded(const R& record) {
    std::vector<std::uint8_t> bytes = record_test::encode(record);
    if (bytes.size() != adata::size_of(record)) {
        __builtin_trap();  // size_of and write disagree
    }
    return bytes;
}

// Whatever a reader accepts, the writer writes back in a form the reader reads to the same
// record: reading, writing and reading again gives the bytes of the first writing.
template <class R>
void fuzzReader(const std::uint8_t* bytes, std::size_t length) {
    adata::zero_copy_buffer in;
    in.set_read(bytes, length);
    R record;
    adata::read(in, record);
    if (!in.good()) {
        return;
    }
    const std::vector<std::uint8_t> first = encoded(record);
    adata::zero_copy_buffer again;
    again.set_read(first.data(), first.size());
    R reread;
    adata::read(again, reread);
    if (!again.good() || again.read_length() != first.size() || encoded(reread) != first) {
        __builtin_trap();
    }
}

template <class... R>
void fuzzReaders(const std::uint8_t* bytes, std::size_t length) {
    (fuzzReader<R>(bytes, length), ...);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::setLogSink([](const engine::LogLine&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::size_t readSize = 1 + std::size_t{data[0]} * 8;
    fuzzFrameLayer(data + 1, size - 1, readSize);
    fuzzReaders<game::s2c_login_account, game::s2c_new_game, game::s2c_map_sync,
                game::s2c_player_info, game::s2c_action, game::s2c_end_game, game::s2c_account_info,
                game::s2c_team_push, game::s2c_team_info, game::s2c_team_error,
                game::s2c_random_online_list, game::s2c_team_start, game::s2c_buy_item,
                game::s2c_property_info, game::s2c_new_observe, game::s2c_new_observe_notify>(
        data + 1, size - 1);
    return 0;
}
