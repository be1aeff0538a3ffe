#pragma once
// One HTTP request and its whole answer, for the printer hosts on the local
// network. A client performs a request on the calling thread (a worker,
// never the UI thread) and fails with HttpTransportError when no HTTP answer
// came back.
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace morvo {

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

// The value of the first header with that name, compared without regard to case.
std::optional<std::string> httpHeader(const HttpHeaders& headers, const std::string& name);

struct HttpRequest {
    std::string method = "GET";
    std::string url;  // absolute, http or https, already percent-encoded
    HttpHeaders headers;
    std::string body;
    double timeoutSeconds = 60;

    std::optional<std::string> header(const std::string& name) const { return httpHeader(headers, name); }
    // Replaces every header of that name (any case) with one.
    void setHeader(const std::string& name, std::string value);
    void removeHeader(const std::string& name);
};

struct HttpResponse {
    int status = 0;  // 0 when the answer was not HTTP
    HttpHeaders headers;
    std::string body;

    std::optional<std::string> header(const std::string& name) const { return httpHeader(headers, name); }
};

// No route, a refused connection, a time-out, a failed certificate check:
// what() is the transport's own sentence.
struct HttpTransportError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class HttpClient {
public:
    // Told the fraction of the body sent, from the transfer thread.
    using Progress = std::function<void(double fraction)>;

    virtual ~HttpClient() = default;
    // Blocks until the whole answer is in; throws HttpTransportError.
    virtual HttpResponse perform(const HttpRequest& request, const Progress& progress) = 0;
};

}  // namespace morvo
