// One HTTP request for the engine's HttpClient: a plain value the sender fills and hands over.
#pragma once

#include <functional>
#include <string>

#include "engine/HttpResponse.h"

namespace engine {

struct HttpRequest {
    enum class Method { GET, POST };
    using Callback = std::function<void(const HttpResponse&)>;

    std::string url;
    Method method = Method::GET;
    // Sent as it stands, as a form (application/x-www-form-urlencoded), with POST only.
    std::string body;
    // Runs on the main thread with the answer, or with the failure; none when empty.
    Callback onResponse;
};

}  // namespace engine
