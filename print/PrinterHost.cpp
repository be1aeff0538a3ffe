#include "print/PrinterHost.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <map>

#include "platform/digest/Digest.h"
#include "platform/secrets/SecretStore.h"
#include "platform/text/NumberText.h"

namespace morvo {

namespace {

using Kind = PrinterHost::Kind;
using Outcome = PrinterHost::Outcome;

constexpr const char* kCRLF = "\r\n";

std::string lowered(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string trimmedOf(const std::string& text, const char* blanks) {
    const auto first = text.find_first_not_of(blanks);
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// White space and line breaks, as an address or a key is trimmed.
std::string trimmed(const std::string& text) { return trimmedOf(text, " \t\r\n\v\f"); }

bool isUnreserved(unsigned char c) { return std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~'; }

// Printable ASCII that may stand in a URL path as it is.
bool isPathCharacter(unsigned char c) {
    if (c <= 0x20 || c >= 0x7f) return false;
    return std::string_view("\"<>\\^`{|}").find(static_cast<char>(c)) == std::string_view::npos;
}

std::string percentEncoded(const std::string& text) {
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if (isUnreserved(c)) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += digits[c >> 4];
            out += digits[c & 15];
        }
    }
    return out;
}

// The file name as one path segment: no separator survives, and it can never
// name the folder itself or the one above.
std::string pathSegment(std::string name) {
    std::replace(name.begin(), name.end(), '/', '-');
    std::replace(name.begin(), name.end(), '\\', '-');
    if (name == "." || name == "..") std::replace(name.begin(), name.end(), '.', '-');
    return percentEncoded(name);
}

// A file name inside a quoted multipart header: a double quote would end it
// and a line break would start a new header or part.
std::string headerSafe(std::string name) {
    for (char& c : name) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"')
            c = '\'';
        else if (u < 0x20 || u == 0x7f)
            c = ' ';
    }
    return name;
}

void addKeyHeader(HttpRequest& request, const std::optional<std::string>& key) {
    if (!key) return;
    std::string value = trimmed(*key);
    if (!value.empty()) request.setHeader("X-Api-Key", std::move(value));
}

// The path and query of an absolute URL as they go on the request line.
std::string requestTarget(const std::string& url) {
    const auto scheme = url.find("://");
    if (scheme == std::string::npos) return "/";
    const auto pathStart = url.find_first_of("/?#", scheme + 3);
    if (pathStart == std::string::npos) return "/";
    std::string target = url.substr(pathStart);
    if (const auto fragment = target.find('#'); fragment != std::string::npos) target.resize(fragment);
    if (target.empty() || target.front() == '?') target = "/" + target;
    return target;
}

std::string jsonText(const Json& object, const char* key) {
    if (!object.is_object()) return {};
    auto found = object.find(key);
    return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// Well-formed UTF-8: no stray continuation byte, overlong form, surrogate or
// code point past U+10FFFF.
bool isUtf8(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        std::size_t extra = 0;
        std::uint32_t point = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if (c >= 0xC2 && c <= 0xDF) {
            extra = 1, point = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2, point = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3, point = c & 0x07;
        } else {
            return false;
        }
        if (i + extra >= text.size()) return false;
        for (std::size_t k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            point = (point << 6) | (next & 0x3F);
        }
        if ((extra == 2 && (point < 0x800 || (point >= 0xD800 && point <= 0xDFFF))) ||
            (extra == 3 && (point < 0x10000 || point > 0x10FFFF)))
            return false;
        i += extra + 1;
    }
    return true;
}

std::string clientNonce() {
    std::string uuid = randomUuidText();
    std::erase(uuid, '-');
    return lowered(uuid.substr(0, 16));
}

}  // namespace

const std::vector<Kind>& PrinterHost::kinds() {
    static const std::vector<Kind> all{Kind::octoPrint, Kind::moonraker, Kind::prusaLink};
    return all;
}

std::string PrinterHost::rawValue(Kind kind) {
    switch (kind) {
    case Kind::octoPrint:
        return "octoPrint";
    case Kind::moonraker:
        return "moonraker";
    case Kind::prusaLink:
        return "prusaLink";
    }
    return {};
}

std::string PrinterHost::displayName(Kind kind) {
    switch (kind) {
    case Kind::octoPrint:
        return "OctoPrint";
    case Kind::moonraker:
        return "Moonraker (Klipper)";
    case Kind::prusaLink:
        return "PrusaLink";
    }
    return {};
}

Json PrinterHost::toJson() const {
    return Json{{"kind", rawValue(kind)}, {"address", address}, {"startAfterUpload", startAfterUpload}};
}

PrinterHost PrinterHost::fromJson(const Json& json, const std::string& path) {
    requireJsonObject(json, path);
    PrinterHost host;
    const std::string kind = readJsonText(requiredJsonMember(json, "kind", path), path + "/kind");
    bool known = false;
    for (Kind k : kinds()) {
        if (rawValue(k) == kind) host.kind = k, known = true;
    }
    if (!known) throw JsonError("The printer host kind at " + path + "/kind is not one this build knows: " + kind);
    host.address = readJsonText(requiredJsonMember(json, "address", path), path + "/address");
    host.startAfterUpload =
        readJsonBool(requiredJsonMember(json, "startAfterUpload", path), path + "/startAfterUpload");
    return host;
}

std::optional<std::string> PrinterHost::baseURL(const std::string& address) {
    std::string text = trimmed(address);
    if (text.empty()) return std::nullopt;
    const std::string lower = lowered(text);
    if (!lower.starts_with("http://") && !lower.starts_with("https://")) text = "http://" + text;
    while (!text.empty() && text.back() == '/') text.pop_back();

    const auto authorityStart = text.find("://") + 3;
    const auto pathStart = text.find('/', authorityStart);
    const std::string authority = text.substr(authorityStart, pathStart - authorityStart);
    const std::string path = pathStart == std::string::npos ? std::string() : text.substr(pathStart);
    // A user name or password would travel and be stored in the clear; a
    // query or fragment would swallow the paths appended below.
    if (authority.find('@') != std::string::npos) return std::nullopt;
    if (!std::all_of(path.begin(), path.end(),
                     [](unsigned char c) { return isPathCharacter(c) && c != '?' && c != '#'; }))
        return std::nullopt;

    std::string host = authority, port;
    if (host.starts_with("[")) {
        const auto close = host.find(']');
        if (close == std::string::npos || close == 1) return std::nullopt;
        const std::string inside = host.substr(1, close - 1);
        if (!std::all_of(inside.begin(), inside.end(),
                         [](unsigned char c) { return std::isxdigit(c) || c == ':' || c == '.'; }))
            return std::nullopt;
        const std::string rest = host.substr(close + 1);
        if (!rest.empty()) {
            if (rest.front() != ':') return std::nullopt;
            port = rest.substr(1);
        }
    } else {
        if (const auto colon = host.find(':'); colon != std::string::npos) {
            port = host.substr(colon + 1);
            host.resize(colon);
        }
        if (host.empty() || !std::all_of(host.begin(), host.end(), [](unsigned char c) {
                return std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~';
            }))
            return std::nullopt;
    }
    if (authority.find(':') != std::string::npos && !authority.starts_with("[") && port.empty()) return std::nullopt;
    if (!port.empty()) {
        if (port.size() > 5 ||
            !std::all_of(port.begin(), port.end(), [](unsigned char c) { return std::isdigit(c); }) ||
            std::stoi(port) > 65535)
            return std::nullopt;
    }
    return text;
}

std::optional<HttpRequest> PrinterHost::uploadRequest(const std::string& fileName, const std::string& program,
                                                      const std::optional<std::string>& key) const {
    const auto base = baseURL(address);
    if (!base) return std::nullopt;
    HttpRequest request;
    request.timeoutSeconds = 60;
    if (kind == Kind::prusaLink) {
        request.method = "PUT";
        request.url = *base + "/api/v1/files/usb/" + pathSegment(fileName);
        request.setHeader("Content-Type", "application/octet-stream");
        request.setHeader("Print-After-Upload", startAfterUpload ? "?1" : "?0");
        request.setHeader("Overwrite", "?1");
        addKeyHeader(request, key);
        request.body = program;
        return request;
    }
    const std::string boundary = "MorvoCo-" + randomUuidText();
    request.method = "POST";
    request.url = *base + (kind == Kind::octoPrint ? "/api/files/local" : "/server/files/upload");
    request.setHeader("Content-Type", "multipart/form-data; boundary=" + boundary);
    addKeyHeader(request, key);
    const std::string flag = startAfterUpload ? "true" : "false";
    std::string body = "--" + boundary + kCRLF;
    body += "Content-Disposition: form-data; name=\"file\"; filename=\"" + headerSafe(fileName) + "\"" + kCRLF;
    body += std::string("Content-Type: application/octet-stream") + kCRLF + kCRLF;
    body += program + kCRLF;
    auto field = [&](const std::string& name, const std::string& value) {
        body += "--" + boundary + kCRLF;
        body += "Content-Disposition: form-data; name=\"" + name + "\"" + kCRLF + kCRLF;
        body += value + kCRLF;
    };
    if (kind == Kind::octoPrint) {
        field("select", flag);
        field("print", flag);
    } else {
        field("root", "gcodes");
        field("print", flag);
    }
    body += "--" + boundary + "--" + kCRLF;
    request.body = std::move(body);
    return request;
}

PrinterHost::SendResult PrinterHost::probe(const std::optional<std::string>& key, HttpClient& client) const {
    const auto base = baseURL(address);
    if (!base) return {false, "That printer address is not one Morvo can read", Outcome::unreachable};
    HttpRequest request;
    request.url = *base + (kind == Kind::moonraker ? "/printer/info" : "/api/version");
    request.timeoutSeconds = 60;
    addKeyHeader(request, key);
    Answer answer;
    try {
        answer = send(request, key, client);
    } catch (const HttpTransportError&) {
        return {false, "Could not reach " + address, Outcome::unreachable};
    }
    const std::string name = displayName(kind);
    const int status = answer.status;
    if (status >= 200 && status <= 299) return {true, answerSummary(kind, answer.body), Outcome::sent};
    if (status == 401 || status == 403)
        return {false, name + " answered, but the key or password is wrong", Outcome::refused};
    if (status == 404)
        return {false, "Something answered, but not as " + name + " \u2014 check the kind", Outcome::other};
    if (status == 409) return {false, name + " answered " + std::to_string(status), Outcome::busy};
    return {false, name + " answered " + std::to_string(status), Outcome::other};
}

PrinterHost::Answer PrinterHost::send(const HttpRequest& request, const std::optional<std::string>& key,
                                      HttpClient& client, const HttpClient::Progress& progress) {
    HttpRequest first = request;
    first.timeoutSeconds = 30;
    const HttpResponse response = client.perform(first, progress);
    const auto challenge = response.header("WWW-Authenticate");
    if (response.status != 401 || !key || key->empty() || !challenge || !lowered(*challenge).starts_with("digest") ||
        first.url.empty())
        return {response.status, response.body};

    std::string user = "maker", password = *key;
    if (const auto colon = key->find(':'); colon != std::string::npos) {
        user = key->substr(0, colon);
        password = key->substr(colon + 1);
    }
    // The uri as it stands on the request line, so a name with a space
    // matches what the host hashes.
    const std::string uri = requestTarget(first.url);
    const std::string method = first.method.empty() ? "GET" : first.method;
    const auto authorization = digestAuthorization(*challenge, method, uri, user, password, clientNonce(), 1);
    if (!authorization) return {response.status, response.body};
    HttpRequest retry = first;
    retry.removeHeader("X-Api-Key");
    retry.setHeader("Authorization", *authorization);
    const HttpResponse second = client.perform(retry, progress);
    return {second.status, second.body};
}

PrinterHost::SendResult PrinterHost::sendResult(int status, Kind kind, bool started, const std::string& fileName) {
    const std::string name = displayName(kind);
    const std::string code = std::to_string(status);
    if (status >= 200 && status <= 299) {
        return {true,
                started
                    ? "Sent " + fileName + " to " + name + " \u2014 it is starting. Fit the pen when it stops for it."
                    : "Sent " + fileName + " to " + name + ". Start it from the printer.",
                Outcome::sent};
    }
    if (status == 401 || status == 403)
        return {false, name + " turned it away: the API key (or password) is missing or wrong (" + code + ")",
                Outcome::refused};
    if (status == 404)
        return {false, "Nothing at that address answers as " + name + " (404) \u2014 check the address and the kind",
                Outcome::other};
    if (status == 409)
        return {false, name + " is busy \u2014 a print is running, or a file of that name is open (409)",
                Outcome::busy};
    if (status == 413) return {false, name + " says the file is too large (413)", Outcome::other};
    return {false, name + " answered " + code, Outcome::other};
}

std::string PrinterHost::answerSummary(Kind kind, const std::string& body) {
    Json object;
    try {
        object = readJson(body);
    } catch (const std::exception&) {
        object = Json();
    }
    switch (kind) {
    case Kind::octoPrint: {
        const std::string text = jsonText(object, "text");
        return (text.empty() && !(object.is_object() && object.contains("text") && object["text"].is_string())
                    ? std::string("OctoPrint")
                    : text) +
               " answered";
    }
    case Kind::moonraker: {
        const Json result = object.is_object() && object.contains("result") ? object["result"] : Json();
        std::string state = "ready";
        if (result.is_object() && result.contains("state") && result["state"].is_string())
            state = result["state"].get<std::string>();
        std::string text = "Klipper " + state;
        if (result.is_object() && result.contains("hostname") && result["hostname"].is_string())
            text += " \u00b7 " + result["hostname"].get<std::string>();
        return text;
    }
    case Kind::prusaLink: {
        std::string text = "PrusaLink answered";
        if (object.is_object() && object.contains("hostname") && object["hostname"].is_string())
            text += " \u00b7 " + object["hostname"].get<std::string>();
        else if (object.is_object() && object.contains("printer") && object["printer"].is_string())
            text += " \u00b7 " + object["printer"].get<std::string>();
        return text;
    }
    }
    return {};
}

std::optional<std::string> PrinterHost::digestAuthorization(const std::string& challenge, const std::string& method,
                                                            const std::string& uri, const std::string& user,
                                                            const std::string& password, const std::string& clientNonce,
                                                            int nonceCount) {
    std::map<std::string, std::string> params;
    const auto space = challenge.find(' ');
    if (space != std::string::npos) {
        std::string name, value;
        bool readingValue = false, quoted = false;
        auto endPair = [&] {
            std::string key = lowered(trimmedOf(name, " \t"));
            if (!key.empty()) params[key] = value;
            name.clear();
            value.clear();
            quoted = false;
            readingValue = false;
        };
        for (std::size_t i = space; i < challenge.size(); ++i) {
            const char c = challenge[i];
            if (!readingValue) {
                if (c == '=')
                    readingValue = true;
                else if (c == ',')
                    endPair();
                else
                    name += c;
            } else if (c == '"') {
                quoted = !quoted;
            } else if (c == ',' && !quoted) {
                endPair();
            } else {
                value += c;
            }
        }
        endPair();
    }
    const auto realm = params.find("realm");
    const auto nonce = params.find("nonce");
    if (realm == params.end() || nonce == params.end()) return std::nullopt;
    if (auto algorithm = params.find("algorithm"); algorithm != params.end()) {
        std::string upper = algorithm->second;
        for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (upper != "MD5") return std::nullopt;
    }
    const std::string ha1 = md5Hex(user + ":" + realm->second + ":" + password);
    const std::string ha2 = md5Hex(method + ":" + uri);
    bool authForm = false;
    if (auto qop = params.find("qop"); qop != params.end()) {
        std::string piece;
        auto judge = [&] {
            if (trimmedOf(piece, " \t") == "auth") authForm = true;
            piece.clear();
        };
        for (char c : qop->second) {
            if (c == ',')
                judge();
            else
                piece += c;
        }
        judge();
    }
    const std::string nc = cformat("%08x", static_cast<unsigned>(nonceCount));
    const std::string response = authForm
                                     ? md5Hex(ha1 + ":" + nonce->second + ":" + nc + ":" + clientNonce + ":auth:" + ha2)
                                     : md5Hex(ha1 + ":" + nonce->second + ":" + ha2);
    std::string header = "Digest username=\"" + user + "\", realm=\"" + realm->second + "\", nonce=\"" + nonce->second +
                         "\", uri=\"" + uri + "\", response=\"" + response + "\"";
    if (authForm) header += ", qop=auth, nc=" + nc + ", cnonce=\"" + clientNonce + "\"";
    if (auto opaque = params.find("opaque"); opaque != params.end()) header += ", opaque=\"" + opaque->second + "\"";
    return header;
}

std::string PrinterHost::md5Hex(const std::string& text) { return morvo::md5Hex(text); }

std::optional<std::string> PrinterHost::savedKey(const std::string& account, SecretStore& secrets) {
    auto key = secrets.lookup(kKeyringService, account);
    if (key && !isUtf8(*key)) return std::nullopt;
    return key;
}

void PrinterHost::saveKey(const std::optional<std::string>& key, const std::string& account, SecretStore& secrets) {
    secrets.clear(kKeyringService, account);
    if (key && !key->empty()) secrets.store(kKeyringService, account, *key);
}

}  // namespace morvo
