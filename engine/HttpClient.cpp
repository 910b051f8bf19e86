#include "engine/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <utility>

#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Scheduler.h"

namespace engine {
namespace {

// How long the worker sleeps when nothing happens; a request or a shutdown wakes it sooner.
constexpr int kIdleWaitMilliseconds = 1000;

const char* methodName(HttpRequest::Method method) {
    return method == HttpRequest::Method::POST ? "POST" : "GET";
}

void initialiseCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct EasyCleanup {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};

struct ListCleanup {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

// One request on its way, with what has come back so far.
struct Transfer {
    explicit Transfer(HttpRequest sent) : request(std::move(sent)) {}

    HttpRequest request;
    std::unique_ptr<CURL, EasyCleanup> handle{curl_easy_init()};
    std::unique_ptr<curl_slist, ListCleanup> headers;
    std::string received;
    bool tooLarge = false;
    char error[CURL_ERROR_SIZE] = {};
};

std::size_t receive(char* data, std::size_t size, std::size_t count, void* context) {
    Transfer& transfer = *static_cast<Transfer*>(context);
    const std::size_t bytes = size * count;
    if (transfer.received.size() + bytes > HttpClient::kMaxResponseBytes) {
        transfer.tooLarge = true;
        return 0;  // ends the transfer with a write error
    }
    transfer.received.append(data, bytes);
    return bytes;
}

// Hands the outcome to the request's callback on the main thread; a failure is logged.
void deliver(Scheduler& mainThread, HttpRequest& request, HttpResponse response) {
    if (response.status == 0) {
        log("HttpClient: %s %s failed: %s", methodName(request.method), request.url.c_str(),
            response.error.c_str());
    } else if (response.status >= 400) {
        log("HttpClient: %s %s answered %ld", methodName(request.method), request.url.c_str(),
            response.status);
    }
    if (!request.onResponse) {
        return;
    }
    mainThread.performFunctionInMainThread(
        [callback = std::move(request.onResponse), response = std::move(response)] {
            callback(response);
        });
}

HttpResponse failure(std::string error) {
    HttpResponse response;
    response.error = std::move(error);
    return response;
}

}  // namespace

// The transfers in progress on one curl multi handle. The worker alone uses it, apart from
// wake(), which any thread may call.
class HttpClient::Transfers {
public:
    Transfers() : _multi(curl_multi_init()) {}
    ~Transfers() {
        abandonAll();
        curl_multi_cleanup(_multi);
    }
    Transfers(const Transfers&) = delete;
    Transfers& operator=(const Transfers&) = delete;

    void wake() {
        if (_multi) {
            curl_multi_wakeup(_multi);
        }
    }

    // False, with the request left as it was, when curl cannot take it.
    bool start(HttpRequest& request, std::chrono::milliseconds timeout) {
        auto transfer = std::make_unique<Transfer>(std::move(request));
        if (!_multi || !transfer->handle || !configure(*transfer, timeout) ||
            curl_multi_add_handle(_multi, transfer->handle.get()) != CURLM_OK) {
            request = std::move(transfer->request);
            return false;
        }
        _running.push_back(std::move(transfer));
        return true;
    }

    // Moves every transfer on as far as it can go, hands each finished one to `finished`,
    // then waits for the network, a wake-up or the idle time.
    template <class Finished>
    void step(const Finished& finished) {
        if (!_multi) {
            // Out of memory at creation: every request fails to start; idle instead of spinning.
            std::this_thread::sleep_for(std::chrono::milliseconds(kIdleWaitMilliseconds));
            return;
        }
        int running = 0;
        curl_multi_perform(_multi, &running);
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(_multi, &left)) {
            if (message->msg == CURLMSG_DONE) {
                end(message->easy_handle, message->data.result, finished);
            }
        }
        curl_multi_poll(_multi, nullptr, 0, kIdleWaitMilliseconds, nullptr);
    }

    // Drops every transfer in progress; returns how many there were.
    std::size_t abandonAll() {
        const std::size_t count = _running.size();
        for (const auto& transfer : _running) {
            curl_multi_remove_handle(_multi, transfer->handle.get());
        }
        _running.clear();
        return count;
    }

private:
    static bool configure(Transfer& transfer, std::chrono::milliseconds timeout) {
        CURL* handle = transfer.handle.get();
        const HttpRequest& request = transfer.request;
        // Without it curl holds a larger body back for a second, waiting for "100 Continue".
        transfer.headers.reset(curl_slist_append(nullptr, "Expect:"));
        if (!transfer.headers ||
            curl_easy_setopt(handle, CURLOPT_URL, request.url.c_str()) != CURLE_OK) {
            return false;
        }
        curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, static_cast<long>(timeout.count()));
        curl_easy_setopt(handle, CURLOPT_HTTPHEADER, transfer.headers.get());
        curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, transfer.error);
        curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, receive);
        curl_easy_setopt(handle, CURLOPT_WRITEDATA, &transfer);
        if (request.method == HttpRequest::Method::POST) {
            // The body stays in the transfer, which curl reads it from.
            curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE,
                             static_cast<curl_off_t>(request.body.size()));
            curl_easy_setopt(handle, CURLOPT_POSTFIELDS, request.body.data());
        }
        return true;
    }

    template <class Finished>
    void end(CURL* handle, CURLcode result, const Finished& finished) {
        const auto found = std::find_if(_running.begin(), _running.end(),
                                        [&](const auto& t) { return t->handle.get() == handle; });
        if (found == _running.end()) {
            return;
        }
        std::unique_ptr<Transfer> transfer = std::move(*found);
        _running.erase(found);
        curl_multi_remove_handle(_multi, handle);
        finished(transfer->request, responseOf(*transfer, result));
    }

    static HttpResponse responseOf(Transfer& transfer, CURLcode result) {
        if (transfer.tooLarge) {
            return failure("response body larger than " +
                           std::to_string(HttpClient::kMaxResponseBytes) + " bytes");
        }
        if (result != CURLE_OK) {
            return failure(transfer.error[0] ? transfer.error : curl_easy_strerror(result));
        }
        HttpResponse response;
        curl_easy_getinfo(transfer.handle.get(), CURLINFO_RESPONSE_CODE, &response.status);
        response.body = std::move(transfer.received);
        return response;
    }

    CURLM* _multi;
    std::vector<std::unique_ptr<Transfer>> _running;
};

HttpClient& HttpClient::getInstance() {
    // Destroyed at exit, which joins the worker; the director's scheduler is never destroyed.
    static HttpClient client(*Director::getInstance()->getScheduler());
    return client;
}

HttpClient::HttpClient(Scheduler& mainThread, std::chrono::milliseconds timeout)
    : _mainThread(mainThread), _timeout(timeout), _transfers([] {
          initialiseCurlOnce();
          return std::make_unique<Transfers>();
      }()) {}

HttpClient::~HttpClient() { stop(); }

void HttpClient::send(HttpRequest request) {
    std::unique_lock<std::mutex> lock(_mutex);
    if (_stopping) {
        lock.unlock();
        log("HttpClient: shut down, %s %s dropped", methodName(request.method),
            request.url.c_str());
        return;
    }
    _queued.push_back(std::move(request));
    if (!_worker.joinable()) {
        _worker = std::thread([this] { run(); });
    }
    lock.unlock();
    _transfers->wake();
}

void HttpClient::shutdown() {
    const std::size_t unfinished = stop();
    if (unfinished > 0) {
        log("HttpClient: shut down with %zu requests unfinished", unfinished);
    }
}

std::size_t HttpClient::stop() {
    std::thread worker;
    std::vector<HttpRequest> dropped;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        if (_stopping) {
            return 0;
        }
        _stopping = true;
        dropped.swap(_queued);
        worker = std::move(_worker);
    }
    _transfers->wake();
    if (worker.joinable()) {
        worker.join();
    }
    return dropped.size() + _abandoned;
}

void HttpClient::run() {
    for (;;) {
        std::vector<HttpRequest> arrived;
        {
            std::lock_guard<std::mutex> lock(_mutex);
            if (_stopping) {
                break;
            }
            arrived.swap(_queued);
        }
        for (HttpRequest& request : arrived) {
            if (!_transfers->start(request, _timeout)) {
                deliver(_mainThread, request, failure("the request could not be started"));
            }
        }
        _transfers->step([this](HttpRequest& request, HttpResponse response) {
            deliver(_mainThread, request, std::move(response));
        });
    }
    _abandoned = _transfers->abandonAll();
}

}  // namespace engine
