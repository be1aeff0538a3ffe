#pragma once
// The render export behind "-DumpRenders": the PNG files a screenshot run left
// in the temporary folder, carried out as Base64 text lines on standard output.
#include <cstdio>
#include <optional>
#include <string>

namespace morvo {

// Prints the "RENDER …" lines of the ".png" names (case as written) in
// `folderText` (a path ending in "/") that contain `filter`, sorted, then
// "RENDER-EXPORT OK: <count>"; or the one "RENDER-EXPORT EMPTY: …" line. The
// export never fails as a whole: the status is always 0.
int dumpRenders(const std::string& folderText, const std::optional<std::string>& filter, std::FILE* out = stdout);

}  // namespace morvo
