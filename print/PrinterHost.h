#pragma once
// A printer host on the local network (OctoPrint, Moonraker, PrusaLink):
// its description, the upload and probe requests for each kind, the one
// digest-login retry, and the sentence each answer gives the user. The key
// that goes with a host is kept in the keyring, never with the host.
#include <optional>
#include <string>
#include <vector>

#include "platform/http/Http.h"
#include "platform/json/Json.h"

namespace morvo {

class SecretStore;

struct PrinterHost {
    enum class Kind { octoPrint, moonraker, prusaLink };
    enum class Outcome { sent, refused, busy, unreachable, other };

    struct SendResult {
        bool ok = false;
        std::string message;
        Outcome outcome = Outcome::other;
        bool operator==(const SendResult&) const = default;
    };

    // The final answer of a send: its status (0 when not HTTP) and body.
    struct Answer {
        int status = 0;
        std::string body;
    };

    Kind kind = Kind::octoPrint;
    std::string address;  // as the user typed it
    bool startAfterUpload = false;
    bool operator==(const PrinterHost&) const = default;

    static const std::vector<Kind>& kinds();
    static std::string rawValue(Kind kind);
    static std::string displayName(Kind kind);

    // Keys "kind", "address", "startAfterUpload", all required; an unknown
    // kind throws JsonError.
    Json toJson() const;
    static PrinterHost fromJson(const Json& json, const std::string& path);

    // "http://" put in front of an address without a scheme, trailing "/"
    // dropped; none for an address that is no URL with a host, or that
    // carries a user name or password (which would be stored and shown in
    // the clear).
    static std::optional<std::string> baseURL(const std::string& address);

    // The upload of a program under a file name; none when the address
    // cannot be read. A fresh boundary for every request.
    std::optional<HttpRequest> uploadRequest(const std::string& fileName, const std::string& program,
                                             const std::optional<std::string>& key) const;

    // A harmless request that says whether the host is there and of this kind.
    SendResult probe(const std::optional<std::string>& key, HttpClient& client) const;

    // One transfer, then one digest retry when the host asks for it and a
    // key was given. Transport errors pass up as HttpTransportError.
    static Answer send(const HttpRequest& request, const std::optional<std::string>& key, HttpClient& client,
                       const HttpClient::Progress& progress = nullptr);

    static SendResult sendResult(int status, Kind kind, bool started, const std::string& fileName);

    // What a 2xx probe answer says of the host.
    static std::string answerSummary(Kind kind, const std::string& body);

    // The "Authorization" value answering an MD5 digest challenge (RFC 2617),
    // or none for a challenge without realm or nonce, or of another algorithm.
    static std::optional<std::string> digestAuthorization(const std::string& challenge, const std::string& method,
                                                          const std::string& uri, const std::string& user,
                                                          const std::string& password, const std::string& clientNonce,
                                                          int nonceCount);
    static std::string md5Hex(const std::string& text);

    // The keyring item of an address as typed; none when there is none or
    // the keyring cannot be read. Saving deletes the address's items first
    // and adds one only for a non-empty key, stored as given.
    static constexpr const char* kKeyringService = "com.velkor.morvo.printer-host";
    static std::optional<std::string> savedKey(const std::string& account, SecretStore& secrets);
    static void saveKey(const std::optional<std::string>& key, const std::string& account, SecretStore& secrets);
};

}  // namespace morvo
