// The document reader: any bytes as a flat document file. Decoding either
// gives a document or throws JsonError; a decoded document can be asked
// everything the open path asks, and one that can be written reads back as
// the same document. Through the open path itself the bytes give a document
// or a refusal sentence, never an exception.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzScratch.h"
#include "model/document/Document.h"
#include "model/persistence/DocumentFile.h"

namespace fs = std::filesystem;
using namespace morvo;

namespace {

fs::path flatFile;

void decodeDirectly(const std::string& text) {
    DocumentFile file;
    try {
        file = DocumentFile::decode(text);
    } catch (const JsonError&) {
        return;
    } catch (const std::exception& error) {
        fuzz::fault(std::string("decode threw something other than JsonError: ") + error.what());
    }
    (void)file.unknownParts();
    (void)file.openRefusal("fuzz.morvo");
    (void)file.minimumVersion(true);
    (void)file.minimumVersion(false);
    (void)file.digest();
    (void)Document::driftNote(file);

    std::string written;
    try {
        written = file.encoded();
    } catch (const JsonError&) {
        return;  // a non-finite number is refused on writing
    }
    DocumentFile reread;
    try {
        reread = DocumentFile::decode(written);
    } catch (const std::exception& error) {
        fuzz::fault(std::string("a written document does not read back: ") + error.what());
    }
    if (!(reread == file)) fuzz::fault("a written document reads back different");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    flatFile = fuzz::scratch("document") / "fuzz.morvo";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    decodeDirectly(text);

    fuzz::put(flatFile, text);
    try {
        auto read = Document::readDocumentFile(flatFile);
        if (auto* refusal = std::get_if<Document::OpenRefusal>(&read); refusal && refusal->message.empty())
            fuzz::fault("an open refusal without a sentence");
        (void)Document::readBoardFile(flatFile);
    } catch (const std::exception& error) {
        fuzz::fault(std::string("the open path threw: ") + error.what());
    }
    return 0;
}
