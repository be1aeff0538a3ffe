#include "thumbnail/ThumbnailProvider.h"

#include <cairo.h>
#include <glib.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

using namespace morvo;
namespace fs = std::filesystem;

namespace {

struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs a program directly (no shell) with extra environment entries and
// collects what it prints.
Outcome runProgram(const std::vector<std::string>& args, const fs::path& scratch,
                   const std::map<std::string, std::string>& extraEnv = {}) {
    fs::path outPath = scratch / "run.out", errPath = scratch / "run.err";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);

    std::vector<std::string> envText;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        std::string text = *entry;
        if (!extraEnv.count(text.substr(0, text.find('=')))) envText.push_back(text);
    }
    for (const auto& [key, value] : extraEnv) envText.push_back(key + "=" + value);
    std::vector<char*> argv, envp;
    for (const auto& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    for (auto& entry : envText) envp.push_back(entry.data());
    envp.push_back(nullptr);

    Outcome run;
    pid_t pid = 0;
    int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return run;
    int status = 0;
    waitpid(pid, &status, 0);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    run.out = readText(outPath);
    run.err = readText(errPath);
    fs::remove(outPath);
    fs::remove(errPath);
    return run;
}

// A picture whose left half is red and right half blue, so a test can see
// that the thumbnail is the whole picture stretched edge to edge.
void writePicture(const fs::path& path, int width, int height) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* context = cairo_create(surface);
    cairo_set_source_rgb(context, 1, 0, 0);
    cairo_rectangle(context, 0, 0, width / 2.0, height);
    cairo_fill(context);
    cairo_set_source_rgb(context, 0, 0, 1);
    cairo_rectangle(context, width / 2.0, 0, width - width / 2.0, height);
    cairo_fill(context);
    cairo_destroy(context);
    ASSERT_EQ(cairo_surface_write_to_png(surface, path.c_str()), CAIRO_STATUS_SUCCESS);
    cairo_surface_destroy(surface);
}

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;  // premultiplied ARGB, row by row
    uint32_t at(int x, int y) const { return pixels[size_t(y) * width + x]; }
};

Picture readPicture(const fs::path& path) {
    Picture picture;
    cairo_surface_t* surface = cairo_image_surface_create_from_png(path.c_str());
    if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) {
        cairo_surface_flush(surface);
        picture.width = cairo_image_surface_get_width(surface);
        picture.height = cairo_image_surface_get_height(surface);
        int stride = cairo_image_surface_get_stride(surface);
        const unsigned char* data = cairo_image_surface_get_data(surface);
        for (int y = 0; y < picture.height; ++y)
            for (int x = 0; x < picture.width; ++x)
                picture.pixels.push_back(*reinterpret_cast<const uint32_t*>(data + y * stride + x * 4));
    }
    cairo_surface_destroy(surface);
    return picture;
}

class Thumbnailer : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "morvo-thumb-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
        package = root / "Bracket.morvodoc";
        outputs = root / "out";
        fs::create_directories(package);
        fs::create_directories(outputs);
        output = outputs / "thumb.png";
    }
    void TearDown() override { fs::remove_all(root); }

    Outcome thumbnail(const std::string& size, const std::string& input) {
        return runProgram({MORVO_THUMBNAILER, "-s", size, input, output.string()}, root);
    }

    fs::path root, package, outputs, output;
};

TEST(ThumbnailSize, FitsTheLongSideAndRoundsTheShortOneDown) {
    struct Case {
        int w, h, size;
        std::optional<ThumbnailSize> expected;
    };
    const Case cases[] = {
        {400, 300, 128, ThumbnailSize{128, 96}},
        {300, 400, 128, ThumbnailSize{96, 128}},
        {100, 33, 64, ThumbnailSize{64, 21}},
        {32, 32, 256, ThumbnailSize{256, 256}},
        {3, 7, 1024, ThumbnailSize{438, 1024}},
        // 49 * (64 / 49.0) is just under 64 in floating point.
        {49, 10, 64, ThumbnailSize{64, 13}},
        {10, 49, 64, ThumbnailSize{13, 64}},
        {1000, 1, 64, std::nullopt},
        {1, 1000, 64, std::nullopt},
        {0, 10, 64, std::nullopt},
        {10, -1, 64, std::nullopt},
        {10, 10, 0, std::nullopt},
    };
    for (const auto& c : cases) {
        auto got = thumbnailSize(c.w, c.h, c.size);
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h << " at " << c.size);
        ASSERT_EQ(got.has_value(), c.expected.has_value());
        if (got) {
            EXPECT_EQ(got->width, c.expected->width);
            EXPECT_EQ(got->height, c.expected->height);
        }
    }
}

TEST_F(Thumbnailer, WritesThePictureScaledToTheRequestedSize) {
    struct Case {
        int w, h, size, outW, outH;
    };
    const Case cases[] = {
        {400, 300, 128, 128, 96}, {300, 400, 128, 96, 128}, {100, 33, 64, 64, 21},
        {32, 32, 256, 256, 256},  {49, 10, 64, 64, 13},     {1, 3000, 4096, 1, 4096},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h << " at " << c.size);
        writePicture(package / "thumbnail.png", c.w, c.h);
        Outcome run = thumbnail(std::to_string(c.size), package.string());
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.out + run.err, "");
        Picture picture = readPicture(output);
        EXPECT_EQ(picture.width, c.outW);
        EXPECT_EQ(picture.height, c.outH);
        fs::remove(output);
    }
}

TEST_F(Thumbnailer, StretchesThePictureEdgeToEdge) {
    writePicture(package / "thumbnail.png", 40, 30);
    ASSERT_EQ(thumbnail("128", package.string()).status, 0);
    Picture picture = readPicture(output);
    ASSERT_EQ(picture.width, 128);
    ASSERT_EQ(picture.height, 96);
    const uint32_t red = 0xffff0000, blue = 0xff0000ff;
    for (int y : {0, 48, 95}) {
        EXPECT_EQ(picture.at(0, y), red) << "row " << y;
        EXPECT_EQ(picture.at(60, y), red) << "row " << y;
        EXPECT_EQ(picture.at(67, y), blue) << "row " << y;
        EXPECT_EQ(picture.at(127, y), blue) << "row " << y;
    }
    // Nothing but the thumbnail is left in the output folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(outputs), fs::directory_iterator()), 1);
}

TEST_F(Thumbnailer, TakesAFileUriAndASymlinkInsideThePackage) {
    fs::path spaced = root / "My Part #2.morvodoc";
    fs::create_directories(spaced / "pictures");
    writePicture(spaced / "pictures" / "shot.png", 300, 400);
    fs::create_symlink("pictures/shot.png", spaced / "thumbnail.png");
    gchar* uri = g_filename_to_uri(spaced.c_str(), nullptr, nullptr);
    ASSERT_NE(uri, nullptr);
    std::string uriText = uri;
    g_free(uri);
    EXPECT_NE(uriText.find("%20"), std::string::npos);

    Outcome run = thumbnail("128", uriText);
    EXPECT_EQ(run.status, 0);
    Picture picture = readPicture(output);
    EXPECT_EQ(picture.width, 96);
    EXPECT_EQ(picture.height, 128);

    fs::remove(output);
    EXPECT_EQ(thumbnail("128", "file://localhost" + uriText.substr(7)).status, 0);
}

TEST_F(Thumbnailer, AnswersNoPictureWithoutWritingOrPrinting) {
    const fs::path outside = root / "outside.png";
    writePicture(outside, 40, 30);
    struct Case {
        const char* name;
        std::function<void()> prepare;
        std::string size = "128";
        std::string input = {};  // the package when empty
    };
    const Case cases[] = {
        {"no thumbnail.png", [] {}},
        {"flat document file", [&] { std::ofstream(root / "Bracket.morvo") << "{}"; }, "128",
         (root / "Bracket.morvo").string()},
        {"package does not exist", [] {}, "128", (root / "Gone.morvodoc").string()},
        {"not a PNG", [&] { std::ofstream(package / "thumbnail.png") << "hello"; }},
        {"empty file", [&] { std::ofstream(package / "thumbnail.png"); }},
        {"truncated PNG",
         [&] {
             writePicture(root / "whole.png", 40, 30);
             fs::copy_file(root / "whole.png", package / "thumbnail.png");
             fs::resize_file(package / "thumbnail.png", 60);
         }},
        {"thumbnail.png is a folder", [&] { fs::create_directory(package / "thumbnail.png"); }},
        {"thumbnail.png is a FIFO", [&] { ASSERT_EQ(mkfifo((package / "thumbnail.png").c_str(), 0600), 0); }},
        {"symlink out of the package", [&] { fs::create_symlink(outside, package / "thumbnail.png"); }},
        {"relative symlink out of the package",
         [&] { fs::create_symlink("../outside.png", package / "thumbnail.png"); }},
        {"symlinked folder out of the package",
         [&] {
             fs::create_directory_symlink(root, package / "up");
             fs::create_symlink("up/outside.png", package / "thumbnail.png");
         }},
        {"picture wider than the cap", [&] { writePicture(package / "thumbnail.png", 8193, 1); }},
        {"picture taller than the cap", [&] { writePicture(package / "thumbnail.png", 1, 8193); }},
        {"file over the size cap",
         [&] {
             fs::copy_file(outside, package / "thumbnail.png");
             fs::resize_file(package / "thumbnail.png", maximumThumbnailFileBytes + 1);
         }},
        {"a side rounds to zero", [&] { writePicture(package / "thumbnail.png", 1000, 1); }, "64"},
        {"size zero", [&] { writePicture(package / "thumbnail.png", 40, 30); }, "0"},
        {"negative size", [&] { writePicture(package / "thumbnail.png", 40, 30); }, "-5"},
        {"size over the cap", [&] { writePicture(package / "thumbnail.png", 40, 30); }, "4097"},
        {"size not a number", [&] { writePicture(package / "thumbnail.png", 40, 30); }, "12x"},
        {"empty size", [&] { writePicture(package / "thumbnail.png", 40, 30); }, ""},
        {"URI of another scheme", [&] { writePicture(package / "thumbnail.png", 40, 30); }, "128",
         "http://example.com" + package.string()},
        {"URI of another host", [&] { writePicture(package / "thumbnail.png", 40, 30); }, "128",
         "file://elsewhere" + package.string()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(package);
        fs::create_directories(package);
        c.prepare();
        Outcome run = thumbnail(c.size, c.input.empty() ? package.string() : c.input);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "");
        EXPECT_TRUE(fs::is_empty(outputs));
    }
}

TEST_F(Thumbnailer, RefusesAnyOtherCommandLine) {
    writePicture(package / "thumbnail.png", 40, 30);
    const std::vector<std::vector<std::string>> lines = {
        {MORVO_THUMBNAILER},
        {MORVO_THUMBNAILER, "-s", "128", package.string()},
        {MORVO_THUMBNAILER, "--size", "128", package.string(), output.string()},
        {MORVO_THUMBNAILER, "-s", "128", package.string(), output.string(), "extra"},
        {MORVO_THUMBNAILER, "-s", "128", package.string(), ""},
        {MORVO_THUMBNAILER, "-s", "128", package.string(), (root / "no-such-folder" / "t.png").string()},
    };
    for (const auto& line : lines) {
        Outcome run = runProgram(line, root);
        EXPECT_EQ(run.status, 1) << line.size() << " arguments";
        EXPECT_EQ(run.out + run.err, "");
    }
    EXPECT_TRUE(fs::is_empty(outputs));
}

TEST_F(Thumbnailer, FailedRunLeavesAnEarlierOutputAlone) {
    std::ofstream(output) << "earlier";
    EXPECT_EQ(thumbnail("128", package.string()).status, 1);
    EXPECT_EQ(readText(output), "earlier");
    writePicture(package / "thumbnail.png", 40, 30);
    EXPECT_EQ(thumbnail("128", package.string()).status, 0);
    EXPECT_EQ(readPicture(output).width, 128);
}

const fs::path sourceFolder() {
    const char* top = std::getenv("MORVO_SOURCE_DIR");
    return fs::path(top ? top : "..") / "thumbnail";
}

TEST(ThumbnailerRegistration, EntryNamesTheProgramAndThePackageType) {
    GKeyFile* entry = g_key_file_new();
    ASSERT_TRUE(
        g_key_file_load_from_file(entry, (sourceFolder() / "morvo.thumbnailer").c_str(), G_KEY_FILE_NONE, nullptr));
    auto value = [&](const char* key) {
        gchar* text = g_key_file_get_string(entry, "Thumbnailer Entry", key, nullptr);
        std::string result = text ? text : "";
        g_free(text);
        return result;
    };
    EXPECT_EQ(value("TryExec"), "morvo-thumbnailer");
    EXPECT_EQ(value("Exec"), "morvo-thumbnailer -s %s %i %o");
    gsize count = 0;
    gchar** types = g_key_file_get_string_list(entry, "Thumbnailer Entry", "MimeType", &count, nullptr);
    ASSERT_EQ(count, 1u);
    EXPECT_STREQ(types[0], "application/x-morvo-package");
    g_strfreev(types);
    g_key_file_free(entry);
}

TEST(ThumbnailerRegistration, MimeDatabaseKnowsBothDocumentTypes) {
    std::string pattern = (fs::temp_directory_path() / "morvo-mime-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    fs::path root = pattern, data = root / "share";
    fs::create_directories(data / "mime" / "packages");
    fs::copy_file(sourceFolder() / "morvo.xml", data / "mime" / "packages" / "morvo.xml");

    const std::map<std::string, std::string> env = {{"XDG_DATA_HOME", data.string()}, {"XDG_DATA_DIRS", "/usr/share"}};
    Outcome update = runProgram({"update-mime-database", (data / "mime").string()}, root, env);
    EXPECT_EQ(update.status, 0);
    EXPECT_EQ(update.err, "");
    std::string types = readText(data / "mime" / "types");
    EXPECT_NE(types.find("application/x-morvo-package\n"), std::string::npos);
    EXPECT_NE(types.find("application/x-morvo\n"), std::string::npos);

    // GIO, which file managers use, now types files by these names. (It
    // would type a folder as inode/directory whatever its name, and an empty
    // file as plain text, so the package name is tried on a non-empty file.)
    std::ofstream(root / "Bracket.morvo") << "{\n  \"version\": 1\n}\n";
    std::ofstream(root / "Bracket.morvodoc") << "x";
    for (const auto& [file, type] : std::map<std::string, std::string>{
             {"Bracket.morvo", "application/x-morvo"}, {"Bracket.morvodoc", "application/x-morvo-package"}}) {
        Outcome info = runProgram({"gio", "info", "-a", "standard::content-type", (root / file).string()}, root, env);
        EXPECT_EQ(info.status, 0) << info.err;
        EXPECT_NE(info.out.find("standard::content-type: " + type + "\n"), std::string::npos) << info.out;
    }
    fs::remove_all(root);
}

TEST(ThumbnailerRegistration, InstallRulesPlaceProgramEntryAndMimeType) {
    std::string pattern = (fs::temp_directory_path() / "morvo-install-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    fs::path prefix = pattern;
    Outcome install = runProgram(
        {MORVO_CMAKE, "--install", MORVO_BUILD_DIR, "--component", "thumbnail", "--prefix", prefix.string()}, prefix);
    EXPECT_EQ(install.status, 0) << install.out << install.err;
    fs::path program = prefix / "bin" / "morvo-thumbnailer";
    EXPECT_TRUE(fs::is_regular_file(program));
    EXPECT_EQ(access(program.c_str(), X_OK), 0);
    EXPECT_EQ(readText(prefix / "share" / "thumbnailers" / "morvo.thumbnailer"),
              readText(sourceFolder() / "morvo.thumbnailer"));
    EXPECT_EQ(readText(prefix / "share" / "mime" / "packages" / "morvo.xml"), readText(sourceFolder() / "morvo.xml"));
    fs::remove_all(prefix);
}

}  // namespace
