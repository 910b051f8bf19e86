// The byte stream of the message codec: reads and writes records in place over a byte range its
// caller owns, and keeps the outcome (error code, overrun flag, trace of the failing fields).
#pragma once

#include <cstddef>
#include <cstdint>

namespace adata {

enum error_code_t : std::int32_t {
    no_error = 0,
    negative_unsigned = 1,    // sign bit on an unsigned field or presence tag
    value_too_large = 2,      // head byte announces more bytes than the type holds
    bad_sequence_length = 3,  // string length or list count unreadable, or more than the bytes left
    stream_overrun = 4,       // too few bytes or too little room, or the stream had already failed
};

enum overrun_t : std::int32_t {
    no_overrun = 0,
    read_overrun = 1,   // a read wanted bytes beyond the read end: the record is incomplete
    write_overrun = 2,  // a write wanted room beyond the write end
};

struct trace_entry {
    const char* field;
    std::int32_t index;  // element of a list, -1 for a plain field
};

// Layout follows the protocol's description of the stream; only the byte-moving members are
// inline, since the readers and writers call them for every field. Never throws, never logs.
class zero_copy_buffer {
public:
    static constexpr int trace_capacity = 64;

    zero_copy_buffer();

    void set_read(const void* data, std::size_t length);
    void set_write(void* data, std::size_t length);
    // Forgets the outcome of earlier reads and writes, so one stream can serve many messages.
    void clear();

    std::int32_t error_code() const { return error_code_; }
    std::int32_t overrun() const { return overrun_; }
    // Neither an error nor an overrun so far.
    bool good() const { return (error_code_ | overrun_) == 0; }
    void set_error_code(error_code_t code) { error_code_ = code; }
    void set_overrun(overrun_t overrun) { overrun_ = overrun; }

    // Innermost failure first; entries past the capacity are dropped.
    void add_trace(const char* field, std::int32_t index);
    int trace_count() const { return trace_count_; }
    const trace_entry& trace(int i) const { return trace_[i]; }

    const std::uint8_t* read_cursor() const { return read_cursor_; }
    std::size_t read_left() const { return static_cast<std::size_t>(read_end_ - read_cursor_); }
    std::size_t read_length() const { return static_cast<std::size_t>(read_cursor_ - read_base_); }
    // The caller has checked that n bytes are left.
    void skip_read(std::size_t n) { read_cursor_ += n; }

    std::uint8_t* write_cursor() { return write_cursor_; }
    std::size_t write_left() const { return static_cast<std::size_t>(write_end_ - write_cursor_); }
    std::size_t write_length() const {
        return static_cast<std::size_t>(write_cursor_ - write_base_);
    }
    // The caller has checked that n bytes of room are left.
    void skip_write(std::size_t n) { write_cursor_ += n; }

private:
    trace_entry trace_[trace_capacity];
    std::int32_t trace_count_ = 0;
    std::int32_t error_code_ = no_error;
    const std::uint8_t* read_base_ = nullptr;
    std::uint8_t* write_base_ = nullptr;
    const std::uint8_t* read_cursor_ = nullptr;
    std::uint8_t* write_cursor_ = nullptr;
    const std::uint8_t* read_end_ = nullptr;
    std::uint8_t* write_end_ = nullptr;
    std::int32_t overrun_ = no_overrun;
};

}  // namespace adata
