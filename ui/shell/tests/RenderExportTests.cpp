#include "platform/tests/Scratch.h"
#include "ui/shell/RenderExport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

using namespace morvo;

namespace {

struct Printed {
    int status = -1;
    std::string text;
};

Printed dump(const std::string& folder, std::optional<std::string> filter) {
    Printed printed;
    std::FILE* out = std::tmpfile();
    printed.status = dumpRenders(folder, filter, out);
    std::rewind(out);
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, out)) > 0;) printed.text.append(buffer, n);
    std::fclose(out);
    return printed;
}

void write(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}

}  // namespace

TEST(RenderExport, anEmptyFolderOrAFilterMatchingNothingSaysWhereItLooked) {
    test::ScratchFolder folder;
    const std::string text = folder.path.string() + "/";
    const std::string empty = "RENDER-EXPORT EMPTY: no .png in " + text + " — run -UIProof first\n";
    EXPECT_EQ(dump(text, std::nullopt).text, empty);
    write(folder / "ui-home-walk.png", "walk");
    const Printed none = dump(text, "plan");
    EXPECT_EQ(none.text, empty);
    EXPECT_EQ(none.status, 0);
    EXPECT_EQ(dump(text + "missing/", std::nullopt).text,
              "RENDER-EXPORT EMPTY: no .png in " + text + "missing/ — run -UIProof first\n");
}

TEST(RenderExport, selectedPicturesInNameOrderAsBase64) {
    test::ScratchFolder folder;
    write(folder / "ui-home-walk.png", "walk");
    write(folder / "ui-home-night.png", "night!");
    write(folder / "x.PNG", "upper");
    write(folder / "notes.txt", "no");
    std::filesystem::create_directory(folder / "sub");
    write(folder / "sub" / "ui-home-deep.png", "deep");
    const Printed printed = dump(folder.path.string() + "/", "home");
    EXPECT_EQ(printed.text,
              "RENDER ui-home-night.png bmlnaHQh\n"
              "RENDER ui-home-walk.png d2Fsaw==\n"
              "RENDER-EXPORT OK: 2\n");
    EXPECT_EQ(printed.status, 0);
}

TEST(RenderExport, anUnreadablePictureIsSkippedAndStillCounted) {
    test::ScratchFolder folder;
    write(folder / "a.png", "a");
    write(folder / "b.png", "b");
    std::filesystem::create_directory(folder / "c.png");
    ::chmod((folder / "b.png").c_str(), 0);
    const bool root = ::geteuid() == 0;  // root reads any file
    const Printed printed = dump(folder.path.string() + "/", std::nullopt);
    EXPECT_EQ(printed.text, std::string("RENDER a.png YQ==\n") +
                                (root ? "RENDER b.png Yg==\n" : "RENDER-EXPORT SKIP b.png: unreadable\n") +
                                "RENDER-EXPORT SKIP c.png: unreadable\nRENDER-EXPORT OK: 3\n");
}
