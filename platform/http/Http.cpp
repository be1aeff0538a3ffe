#include "platform/http/Http.h"

#include <algorithm>
#include <cctype>

namespace morvo {

namespace {

bool sameName(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

std::optional<std::string> httpHeader(const HttpHeaders& headers, const std::string& name) {
    for (const auto& [key, value] : headers) {
        if (sameName(key, name)) return value;
    }
    return std::nullopt;
}

void HttpRequest::setHeader(const std::string& name, std::string value) {
    removeHeader(name);
    headers.emplace_back(name, std::move(value));
}

void HttpRequest::removeHeader(const std::string& name) {
    std::erase_if(headers, [&](const auto& header) { return sameName(header.first, name); });
}

}  // namespace morvo
