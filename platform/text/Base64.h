#pragma once
// Base64 (the standard alphabet with "=" padding), the form JSON files give
// to raw bytes.
#include <optional>
#include <string>
#include <string_view>

namespace morvo {

std::string base64Encode(std::string_view bytes);

// Nothing for text that is not padded standard base64; white space is not
// accepted either, since our own files never hold any inside the text.
std::optional<std::string> base64Decode(std::string_view text);

}  // namespace morvo
