#include "platform/http/CurlClient.h"

#include <algorithm>
#include <cmath>
#include <curl/curl.h>
#include <mutex>
#include <thread>

#include "platform/dispatch/Dispatch.h"

namespace morvo {

namespace {

struct Transfer {
    HttpResponse response;
    const HttpClient::Progress* progress = nullptr;
};

std::size_t onBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const std::size_t bytes = size * count;
    std::string& body = transfer->response.body;
    // Past the limit the rest is read and dropped: the status still counts.
    if (body.size() < CurlClient::kBodyLimit) body.append(data, std::min(bytes, CurlClient::kBodyLimit - body.size()));
    return bytes;
}

std::size_t onHeader(char* data, std::size_t size, std::size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const std::size_t bytes = size * count;
    std::string line(data, bytes);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    if (line.starts_with("HTTP/")) {
        transfer->response.headers.clear();  // a new answer begins
    } else if (const auto colon = line.find(':'); colon != std::string::npos) {
        std::string value = line.substr(colon + 1);
        const auto first = value.find_first_not_of(" \t");
        value = first == std::string::npos ? std::string() : value.substr(first);
        transfer->response.headers.emplace_back(line.substr(0, colon), std::move(value));
    }
    return bytes;
}

int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t uploadTotal, curl_off_t uploadNow) {
    auto* transfer = static_cast<Transfer*>(user);
    if (transfer->progress && *transfer->progress && uploadTotal > 0)
        (*transfer->progress)(static_cast<double>(uploadNow) / static_cast<double>(uploadTotal));
    return 0;
}

bool hasLineBreak(const std::string& text) {
    return text.find('\r') != std::string::npos || text.find('\n') != std::string::npos ||
           text.find('\0') != std::string::npos;
}

struct Easy {
    CURL* handle = curl_easy_init();
    curl_slist* headers = nullptr;
    ~Easy() {
        curl_slist_free_all(headers);
        if (handle) curl_easy_cleanup(handle);
    }
};

}  // namespace

CurlClient::CurlClient() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

HttpResponse CurlClient::perform(const HttpRequest& request, const Progress& progress) {
    Easy easy;
    if (!easy.handle) throw HttpTransportError("The HTTP library could not start a transfer");
    for (const auto& [name, value] : request.headers) {
        // A line break would end the header and start another one.
        if (hasLineBreak(name) || hasLineBreak(value) || name.find(':') != std::string::npos)
            throw HttpTransportError("A request header holds a line break");
        easy.headers = curl_slist_append(easy.headers, (name + ": " + value).c_str());
    }
    // No 100-continue wait; the request goes out exactly as built.
    easy.headers = curl_slist_append(easy.headers, "Expect:");

    Transfer transfer;
    transfer.progress = &progress;
    char error[CURL_ERROR_SIZE] = {};
    CURL* h = easy.handle;
    const long idle = std::max(1L, static_cast<long>(std::ceil(request.timeoutSeconds)));
    curl_easy_setopt(h, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    if (testAuthority_) curl_easy_setopt(h, CURLOPT_CAINFO, testAuthority_->c_str());
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_VERBOSE, 0L);
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, idle);
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, idle);
    curl_easy_setopt(h, CURLOPT_TIMEOUT, 600L);
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, error);
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, easy.headers);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, onHeader);
    curl_easy_setopt(h, CURLOPT_HEADERDATA, &transfer);
    curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(h, CURLOPT_XFERINFODATA, &transfer);
    curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    if (request.method == "GET" && request.body.empty()) {
        curl_easy_setopt(h, CURLOPT_HTTPGET, 1L);
    } else {
        curl_easy_setopt(h, CURLOPT_POSTFIELDS, request.body.data());
        curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
        curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, request.method.c_str());
    }
    const CURLcode result = curl_easy_perform(h);
    if (result != CURLE_OK) throw HttpTransportError(error[0] ? error : curl_easy_strerror(result));
    long status = 0;
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
    transfer.response.status = static_cast<int>(status);
    return std::move(transfer.response);
}

void performInBackground(std::shared_ptr<HttpClient> client, HttpRequest request, HttpClient::Progress progress,
                         std::function<void(std::optional<HttpResponse>, std::string error)> done) {
    std::thread([client = std::move(client), request = std::move(request), progress = std::move(progress),
                 done = std::move(done)]() mutable {
        std::optional<HttpResponse> response;
        std::string error;
        try {
            response = client->perform(request, progress);
        } catch (const HttpTransportError& failure) {
            error = failure.what();
        }
        mainQueue().post([done = std::move(done), response = std::move(response), error = std::move(error)]() mutable {
            done(std::move(response), std::move(error));
        });
    }).detach();
}

}  // namespace morvo
