#include "print/PrinterHost.h"

#include <gtest/gtest.h>

#include <deque>

#include "platform/secrets/SecretStore.h"

namespace morvo {
namespace {

using Kind = PrinterHost::Kind;
using Outcome = PrinterHost::Outcome;

// Answers from a queue of scripted replies and keeps every request; an empty
// queue is a transport failure.
struct ScriptedClient : HttpClient {
    std::deque<HttpResponse> replies;
    std::vector<HttpRequest> requests;
    HttpResponse perform(const HttpRequest& request, const Progress& progress) override {
        requests.push_back(request);
        if (progress) progress(1.0);
        if (replies.empty()) throw HttpTransportError("Could not connect to server");
        HttpResponse reply = replies.front();
        replies.pop_front();
        return reply;
    }
};

PrinterHost host(Kind kind, std::string address, bool start = false) { return PrinterHost{kind, address, start}; }

TEST(PrinterHost, BaseURLsTrimAddASchemeAndRefuseWhatIsNoHostAddress) {
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"octopi.local", "http://octopi.local"},
        {"  HTTPS://Printer.lan:7125///  ", "HTTPS://Printer.lan:7125"},
        {"192.168.1.20:8080/prefix/", "http://192.168.1.20:8080/prefix"},
        {"http://[fe80::1]:80", "http://[fe80::1]:80"},
        {"", std::nullopt},
        {" \t\n", std::nullopt},
        {"http://", std::nullopt},
        {"http://user:pw@host", std::nullopt},
        {"host name", std::nullopt},
        {"host:port", std::nullopt},
        {"host:99999", std::nullopt},
        {"host/a b", std::nullopt},
        {"host/?q=1", std::nullopt},
    };
    for (const auto& [address, base] : cases) EXPECT_EQ(PrinterHost::baseURL(address), base) << address;
}

TEST(PrinterHost, HostsStoreThreeRequiredKeysAndRefuseAnUnknownKind) {
    const PrinterHost printer = host(Kind::moonraker, " voron.local ", true);
    const Json json = printer.toJson();
    EXPECT_EQ(json, (Json{{"kind", "moonraker"}, {"address", " voron.local "}, {"startAfterUpload", true}}));
    EXPECT_EQ(PrinterHost::fromJson(json, "/host"), printer);
    auto unknown = json;
    unknown["kind"] = "repetier";
    EXPECT_THROW(PrinterHost::fromJson(unknown, "/host"), JsonError);
    for (const char* key : {"kind", "address", "startAfterUpload"}) {
        auto missing = json;
        missing.erase(key);
        EXPECT_THROW(PrinterHost::fromJson(missing, "/host"), JsonError) << key;
    }
    EXPECT_EQ(PrinterHost::displayName(Kind::moonraker), "Moonraker (Klipper)");
}

TEST(PrinterHost, PrusaLinkPutsTheRawProgramUnderOneEncodedSegment) {
    auto request = *host(Kind::prusaLink, "mk4.local", true).uploadRequest("plan plot.gcode", "G28\n", " key ");
    EXPECT_EQ(request.method, "PUT");
    EXPECT_EQ(request.url, "http://mk4.local/api/v1/files/usb/plan%20plot.gcode");
    EXPECT_EQ(request.header("Print-After-Upload"), "?1");
    EXPECT_EQ(request.header("Overwrite"), "?1");
    EXPECT_EQ(request.header("content-type"), "application/octet-stream");
    EXPECT_EQ(request.header("X-Api-Key"), "key");
    EXPECT_EQ(request.body, "G28\n");
    EXPECT_EQ(request.timeoutSeconds, 60);

    auto hostile = *host(Kind::prusaLink, "mk4.local").uploadRequest("a/../b\\c\r\nX: y", "", "   ");
    EXPECT_EQ(hostile.url, "http://mk4.local/api/v1/files/usb/a-..-b-c%0D%0AX%3A%20y");
    EXPECT_EQ(hostile.header("Print-After-Upload"), "?0");
    EXPECT_FALSE(hostile.header("X-Api-Key"));
    EXPECT_EQ(hostile.headers.size(), 3u);
    EXPECT_EQ(host(Kind::prusaLink, "mk4.local").uploadRequest("..", "", {})->url,
              "http://mk4.local/api/v1/files/usb/--");
    EXPECT_FALSE(host(Kind::prusaLink, " ").uploadRequest("a.gcode", "", {}));
}

TEST(PrinterHost, MultipartBodiesAreByteExactWithAFreshBoundary) {
    const auto octo = *host(Kind::octoPrint, "octopi.local").uploadRequest("say \"hi\"\r\n.gcode", "G1 X1", {});
    const std::string type = *octo.header("Content-Type");
    ASSERT_TRUE(type.starts_with("multipart/form-data; boundary=MorvoCo-"));
    const std::string boundary = type.substr(type.find('=') + 1);
    EXPECT_EQ(boundary.size(), 44u);
    EXPECT_EQ(octo.url, "http://octopi.local/api/files/local");
    EXPECT_EQ(octo.body, "--" + boundary +
                             "\r\nContent-Disposition: form-data; name=\"file\"; filename=\"say 'hi'  .gcode\"\r\n"
                             "Content-Type: application/octet-stream\r\n\r\nG1 X1\r\n--" +
                             boundary + "\r\nContent-Disposition: form-data; name=\"select\"\r\n\r\nfalse\r\n--" +
                             boundary + "\r\nContent-Disposition: form-data; name=\"print\"\r\n\r\nfalse\r\n--" +
                             boundary + "--\r\n");

    const auto moon = *host(Kind::moonraker, "voron.local:7125/", true).uploadRequest("p.gcode", "G28", "k");
    EXPECT_EQ(moon.url, "http://voron.local:7125/server/files/upload");
    EXPECT_NE(moon.body.find("name=\"root\"\r\n\r\ngcodes\r\n--MorvoCo-"), std::string::npos);
    EXPECT_NE(moon.body.find("name=\"print\"\r\n\r\ntrue\r\n--MorvoCo-"), std::string::npos);
    EXPECT_NE(*moon.header("Content-Type"), type);
}

TEST(PrinterHost, DigestAuthorizationFollowsTheRfcExample) {
    const std::string challenge =
        "Digest realm=\"testrealm@host.com\", qop=\"auth,auth-int\", nonce=\"dcd98b7102dd2f0e8b11d0f600bfb0c093\", "
        "opaque=\"5ccc069c403ebaf9f0171e9517f40e41\"";
    EXPECT_EQ(PrinterHost::digestAuthorization(challenge, "GET", "/dir/index.html", "Mufasa", "Circle Of Life",
                                               "0a4f113b", 1),
              "Digest username=\"Mufasa\", realm=\"testrealm@host.com\", nonce=\"dcd98b7102dd2f0e8b11d0f600bfb0c093\", "
              "uri=\"/dir/index.html\", response=\"6629fae49393a05397450978507c4ef1\", qop=auth, nc=00000001, "
              "cnonce=\"0a4f113b\", opaque=\"5ccc069c403ebaf9f0171e9517f40e41\"");

    const auto withoutQop = PrinterHost::digestAuthorization(
        "Digest REALM=\"a,b=c\", nonce=\"n\", qop=\"auth-int\", algorithm=md5", "GET", "/", "u", "p", "c", 1);
    ASSERT_TRUE(withoutQop);
    EXPECT_EQ(*withoutQop,
              "Digest username=\"u\", realm=\"a,b=c\", nonce=\"n\", uri=\"/\", response=\"" +
                  PrinterHost::md5Hex(PrinterHost::md5Hex("u:a,b=c:p") + ":n:" + PrinterHost::md5Hex("GET:/")) + "\"");
    EXPECT_FALSE(PrinterHost::digestAuthorization("Digest realm=\"r\", nonce=\"n\", algorithm=SHA-256", "GET", "/", "u",
                                                  "p", "c", 1));
    EXPECT_FALSE(PrinterHost::digestAuthorization("Digest realm=\"r\"", "GET", "/", "u", "p", "c", 1));
    EXPECT_FALSE(PrinterHost::digestAuthorization("Digest", "GET", "/", "u", "p", "c", 1));
    EXPECT_EQ(PrinterHost::md5Hex(""), "d41d8cd98f00b204e9800998ecf8427e");
}

TEST(PrinterHost, ADigestChallengeGetsOneRetryWithoutTheKeyHeader) {
    ScriptedClient client;
    HttpResponse challenge{
        401, {{"www-authenticate", "Digest realm=\"Printer API\", nonce=\"abc\", qop=\"auth\""}}, ""};
    client.replies = {challenge, {201, {}, "stored"}};
    auto request = *host(Kind::prusaLink, "mk4.local").uploadRequest("plan plot.gcode", "G28", "maker:se:cret");
    std::vector<double> progress;
    const auto answer = PrinterHost::send(request, "maker:se:cret", client, [&](double f) { progress.push_back(f); });
    EXPECT_EQ(answer.status, 201);
    EXPECT_EQ(answer.body, "stored");
    ASSERT_EQ(client.requests.size(), 2u);
    EXPECT_EQ(client.requests[0].timeoutSeconds, 30);
    EXPECT_EQ(client.requests[0].header("X-Api-Key"), "maker:se:cret");
    const auto& retry = client.requests[1];
    EXPECT_FALSE(retry.header("X-Api-Key"));
    const std::string authorization = *retry.header("Authorization");
    EXPECT_NE(authorization.find("username=\"maker\""), std::string::npos);
    EXPECT_NE(authorization.find("uri=\"/api/v1/files/usb/plan%20plot.gcode\""), std::string::npos);
    const auto cnonceAt = authorization.find("cnonce=\"") + 8;
    const std::string cnonce = authorization.substr(cnonceAt, authorization.find('"', cnonceAt) - cnonceAt);
    EXPECT_EQ(cnonce.size(), 16u);
    EXPECT_EQ(authorization,
              PrinterHost::digestAuthorization(*challenge.header("WWW-Authenticate"), "PUT",
                                               "/api/v1/files/usb/plan%20plot.gcode", "maker", "se:cret", cnonce, 1));
    EXPECT_EQ(progress.size(), 2u);

    // No key, a Basic challenge or SHA-256: the first 401 is the answer.
    for (const auto& [header, key] :
         {std::pair<std::string, std::optional<std::string>>{"Digest realm=\"r\", nonce=\"n\"", std::nullopt},
          {"Digest realm=\"r\", nonce=\"n\"", ""},
          {"Basic realm=\"r\"", "key"},
          {"Digest realm=\"r\", nonce=\"n\", algorithm=SHA-256", "key"}}) {
        ScriptedClient once;
        once.replies = {{401, {{"WWW-Authenticate", header}}, "no"}, {200, {}, ""}};
        EXPECT_EQ(PrinterHost::send(request, key, once).status, 401) << header;
        EXPECT_EQ(once.requests.size(), 1u);
    }
    ScriptedClient down;
    EXPECT_THROW(PrinterHost::send(request, {}, down), HttpTransportError);
}

TEST(PrinterHost, ProbesAnswerWithTheHostsOwnSummaryOrWhatWentWrong) {
    struct Case {
        Kind kind;
        HttpResponse reply;
        PrinterHost::SendResult result;
    };
    const Case cases[] = {
        {Kind::octoPrint,
         {200, {}, R"({"text":"OctoPrint 1.9.3"})"},
         {true, "OctoPrint 1.9.3 answered", Outcome::sent}},
        {Kind::octoPrint, {200, {}, "not json"}, {true, "OctoPrint answered", Outcome::sent}},
        {Kind::moonraker,
         {200, {}, R"({"result":{"state":"shutdown","hostname":"voron"}})"},
         {true, "Klipper shutdown \u00b7 voron", Outcome::sent}},
        {Kind::moonraker, {200, {}, "{}"}, {true, "Klipper ready", Outcome::sent}},
        {Kind::prusaLink, {200, {}, R"({"printer":"MK4"})"}, {true, "PrusaLink answered \u00b7 MK4", Outcome::sent}},
        {Kind::prusaLink,
         {403, {}, ""},
         {false, "PrusaLink answered, but the key or password is wrong", Outcome::refused}},
        {Kind::octoPrint,
         {404, {}, ""},
         {false, "Something answered, but not as OctoPrint \u2014 check the kind", Outcome::other}},
        {Kind::octoPrint, {409, {}, ""}, {false, "OctoPrint answered 409", Outcome::busy}},
        {Kind::octoPrint,
         {302, {{"Location", "http://elsewhere/"}}, ""},
         {false, "OctoPrint answered 302", Outcome::other}},
    };
    for (const auto& c : cases) {
        ScriptedClient client;
        client.replies = {c.reply};
        EXPECT_EQ(host(c.kind, "printer.lan").probe("key", client), c.result) << c.reply.body;
        ASSERT_EQ(client.requests.size(), 1u);
        EXPECT_EQ(client.requests[0].method, "GET");
        EXPECT_EQ(client.requests[0].header("X-Api-Key"), "key");
    }
    ScriptedClient client;
    client.replies = {{200, {}, "{}"}};
    host(Kind::moonraker, "voron.local").probe({}, client);
    EXPECT_EQ(client.requests[0].url, "http://voron.local/printer/info");

    ScriptedClient down;
    EXPECT_EQ(host(Kind::octoPrint, " octopi ").probe({}, down),
              (PrinterHost::SendResult{false, "Could not reach  octopi ", Outcome::unreachable}));
    EXPECT_EQ(host(Kind::octoPrint, "http://a:b@octopi").probe({}, down),
              (PrinterHost::SendResult{false, "That printer address is not one Morvo can read", Outcome::unreachable}));
    EXPECT_EQ(down.requests.size(), 1u);
}

TEST(PrinterHost, SendResultsWordEveryStatus) {
    using R = PrinterHost::SendResult;
    EXPECT_EQ(PrinterHost::sendResult(201, Kind::octoPrint, true, "plot.gcode"),
              (R{true, "Sent plot.gcode to OctoPrint \u2014 it is starting. Fit the pen when it stops for it.",
                 Outcome::sent}));
    EXPECT_EQ(PrinterHost::sendResult(200, Kind::prusaLink, false, "plot.gcode"),
              (R{true, "Sent plot.gcode to PrusaLink. Start it from the printer.", Outcome::sent}));
    EXPECT_EQ(
        PrinterHost::sendResult(401, Kind::prusaLink, false, "p"),
        (R{false, "PrusaLink turned it away: the API key (or password) is missing or wrong (401)", Outcome::refused}));
    EXPECT_EQ(
        PrinterHost::sendResult(404, Kind::moonraker, false, "p"),
        (R{false, "Nothing at that address answers as Moonraker (Klipper) (404) \u2014 check the address and the kind",
           Outcome::other}));
    EXPECT_EQ(PrinterHost::sendResult(409, Kind::octoPrint, false, "p").outcome, Outcome::busy);
    EXPECT_EQ(PrinterHost::sendResult(413, Kind::octoPrint, false, "p").message,
              "OctoPrint says the file is too large (413)");
    EXPECT_EQ(PrinterHost::sendResult(0, Kind::octoPrint, false, "p"),
              (R{false, "OctoPrint answered 0", Outcome::other}));
}

TEST(PrinterHost, SavingAKeyKeepsOneItemPerAddressAsTyped) {
    MemorySecretStore secrets;
    PrinterHost::saveKey(" k1 ", "octopi.local", secrets);
    PrinterHost::saveKey("k2", "octopi.local", secrets);
    PrinterHost::saveKey("k3", "http://octopi.local/", secrets);
    EXPECT_EQ(secrets.count(), 2u);
    EXPECT_EQ(PrinterHost::savedKey("octopi.local", secrets), "k2");
    PrinterHost::saveKey(" k1 ", "octopi.local", secrets);
    EXPECT_EQ(PrinterHost::savedKey("octopi.local", secrets), " k1 ");
    PrinterHost::saveKey("", "octopi.local", secrets);
    EXPECT_FALSE(PrinterHost::savedKey("octopi.local", secrets));
    PrinterHost::saveKey(std::nullopt, "http://octopi.local/", secrets);
    EXPECT_EQ(secrets.count(), 0u);
    // A stored item that is not UTF-8 text is no key.
    secrets.store(PrinterHost::kKeyringService, "mk4.local", "caf\xc3");
    EXPECT_FALSE(PrinterHost::savedKey("mk4.local", secrets));
    secrets.store(PrinterHost::kKeyringService, "mk4.local", "caf\xc3\xa9");
    EXPECT_EQ(PrinterHost::savedKey("mk4.local", secrets), "caf\xc3\xa9");
}

}  // namespace
}  // namespace morvo
