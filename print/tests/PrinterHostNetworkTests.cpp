// Uploads through the real HTTP client to a server on 127.0.0.1.
#include <gtest/gtest.h>

#include <openssl/evp.h>

#include "platform/http/CurlClient.h"
#include "platform/http/tests/LocalHttpServer.h"
#include "print/PrinterHost.h"

namespace morvo {
namespace {

using testing::LocalHttpServer;

// The server's own MD5, so the client's digest is checked independently.
std::string serverMd5(const std::string& text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(text.data(), text.size(), digest, &length, EVP_md5(), nullptr);
    std::string hex;
    char pair[3];
    for (unsigned int i = 0; i < length; ++i) {
        std::snprintf(pair, sizeof pair, "%02x", digest[i]);
        hex += pair;
    }
    return hex;
}

std::string part(const std::string& header, const std::string& name) {
    const auto at = header.find(name + "=");
    if (at == std::string::npos) return {};
    auto start = at + name.size() + 1;
    if (header[start] == '"') {
        ++start;
        return header.substr(start, header.find('"', start) - start);
    }
    return header.substr(start, header.find(',', start) - start);
}

TEST(PrinterHostNetwork, APrusaLinkUploadArrivesAsOneEncodedSegmentAndAnswersADigestChallenge) {
    LocalHttpServer server;
    server.reply({401, {{"WWW-Authenticate", "Digest realm=\"Printer API\", nonce=\"4ad1\", qop=\"auth\""}}, ""});
    server.reply({201, {}, ""});
    const PrinterHost host{PrinterHost::Kind::prusaLink, server.url(), true};
    const auto request = host.uploadRequest("plan plot.gcode", "G28\nG1 X10\n", "maker:pass word");
    ASSERT_TRUE(request);
    CurlClient client;
    const auto answer = PrinterHost::send(*request, "maker:pass word", client);
    EXPECT_EQ(answer.status, 201);
    EXPECT_EQ(PrinterHost::sendResult(answer.status, host.kind, true, "plan plot.gcode").message,
              "Sent plan plot.gcode to PrusaLink \u2014 it is starting. Fit the pen when it stops for it.");

    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 2u);
    for (const auto& recorded : requests) {
        EXPECT_EQ(recorded.requestLine, "PUT /api/v1/files/usb/plan%20plot.gcode HTTP/1.1");
        EXPECT_EQ(httpHeader(recorded.headers, "Print-After-Upload"), "?1");
        EXPECT_EQ(httpHeader(recorded.headers, "Overwrite"), "?1");
        EXPECT_EQ(recorded.body, "G28\nG1 X10\n");
    }
    EXPECT_EQ(httpHeader(requests[0].headers, "X-Api-Key"), "maker:pass word");
    EXPECT_FALSE(httpHeader(requests[1].headers, "X-Api-Key"));
    const std::string authorization = *httpHeader(requests[1].headers, "Authorization");
    const std::string ha1 = serverMd5("maker:Printer API:pass word");
    const std::string ha2 = serverMd5("PUT:/api/v1/files/usb/plan%20plot.gcode");
    EXPECT_EQ(part(authorization, "uri"), "/api/v1/files/usb/plan%20plot.gcode");
    EXPECT_EQ(part(authorization, "response"), serverMd5(ha1 + ":4ad1:" + part(authorization, "nc") + ":" +
                                                         part(authorization, "cnonce") + ":auth:" + ha2));
    EXPECT_TRUE(server.problems().empty());
}

TEST(PrinterHostNetwork, AHostileFileNameStaysOnePathSegmentWithNoExtraHeader) {
    LocalHttpServer server;
    server.reply({201, {}, ""});
    const PrinterHost host{PrinterHost::Kind::prusaLink, server.url(), false};
    CurlClient client;
    PrinterHost::send(*host.uploadRequest("a/../b\r\nX: y", "G28", std::nullopt), std::nullopt, client);
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].requestLine, "PUT /api/v1/files/usb/a-..-b%0D%0AX%3A%20y HTTP/1.1");
    EXPECT_FALSE(httpHeader(requests[0].headers, "X"));
}

TEST(PrinterHostNetwork, AProbeOfANonAnsweringPortCannotReachIt) {
    int port = 0;
    {
        LocalHttpServer gone;
        port = gone.port();
    }
    const std::string address = "127.0.0.1:" + std::to_string(port);
    CurlClient client;
    const auto result = PrinterHost{PrinterHost::Kind::octoPrint, address, false}.probe(std::nullopt, client);
    EXPECT_EQ(result,
              (PrinterHost::SendResult{false, "Could not reach " + address, PrinterHost::Outcome::unreachable}));
}

}  // namespace
}  // namespace morvo
