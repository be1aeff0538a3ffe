#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>

#include "kernel/MKKernel.h"
#include "kernel/exchange/tests/TempFolder.h"
#include "kernel/exchange/tests/TestShapes.h"

namespace morvo {
namespace {

using testshapes::TempFolder;

std::vector<std::string> importNames(std::size_t count) {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < count; ++i) names.push_back("import|?" + std::to_string(i));
    return names;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// What admesh, an independent STL reader, says about a file.
std::string admeshReport(const std::string& path) {
    std::string output;
    FILE* pipe = popen(("admesh '" + path + "' 2>&1").c_str(), "r");
    if (!pipe) return output;
    char buffer[512];
    while (fgets(buffer, sizeof buffer, pipe)) output += buffer;
    pclose(pipe);
    return output;
}

double admeshNumber(const std::string& report, const std::string& label) {
    std::smatch match;
    const std::regex pattern(label + R"(\s*:\s*([-0-9.eE+]+))");
    if (!std::regex_search(report, match, pattern)) return -1;
    return std::stod(match[1]);
}

TEST(BrepText, RoundTripNamesEveryFaceImportInFaceIdOrder) {
    const MKShapeRef body = testshapes::box(0, 0, 20, 10, 5);
    ASSERT_TRUE(body);
    KernelError error;
    const std::optional<std::string> text = MKKernel::brepStringForShape(body, &error);
    ASSERT_TRUE(text);
    EXPECT_NE(text->find("CASCADE Topology V3, (c) Open Cascade"), std::string::npos);
    EXPECT_NE(text->find("Triangulations"), std::string::npos);

    const MKShapeRef first = MKKernel::shapeFromBREPString(*text, &error);
    const MKShapeRef second = MKKernel::shapeFromBREPString(*text, &error);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->faceCount(), body->faceCount());
    EXPECT_EQ(first->faceNamesById(), importNames(static_cast<std::size_t>(body->faceCount())));
    EXPECT_EQ(second->faceNamesById(), first->faceNamesById());
    EXPECT_EQ(first->faceIdForName("t|start"), 0);  // the feature names stay behind
    EXPECT_NEAR(MKKernel::volumeOf(first), 1000.0, 1e-6);

    // The text of what was read is the text that was written.
    EXPECT_EQ(MKKernel::brepStringForShape(first), text);
}

TEST(BrepText, TextWithoutTopologyIsRefusedQuietly) {
    const char* cases[] = {"", "garbage", "CASCADE Topology", "\n\nLocations 0\n",
                           "CASCADE Topology V9, (c) Somebody\n"};
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        KernelError error;
        testing::internal::CaptureStdout();
        const MKShapeRef shape = MKKernel::shapeFromBREPString(text, &error);
        const std::string printed = testing::internal::GetCapturedStdout();
        EXPECT_FALSE(shape);
        EXPECT_EQ(error.domain, "com.velkor.morvo.kernel");
        EXPECT_EQ(error.code, 48);
        EXPECT_EQ(error.sentence, "Embedded geometry could not be read");
        EXPECT_EQ(printed, "");
    }
    EXPECT_FALSE(MKKernel::shapeFromBREPString(""));  // no error slot: fails the same way
}

TEST(StepFile, WrittenAndReadBackAsOneNamedSolid) {
    TempFolder folder;
    const std::string path = folder.file("part.step");
    const MKShapeRef body = testshapes::box(0, 0, 30, 20, 10);
    KernelError error;
    testing::internal::CaptureStdout();
    const bool written = MKKernel::writeSTEP(body, path, &error);
    const std::string printed = testing::internal::GetCapturedStdout();
    ASSERT_TRUE(written) << error.sentence;
    EXPECT_EQ(printed, "");
    EXPECT_EQ(folder.entries(), std::vector<std::string>{"part.step"});
    EXPECT_EQ(readFile(path).rfind("ISO-10303-21;", 0), 0u);

    const MKShapeRef read = MKKernel::readSTEPFromPath(path, &error);
    ASSERT_TRUE(read) << error.sentence;
    EXPECT_EQ(read->faceCount(), 6);
    EXPECT_EQ(read->faceNamesById(), importNames(6));
    EXPECT_NEAR(MKKernel::volumeOf(read), 6000.0, 1e-6);
    EXPECT_TRUE(MKKernel::isValid(read));
}

TEST(StepFile, FailedWriteLeavesTheOldFileAndNoLitter) {
    TempFolder folder;
    const std::string path = folder.file("keep.step");
    { std::ofstream(path) << "old contents"; }
    // A folder in place of the file cannot be replaced: the write fails after
    // the temporary file was made, and that file must not stay behind.
    const std::string blocked = folder.file("blocked.step");
    std::filesystem::create_directory(blocked);
    std::filesystem::create_directory(blocked + "/inside");

    KernelError error;
    EXPECT_FALSE(MKKernel::writeSTEP(testshapes::box(0, 0, 1, 1, 1), blocked, &error));
    EXPECT_EQ(error.code, 40);
    EXPECT_EQ(error.sentence, "STEP transfer/write failed");
    EXPECT_FALSE(MKKernel::writeSTEP(testshapes::box(0, 0, 1, 1, 1), folder.file("no/such/dir.step"), &error));
    EXPECT_EQ(error.code, 40);
    EXPECT_EQ(readFile(path), "old contents");
    EXPECT_EQ(folder.entries(), (std::vector<std::string>{"blocked.step", "keep.step"}));

    // A successful write replaces the old file whole.
    ASSERT_TRUE(MKKernel::writeSTEP(testshapes::box(0, 0, 1, 1, 1), path, &error));
    EXPECT_EQ(readFile(path).rfind("ISO-10303-21;", 0), 0u);
    EXPECT_EQ(folder.entries(), (std::vector<std::string>{"blocked.step", "keep.step"}));
}

TEST(StepFile, UnreadableFilesAreRefused) {
    TempFolder folder;
    const std::string garbage = folder.file("garbage.step");
    { std::ofstream(garbage) << "this is not a step file\n"; }
    const std::string empty = folder.file("empty.step");
    {
        std::ofstream(empty) << "ISO-10303-21;\nHEADER;\nFILE_DESCRIPTION((''),'2;1');\n"
                                "FILE_NAME('e','2024-01-01T00:00:00',(''),(''),'','','');\n"
                                "FILE_SCHEMA(('AUTOMOTIVE_DESIGN { 1 0 10303 214 1 1 1 1 }'));\n"
                                "ENDSEC;\nDATA;\nENDSEC;\nEND-ISO-10303-21;\n";
    }
    struct Case {
        std::string path;
        int code;
        const char* sentence;
    };
    const Case cases[] = {
        {folder.file("missing.step"), 44, "Could not read that STEP file"},
        {garbage, 44, "Could not read that STEP file"},
        {empty, 45, "STEP file contained no geometry"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        KernelError error;
        testing::internal::CaptureStdout();
        EXPECT_FALSE(MKKernel::readSTEPFromPath(c.path, &error));
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        EXPECT_EQ(error.code, c.code);
        EXPECT_EQ(error.sentence, c.sentence);
    }
}

TEST(StlFile, BinaryMeshReadByAdmeshWithoutTouchingTheShape) {
    TempFolder folder;
    const std::string path = folder.file("part.stl");
    const MKShapeRef body = testshapes::cylinder(0, 0, 10, 20);
    ASSERT_TRUE(body);
    const std::optional<std::string> before = MKKernel::brepStringForShape(body);
    KernelError error;
    ASSERT_TRUE(MKKernel::writeSTL(body, path, 0.1, &error)) << error.sentence;
    EXPECT_EQ(MKKernel::brepStringForShape(body), before);  // no triangles added
    EXPECT_EQ(folder.entries(), std::vector<std::string>{"part.stl"});

    // Binary: an 80-byte header, a count, then 50 bytes a triangle.
    const std::string bytes = readFile(path);
    ASSERT_GE(bytes.size(), 84u);
    std::uint32_t triangles = 0;
    std::memcpy(&triangles, bytes.data() + 80, 4);
    EXPECT_GT(triangles, 100u);
    EXPECT_EQ(bytes.size(), 84u + 50u * triangles);

    const std::string report = admeshReport(path);
    EXPECT_NE(report.find("Binary STL file"), std::string::npos) << report;
    EXPECT_EQ(admeshNumber(report, "Number of facets"), triangles) << report;
    EXPECT_EQ(admeshNumber(report, "Number of parts"), 1) << report;
    EXPECT_EQ(admeshNumber(report, "Backwards edges"), 0) << report;
    EXPECT_EQ(admeshNumber(report, "Degenerate facets"), 0) << report;
    // The mesh at 0.1 mm hugs the true cylinder.
    EXPECT_NEAR(admeshNumber(report, "Volume"), MKKernel::volumeOf(body), 0.01 * MKKernel::volumeOf(body)) << report;
}

TEST(StlFile, UnwritableTargetFails) {
    TempFolder folder;
    KernelError error;
    EXPECT_FALSE(MKKernel::writeSTL(testshapes::box(0, 0, 1, 1, 1), folder.file("no/such.stl"), 0.1, &error));
    EXPECT_EQ(error.code, 42);
    EXPECT_EQ(error.sentence, "STL write failed");
    EXPECT_TRUE(folder.entries().empty());
}

}  // namespace
}  // namespace morvo
