// The example the README's run command runs: it must make a real part and
// files that independent readers accept.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>

#include "exchange/tests/ExchangeTestSupport.h"
#include "kernel/MKKernel.h"
#include "kernel/MKShape.h"
#include "model/document/Document.h"
#include "model/script/ScriptRunner.h"

namespace morvo {
namespace {

namespace fs = std::filesystem;
using testing::quoted;
using testing::runCommand;

std::string contentOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The example writes into the current folder, as the run command arranges.
struct InFolder {
    fs::path before = fs::current_path();
    explicit InFolder(const fs::path& folder) { fs::current_path(folder); }
    ~InFolder() { fs::current_path(before); }
};

TEST(ExampleScript, MakesAPartAndFilesIndependentReadersAccept) {
    const fs::path source = std::getenv("MORVO_SOURCE_DIR");
    const fs::path folder = testing::scratchFolder("example");
    auto doc = Document::make(nullptr);
    doc->rebuildState.rebuildsSynchronously.set(true);
    ScriptRunner::Outcome outcome;
    {
        InFolder inside(folder);
        outcome = ScriptRunner::run(contentOf(source / "examples/bracket.morvo-script"), doc.get());
    }
    ASSERT_FALSE(outcome.failure) << "line " << outcome.failedLine << ": " << *outcome.failure;

    // The measured part: its face count is the one the STEP file must give back.
    std::smatch found;
    std::string measured;
    for (const auto& answer : outcome.answers)
        if (answer.rfind("volume ", 0) == 0) measured = answer;
    ASSERT_TRUE(std::regex_search(measured, found, std::regex(R"(· (\d+) faces)"))) << measured;
    const int faces = std::stoi(found[1]);
    EXPECT_GT(faces, 6) << "the example should show more than a block";

    for (const char* name : {"bracket.morvo", "bracket.step", "bracket.stl", "bracket.3mf"})
        EXPECT_TRUE(fs::is_regular_file(folder / name)) << name;
    EXPECT_TRUE(fs::is_regular_file(folder / "bracket.morvodoc/document.json"));

    KernelError error;
    const MKShapeRef read = MKKernel::readSTEPFromPath((folder / "bracket.step").string(), &error);
    ASSERT_TRUE(read) << error.sentence;
    EXPECT_EQ(read->faceCount(), faces);

    const auto admesh = runCommand("admesh " + quoted(folder / "bracket.stl"));
    EXPECT_EQ(admesh.status, 0) << admesh.output;
    EXPECT_NE(admesh.output.find("Number of parts       :     1"), std::string::npos) << admesh.output;

    const fs::path unpacked = folder / "3mf";
    ASSERT_EQ(runCommand("unzip -q -o " + quoted(folder / "bracket.3mf") + " -d " + quoted(unpacked)).status, 0);
    const auto schema =
        runCommand("xmllint --noout --schema " + quoted(source / "exchange/tests/schemas/3mf-core-1.2.2.xsd") + " " +
                   quoted(unpacked / "3D/3dmodel.model"));
    EXPECT_EQ(schema.status, 0) << schema.output;
    fs::remove_all(folder);
}

}  // namespace
}  // namespace morvo
