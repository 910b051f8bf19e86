// The record in front of every message body: the body's length and its message type.
#pragma once

#include <cstdint>

#include "Server/adata.h"

namespace game {

// Both fields are always written, so the header is 03, its size, `len`, `type`: 4 to 12 bytes.
struct msg_header {
    std::uint32_t len = 0;
    std::uint32_t type = 0;

    template <class Self, class Fields>
    static void adata_fields(Self& r, Fields& f) {
        f("len", r.len);
        f("type", r.type);
    }
};

}  // namespace game
