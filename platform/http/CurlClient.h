#pragma once
// The HTTP client of the program, on libcurl: http and https only, no
// redirects followed (a redirect would carry the key to another host), peer
// and host always verified against the system's certificates, no 100-continue
// wait. A request's time-out is an idle time-out: connecting, and any
// stretch with no byte moving, may take that long; a whole transfer at most
// ten minutes. Answers are read up to 1 MiB.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "platform/http/Http.h"

namespace morvo {

class CurlClient : public HttpClient {
public:
    static constexpr std::size_t kBodyLimit = 1 << 20;

    CurlClient();
    HttpResponse perform(const HttpRequest& request, const Progress& progress) override;

    // Tests only: trust this certificate authority file in place of the
    // system's, for a local server with a certificate the test made.
    void trustOnlyForTesting(std::filesystem::path caFile) { testAuthority_ = std::move(caFile); }

private:
    std::optional<std::filesystem::path> testAuthority_;
};

// Performs the request on a thread of its own and hands the answer, or the
// transport error's sentence, to `done` on the main queue.
void performInBackground(std::shared_ptr<HttpClient> client, HttpRequest request, HttpClient::Progress progress,
                         std::function<void(std::optional<HttpResponse>, std::string error)> done);

}  // namespace morvo
