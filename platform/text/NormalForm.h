#pragma once
// Texts the user can type two ways ("é" as one character or as "e" and an
// accent) compare equal once both are in Unicode normal form C.
#include <string>
#include <string_view>

namespace morvo {

// The text in normal form C; text that is not valid UTF-8 comes back as it
// was, so it still equals itself.
std::string normalFormC(std::string_view text);

// Whether the two texts are canonically equivalent.
bool canonicallyEqual(std::string_view a, std::string_view b);

}  // namespace morvo
