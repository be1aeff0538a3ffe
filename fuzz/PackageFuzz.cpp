// The package reader: the bytes are the files of one package folder, cut at
// each line "----" into document.json, container.json, one imported body and
// one block model (an empty part leaves its file out). The side files carry
// the digest name kSideDigest, which the seeds' references use. Reading
// gives a document or a Refusal or JsonError; the header reads or is none;
// through the open path the folder gives a document or a refusal sentence.
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/FuzzScratch.h"
#include "model/document/Document.h"
#include "model/persistence/package/DocumentPackage.h"

namespace fs = std::filesystem;
using namespace morvo;

namespace {

constexpr std::string_view kSeparator = "\n----\n";
constexpr const char* kSideDigest = "5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a";

fs::path package;

std::vector<std::string_view> parts(std::string_view bytes) {
    std::vector<std::string_view> result;
    while (result.size() < 3) {
        auto cut = bytes.find(kSeparator);
        if (cut == std::string_view::npos) break;
        result.push_back(bytes.substr(0, cut));
        bytes.remove_prefix(cut + kSeparator.size());
    }
    result.push_back(bytes);
    return result;
}

void layOut(std::string_view bytes) {
    const std::string digest = kSideDigest;
    const fs::path names[] = {package / "document.json", package / "container.json",
                              package / "imported" / (digest + ".brep"), package / "models" / (digest + ".stl")};
    auto pieces = parts(bytes);
    for (std::size_t i = 0; i < std::size(names); ++i) {
        std::error_code ignored;
        if (i < pieces.size() && !pieces[i].empty())
            fuzz::put(names[i], pieces[i]);
        else
            fs::remove(names[i], ignored);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    package = fuzz::scratch("package") / "fuzz.morvodoc";
    fs::create_directories(package / "imported");
    fs::create_directories(package / "models");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    layOut(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!DocumentPackage::isPackage(package)) fuzz::fault("a .morvodoc folder is not taken for a package");
    (void)DocumentPackage::readContainer(package);
    try {
        (void)DocumentPackage::read(package);
    } catch (const DocumentPackage::Refusal& refusal) {
        if (refusal.why().empty()) fuzz::fault("a package refusal without a sentence");
    } catch (const JsonError&) {
    } catch (const std::exception& error) {
        fuzz::fault(std::string("the package reader threw something other than a refusal: ") + error.what());
    }
    try {
        auto read = Document::readDocumentFile(package);
        if (auto* refusal = std::get_if<Document::OpenRefusal>(&read); refusal && refusal->message.empty())
            fuzz::fault("an open refusal without a sentence");
    } catch (const std::exception& error) {
        fuzz::fault(std::string("the open path threw: ") + error.what());
    }
    return 0;
}
