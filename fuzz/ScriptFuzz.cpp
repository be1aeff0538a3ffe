// The script parser: any bytes as a script read from standard input, run
// with no document, so a line goes through the line cutting, the word
// splitting, the command lookup and the command's own checks of its words,
// and stops at the document work. A run stops at its first failing line, so
// each line is also run as a script of its own. The lossy decoding always
// gives valid UTF-8 and leaves valid UTF-8 as it is.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/FuzzScratch.h"
#include "model/script/ScriptRunner.h"

using namespace morvo;

namespace {

void check(const ScriptRunner::Outcome& outcome) {
    if (outcome.failure && outcome.failedLine <= 0) fuzz::fault("a failed run names no line");
    if (outcome.failure && outcome.failure->empty()) fuzz::fault("a failed line without a sentence");
    (void)ScriptRunner::outcomeReport(outcome);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    (void)fuzz::scratch("script");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::string text = ScriptRunner::decodeUtf8Lossy(bytes);
    if (!ScriptRunner::isValidUtf8(text)) fuzz::fault("the lossy decoding gave text that is not UTF-8");
    if (ScriptRunner::isValidUtf8(bytes) && text != bytes) fuzz::fault("the lossy decoding changed valid UTF-8");

    check(ScriptRunner::run(text, nullptr));
    int lines = 0;
    for (std::string_view line : ScriptRunner::scriptLines(text)) {
        if (++lines > 64) break;
        check(ScriptRunner::run(line, nullptr));
    }
    return 0;
}
