// The program entry as a user or a build script meets it: a process, its
// standard output and its exit status.
#include "model/part/NotAvailable.h"
#include "ui/shell/ProgramEntry.h"
#include "platform/tests/Scratch.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <csignal>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <regex>

using namespace morvo;

namespace {

struct Ran {
    int status = -1;
    std::string out;
};

// Runs the program with TMPDIR and the XDG folders in `home`, and any further
// environment given.
Ran run(const test::ScratchFolder& home, std::vector<std::string> arguments,
        const std::vector<std::pair<std::string, std::string>>& environment = {}) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return {};
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(pipeFds[1], 1);
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        std::filesystem::create_directories(home / "tmp");
        ::setenv("TMPDIR", (home / "tmp").c_str(), 1);
        ::setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
        for (const auto& [name, value] : environment) ::setenv(name.c_str(), value.c_str(), 1);
        std::vector<char*> argv{const_cast<char*>(MORVO_EXECUTABLE)};
        for (auto& a : arguments) argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execv(MORVO_EXECUTABLE, argv.data());
        ::_exit(127);
    }
    ::close(pipeFds[1]);
    Ran ran;
    char buffer[4096];
    for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;) ran.out.append(buffer, std::size_t(n));
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    ran.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return ran;
}

// Starts the program, lets it run for `seconds`, then sends it `signal`.
Ran runThenSignal(const test::ScratchFolder& home, const std::vector<std::pair<std::string, std::string>>& environment,
                  double seconds, int signal) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return {};
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(pipeFds[1], 1);
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        std::filesystem::create_directories(home / "tmp");
        ::setenv("TMPDIR", (home / "tmp").c_str(), 1);
        ::setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
        for (const auto& [name, value] : environment) ::setenv(name.c_str(), value.c_str(), 1);
        ::execl(MORVO_EXECUTABLE, MORVO_EXECUTABLE, static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(pipeFds[1]);
    ::usleep(static_cast<useconds_t>(seconds * 1e6));
    ::kill(child, signal);
    Ran ran;
    char buffer[4096];
    for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;) ran.out.append(buffer, std::size_t(n));
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    ran.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return ran;
}

}  // namespace

TEST(EntryProcess, withoutASwitchTheWindowStartsOnHomeAndALogoutEndsItCleanly) {
    test::ScratchFolder home;
    std::filesystem::create_directories(home / "runtime");
    for (int signal : {SIGTERM, SIGHUP}) {
        // A runtime folder of its own: no other run finds this one's socket.
        const Ran ran = runThenSignal(
            home, {{"SDL_VIDEODRIVER", "offscreen"}, {"XDG_RUNTIME_DIR", (home / "runtime").string()}}, 2.0, signal);
        EXPECT_EQ(ran.status, 0) << ran.out;
        EXPECT_EQ(ran.out.find("not available in this build yet"), std::string::npos) << ran.out;
        EXPECT_FALSE(std::filesystem::exists(home / "runtime" / "morvo.sock"));  // tidied up on the way out
    }
}

TEST(EntryProcess, withoutAModeSwitchOrADisplayItGivesTheReasonInOneLineAndEndsWith1) {
    test::ScratchFolder home;
    for (const auto& arguments :
         std::vector<std::vector<std::string>>{{}, {"-autoproof"}, {"-Script"}, {"file.morvo"}, {"-SCRIPT", "x"}}) {
        // Without a mode the application's window is tried; this display cannot be had.
        const Ran ran = run(home, arguments, {{"SDL_VIDEODRIVER", "no-such-display"}, {"DISPLAY", ""}});
        EXPECT_EQ(ran.out.rfind("Could not start the display: ", 0), 0u) << ran.out;
        EXPECT_EQ(std::count(ran.out.begin(), ran.out.end(), '\n'), 1) << ran.out;
        EXPECT_EQ(ran.out.find("-Script <file>"), std::string::npos);
        EXPECT_EQ(ran.status, 1);
    }
}

TEST(EntryProcess, aModeWhoseDriverIsNotBuiltFailsNamingIt) {
    test::ScratchFolder home;
    const std::pair<const char*, const char*> modes[] = {
        {"-CAMProof", "CAMPROOF"},       {"-AssemblyProof", "ASSEMBLYPROOF"}, {"-Doughnut", "DOUGHNUT"},
        {"-SketchScene", "SKETCHSCENE"}, {"-Snapshot", "SNAPSHOT"},           {"-UIProof", "UIPROOF"},
        {"-MoveProfile", "MOVEPROFILE"},
    };
    for (const auto& [word, name] : modes) {
        const Ran ran = run(home, {word});
        EXPECT_EQ(ran.out, notAvailableAfter(std::string(name) + " FAILED:") + "\n");
        EXPECT_EQ(ran.status, 1) << word;
    }
}

TEST(EntryProcess, scriptsRunTheFirstPathOnlyAndAnUnreadableOneFails) {
    test::ScratchFolder home;
    const Ran missing = run(home, {"-Script", "/nonexistent/s.txt"});
    EXPECT_EQ(missing.out,
              "SCRIPT FAILED: cannot read /nonexistent/s.txt — a sandboxed app reads its own container; pipe the file "
              "in with -Script - instead\n");
    EXPECT_EQ(missing.status, 1);

    std::ofstream(home / "a.txt") << "help\n";
    std::ofstream(home / "b.txt") << "nonsense-command\n";
    const Ran first = run(home, {"-Script", (home / "a.txt").string(), "-Script", (home / "b.txt").string()});
    EXPECT_EQ(first.status, 0) << first.out;
    EXPECT_TRUE(first.out.ends_with("SCRIPT OK\n")) << first.out;
    EXPECT_EQ(first.out.find("nonsense-command"), std::string::npos);
}

TEST(EntryProcess, aScriptReadsTheRecentDocumentsFromTheUsersSettings) {
    test::ScratchFolder home;
    std::ofstream(home / "recents.txt") << "recents\n";
    const Ran ran = run(home, {"-Script", (home / "recents.txt").string()});
    EXPECT_EQ(ran.status, 0) << ran.out;
    EXPECT_NE(ran.out.find("0 stored · 0 resolve"), std::string::npos) << ran.out;
    EXPECT_EQ(ran.out.find("not available"), std::string::npos) << ran.out;
    std::ifstream settings(home / "config" / "Morvo" / "settings.json");
    const std::string stored{std::istreambuf_iterator<char>(settings), std::istreambuf_iterator<char>()};
    EXPECT_NE(stored.find("\"RecentDocumentBookmarks\": \"W10=\""), std::string::npos) << stored;
}

TEST(EntryProcess, aScriptSetsUpTheStockAndListsTheSlicersOfThisComputer) {
    test::ScratchFolder home;
    std::ofstream(home / "make.txt") << "part\nsketch xy\nrect 0 0 100 60\nextrude 20\nsetup\nslicer\n";
    const Ran ran = run(home, {"-Script", (home / "make.txt").string()});
    EXPECT_EQ(ran.status, 0) << ran.out;
    EXPECT_NE(ran.out.find("\nstock 104.0 × 64.0 × 24.0 mm, zero Top, front-left corner\n"), std::string::npos)
        << ran.out;
    EXPECT_EQ(ran.out.find("not available"), std::string::npos) << ran.out;
}

// The libraries the dynamic loader opened for the run, as it logged them
// (every file its LD_DEBUG log in `home` names).
std::string loadedLibraries(const test::ScratchFolder& home, const std::vector<std::string>& arguments) {
    const Ran ran = run(home, arguments, {{"LD_DEBUG", "files"}, {"LD_DEBUG_OUTPUT", (home / "loader").string()}});
    EXPECT_EQ(ran.status, 0) << ran.out;
    std::string log;
    for (const auto& entry : std::filesystem::directory_iterator(home.path)) {
        if (!entry.path().filename().string().starts_with("loader.")) continue;
        std::ifstream in(entry.path());
        log.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return log;
}

TEST(EntryProcess, aScriptThatDrawsNothingNeverLoadsTheGraphicsStackTheWindowOrTheTranslators) {
    test::ScratchFolder home;
    std::ofstream(home / "empty.morvo-script") << "";
    std::ofstream(home / "box.morvo-script") << "part\nsketch xy\nrect 0 0 40 30\nextrude 10\nmeasure\n";
    for (const char* script : {"empty.morvo-script", "box.morvo-script"}) {
        const std::string log = loadedLibraries(home, {"-Script", (home / script).string()});
        EXPECT_NE(log.find("libc.so"), std::string::npos) << script << ": the loader's log is empty";
        EXPECT_EQ(log.find("libEGL"), std::string::npos) << script;
        EXPECT_EQ(log.find("libGLESv2"), std::string::npos) << script;
        EXPECT_EQ(log.find("libSDL2"), std::string::npos) << script;
        EXPECT_EQ(log.find("libTKSTEP"), std::string::npos) << script;
        std::filesystem::remove_all(home / "tmp");
        for (const auto& entry : std::filesystem::directory_iterator(home.path))
            if (entry.path().filename().string().starts_with("loader.")) std::filesystem::remove(entry.path());
    }
}

TEST(EntryProcess, theTranslatorsAreLoadedForTheFirstStepFile) {
    test::ScratchFolder home;
    const auto step = home / "box.step";
    std::ofstream(home / "export.morvo-script")
        << "part\nsketch xy\nrect 0 0 40 30\nextrude 10\nexport step " << step.string() << "\n";
    const std::string log = loadedLibraries(home, {"-Script", (home / "export.morvo-script").string()});
    EXPECT_NE(log.find("morvo-step.so"), std::string::npos);
    EXPECT_NE(log.find("libTKSTEP"), std::string::npos);
    EXPECT_GT(std::filesystem::file_size(step), 1000u);
}

// The width and height a PNG file's header gives; (0, 0) when it is no PNG.
std::pair<unsigned, unsigned> pngSize(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    unsigned char header[24] = {};
    if (!in.read(reinterpret_cast<char*>(header), sizeof header)) return {0, 0};
    if (header[0] != 0x89 || header[1] != 'P' || header[2] != 'N' || header[3] != 'G') return {0, 0};
    auto word = [&](int at) {
        return unsigned(header[at]) << 24 | unsigned(header[at + 1]) << 16 | unsigned(header[at + 2]) << 8 |
               header[at + 3];
    };
    return {word(16), word(20)};
}

TEST(EntryProcess, aScriptRendersTheSampleAndSavesItsThumbnail) {
    test::ScratchFolder home;
    const auto package = home / "bracket.morvodoc";
    std::ofstream(home / "render.morvo-script") << "sample bracket\nrender box iso\nsave " << package.string() << "\n";
    const Ran ran = run(home, {"-Script", (home / "render.morvo-script").string()});
    EXPECT_EQ(ran.status, 0) << ran.out;
    EXPECT_NE(ran.out.find("rendered " + (home / "tmp" / "box.png").string() + "\n"), std::string::npos) << ran.out;
    EXPECT_EQ(ran.out.find("not available in this build yet"), std::string::npos) << ran.out;
    EXPECT_TRUE(ran.out.ends_with("SCRIPT OK\n")) << ran.out;
    EXPECT_EQ(pngSize(home / "tmp" / "box.png"), (std::pair<unsigned, unsigned>{1400, 1000}));
    EXPECT_EQ(pngSize(package / "thumbnail.png"), (std::pair<unsigned, unsigned>{336, 240}));
}

TEST(EntryProcess, dumpRendersExportsThePicturesOfThePrivateTemporaryFolder) {
    test::ScratchFolder home;
    const Ran empty = run(home, {"-DumpRenders"});
    EXPECT_EQ(empty.out, "RENDER-EXPORT EMPTY: no .png in " + (home / "tmp").string() + "/ — run -UIProof first\n");
    EXPECT_EQ(empty.status, 0);

    std::ofstream(home / "tmp" / "ui-home-walk.png") << "walk";
    std::ofstream(home / "tmp" / "ui-home-night.png") << "night!";
    std::ofstream(home / "tmp" / "x.PNG") << "upper";
    const Ran dumped = run(home, {"-DumpRenders", "home"});
    EXPECT_EQ(dumped.out, "RENDER ui-home-night.png bmlnaHQh\nRENDER ui-home-walk.png d2Fsaw==\nRENDER-EXPORT OK: 2\n");
    EXPECT_EQ(dumped.status, 0);
}

TEST(EntryProcess, autoProofPrintsOneLineAndTheSketchProofRunsAloneWithItsVerdict) {
    test::ScratchFolder home;
    const Ran auto_ = run(home, {"-AutoProof"});
    EXPECT_TRUE(std::regex_match(
        auto_.out, std::regex("AUTOPROOF OK: [0-9]+ faces · [0-9]+ triangles · STEP [0-9]+\\.[0-9] KB · [0-9]+ ms\n")))
        << auto_.out;
    EXPECT_EQ(auto_.status, 0);

    const Ran sketch = run(home, {"-SketchProof", "-CAMProof"});
    EXPECT_TRUE(sketch.out.substr(0, sketch.out.find('\n')).ends_with("the sample plate sketch solves")) << sketch.out;
    EXPECT_EQ(sketch.out.find("CAMPROOF"), std::string::npos);
    EXPECT_NE(sketch.out.find("FAIL  the suite ran at least 6600 checks (got "), std::string::npos) << sketch.out;
    EXPECT_EQ(sketch.status, 1);
}
