// What an HTTP request came to, as the engine's HttpClient hands it to a response callback.
#pragma once

#include <string>

namespace engine {

struct HttpResponse {
    // The server's status code; 0 when no answer came (refused, timed out, malformed URL).
    long status = 0;
    std::string body;
    // Why no answer came; empty when one did.
    std::string error;
};

}  // namespace engine
