// Saves one document as a flat file and as a package over and over, each time
// with a different extrude height, until it is killed. Before each state is
// saved its content digest is appended to a log, one line a state, so the
// killing test knows every state the files may hold.
//
//     morvo-crash-saver <flat file> <package> <log> <application support folder>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "model/document/Document.h"
#include "model/part/PartModel.h"
#include "model/sketch/Sketch.h"
#include "platform/digest/Digest.h"
#include "platform/paths/Paths.h"

using namespace morvo;

namespace {

int fail(const std::string& why) {
    std::fprintf(stderr, "morvo-crash-saver: %s\n", why.c_str());
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) return fail("usage: morvo-crash-saver <flat file> <package> <log> <support folder>");
    const std::filesystem::path flat = argv[1], package = argv[2];
    setApplicationSupportOverride(argv[4]);
    const int log = ::open(argv[3], O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (log < 0) return fail("the log cannot be opened");

    auto doc = Document::make(nullptr);
    doc->rebuildState.rebuildsSynchronously.set(true);
    doc->addSketch(SketchPlane::datum(SketchPlane::Base::xy, 0))->addRectangle({0, 0}, {10, 10});
    if (!doc->addExtrude(1, MKBooleanOp::none)) return fail("the block cannot be made");
    doc->exitSketch();
    const int extrude = doc->part().features.get().back().id;

    for (long state = 0;; ++state) {
        doc->setFeatureValue(extrude, false, 1 + 0.25 * static_cast<double>(state % 4000));
        // One write a line: a kill never leaves half a line of a state whose
        // save had begun.
        const std::string line = sha256Hex(doc->makeDocumentFile().encoded()) + "\n";
        if (::write(log, line.data(), line.size()) != static_cast<ssize_t>(line.size()))
            return fail("the log cannot be written");
        for (const auto& target : {flat, package}) {
            const std::string answer = doc->save(target);
            if (answer.rfind("Saved ", 0) != 0) return fail(answer);
        }
    }
}
