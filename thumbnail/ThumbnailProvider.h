#pragma once
// The thumbnailer hands back the picture a document package stores as
// "thumbnail.png", scaled to the size the desktop's thumbnail service asks
// for. It reads no model and links no document code.
#include <optional>
#include <string>

namespace morvo {

struct ThumbnailSize {
    int width = 0;
    int height = 0;
};

// Largest requests, files and pictures the thumbnailer will look at; anything
// bigger is treated as having no picture.
inline constexpr int maximumThumbnailRequest = 4096;
inline constexpr long long maximumThumbnailFileBytes = 32LL * 1024 * 1024;
inline constexpr int maximumThumbnailPictureSide = 8192;

// The picture w × h scaled by one factor so that it fits a square of `size`
// pixels, each side rounded down; small pictures grow, large ones shrink.
// None when a side comes out as 0 or an input is not positive.
std::optional<ThumbnailSize> thumbnailSize(int width, int height, int size);

// Writes `output` as the package's picture at `size`; `input` is the package
// folder as a path or a file:// URI. False (and `output` untouched) when there
// is no picture to give.
bool provideThumbnail(const std::string& input, int size, const std::string& output);

// The freedesktop calling convention: "-s SIZE INPUT OUTPUT". Exit status 0
// when OUTPUT was written, 1 otherwise; nothing is ever printed.
int thumbnailerMain(int argc, const char* const* argv);

}  // namespace morvo
