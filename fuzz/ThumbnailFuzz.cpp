// The thumbnail reader: the bytes are a package's thumbnail.png, asked for
// at a few sizes through the thumbnailer's command line. It writes a PNG or
// nothing, and never crashes on the picture.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "fuzz/FuzzScratch.h"
#include "thumbnail/ThumbnailProvider.h"

namespace fs = std::filesystem;
using namespace morvo;

namespace {

fs::path package;
fs::path output;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const fs::path& folder = fuzz::scratch("thumbnail");
    package = folder / "fuzz.morvodoc";
    output = folder / "thumbnail-out.png";
    fs::create_directories(package);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::put(package / "thumbnail.png", std::string_view(reinterpret_cast<const char*>(data), size));
    const std::string input = package.string(), target = output.string();
    for (const char* side : {"1", "128"}) {
        std::error_code ignored;
        fs::remove(output, ignored);
        const char* argv[] = {"morvo-thumbnailer", "-s", side, input.c_str(), target.c_str()};
        const int status = thumbnailerMain(5, argv);
        if (status != 0 && fs::exists(output)) fuzz::fault("a refused thumbnail left a file");
        if (status == 0 && !fs::is_regular_file(output)) fuzz::fault("a thumbnail said written is not there");
    }
    return 0;
}
