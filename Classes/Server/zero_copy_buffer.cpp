// The codec stream's set-up and trace; the byte-moving members are inline in the header.
#include "Server/zero_copy_buffer.h"

namespace adata {

namespace {
constexpr trace_entry kUnusedEntry = {"", -1};
}

zero_copy_buffer::zero_copy_buffer() {
    for (trace_entry& entry : trace_) {
        entry = kUnusedEntry;
    }
}

// Keeps pointers into the caller's memory, which must outlive the reading; an earlier error stays
// set until clear.
void zero_copy_buffer::set_read(const void* data, std::size_t length) {
    read_base_ = static_cast<const std::uint8_t*>(data);
    read_cursor_ = read_base_;
    read_end_ = read_base_ + length;
}

void zero_copy_buffer::set_write(void* data, std::size_t length) {
    write_base_ = static_cast<std::uint8_t*>(data);
    write_cursor_ = write_base_;
    write_end_ = write_base_ + length;
}

void zero_copy_buffer::clear() {
    // Entries past trace_count_ still hold the constructor's value, so only the used ones need
    // resetting.
    for (int i = 0; i < trace_count_; ++i) {
        trace_[i] = kUnusedEntry;
    }
    trace_count_ = 0;
    error_code_ = no_error;
    overrun_ = no_overrun;
}

void zero_copy_buffer::add_trace(const char* field, std::int32_t index) {
    // A full trace drops later entries. Nested failures arrive innermost first, say "id" with -1,
    // then its list with index 2, so the outer ones are lost.
    if (trace_count_ < trace_capacity) {
        trace_[trace_count_++] = trace_entry{field, index};
    }
}

}  // namespace adata
