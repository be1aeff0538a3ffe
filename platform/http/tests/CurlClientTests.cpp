#include "platform/http/CurlClient.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/files/Files.h"
#include "platform/http/tests/LocalHttpServer.h"
#include "platform/http/tests/TestTls.h"

namespace morvo {
namespace {

using testing::LocalHttpServer;

HttpRequest put(const std::string& url, std::string body) {
    HttpRequest request;
    request.method = "PUT";
    request.url = url;
    request.headers = {{"Content-Type", "application/octet-stream"}, {"X-Api-Key", "k"}};
    request.body = std::move(body);
    return request;
}

TEST(CurlClient, SendsTheRequestAsBuiltAndReturnsTheWholeAnswer) {
    LocalHttpServer server;
    server.reply({201, {{"X-Answer", "yes"}}, "stored"});
    CurlClient client;
    double last = 0;
    const std::string program(300000, 'G');
    const auto response = client.perform(put(server.url() + "/api/v1/files/usb/a%20b.gcode", program),
                                         [&](double fraction) { last = fraction; });
    EXPECT_EQ(response.status, 201);
    EXPECT_EQ(response.body, "stored");
    EXPECT_EQ(response.header("x-answer"), "yes");
    EXPECT_EQ(last, 1.0);
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].requestLine, "PUT /api/v1/files/usb/a%20b.gcode HTTP/1.1");
    EXPECT_EQ(requests[0].body, program);
    EXPECT_EQ(httpHeader(requests[0].headers, "X-Api-Key"), "k");
    EXPECT_TRUE(server.problems().empty());
}

TEST(CurlClient, RedirectsAreNotFollowedAndLongAnswersAreCut) {
    LocalHttpServer server;
    server.reply({302, {{"Location", server.url() + "/elsewhere"}}, ""});
    server.reply({200, {}, std::string(3 << 20, 'x')});
    CurlClient client;
    HttpRequest get;
    get.url = server.url() + "/api/version";
    EXPECT_EQ(client.perform(get, nullptr).status, 302);
    EXPECT_EQ(server.requests().size(), 1u);
    const auto big = client.perform(get, nullptr);
    EXPECT_EQ(big.status, 200);
    EXPECT_EQ(big.body.size(), CurlClient::kBodyLimit);
}

TEST(CurlClient, TransportFailuresAreErrors) {
    CurlClient client;
    HttpRequest get;
    {
        LocalHttpServer closing;
        closing.reply({.closeWithoutAnswer = true});
        get.url = closing.url() + "/";
        EXPECT_THROW(client.perform(get, nullptr), HttpTransportError);
    }
    // A port bound and then closed: nothing answers there.
    int port = 0;
    {
        LocalHttpServer gone;
        port = gone.port();
    }
    get.url = "http://127.0.0.1:" + std::to_string(port) + "/";
    EXPECT_THROW(client.perform(get, nullptr), HttpTransportError);

    LocalHttpServer slow;
    slow.reply({.delay = std::chrono::milliseconds(3500)});
    get.url = slow.url() + "/";
    get.timeoutSeconds = 1;
    EXPECT_THROW(client.perform(get, nullptr), HttpTransportError);

    get.url = "file:///etc/hostname";
    EXPECT_THROW(client.perform(get, nullptr), HttpTransportError);

    LocalHttpServer server;
    auto injected = put(server.url() + "/", "");
    injected.headers.emplace_back("X-Api-Key", "k\r\nX-Evil: 1");
    EXPECT_THROW(client.perform(injected, nullptr), HttpTransportError);
    EXPECT_TRUE(server.requests().empty());
}

TEST(CurlClient, HttpsHostsAreVerifiedWithNoWayAround) {
    testing::TestTls tls;
    LocalHttpServer server(tls.context);
    server.reply({200, {}, "ok"});
    HttpRequest get;
    get.url = server.url("https") + "/api/version";
    CurlClient client;
    try {
        client.perform(get, nullptr);
        ADD_FAILURE() << "a self-signed host was accepted";
    } catch (const HttpTransportError& error) {
        EXPECT_FALSE(std::string(error.what()).empty());
    }
    EXPECT_TRUE(server.requests().empty());

    const auto authority = std::filesystem::temp_directory_path() / "morvo-test-authority.pem";
    writeFileAtomically(authority, tls.certificatePem);
    CurlClient trusting;
    trusting.trustOnlyForTesting(authority);
    EXPECT_EQ(trusting.perform(get, nullptr).body, "ok");
    EXPECT_EQ(server.requests().size(), 1u);
    std::filesystem::remove(authority);
}

}  // namespace
}  // namespace morvo
