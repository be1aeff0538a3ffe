// A saving process killed at random moments: after each kill the flat file
// and the package open and hold one of the saved states, and the next save
// leaves no temporary file behind. MORVO_CRASH_RUNS sets the number of kills
// (50 by default), MORVO_CRASH_SEED the seed of the moments.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "model/document/Document.h"
#include "platform/digest/Digest.h"
#include "platform/files/Files.h"
#include "platform/paths/Paths.h"
#include "platform/tests/Scratch.h"

extern char** environ;

using namespace morvo;
namespace fs = std::filesystem;

namespace {

unsigned long fromEnvironment(const char* name, unsigned long fallback) {
    const char* text = std::getenv(name);
    if (!text || !*text) return fallback;
    return std::strtoul(text, nullptr, 10);
}

// The complete lines of the log: a line being written when the kill came
// belongs to a state whose save had not begun.
std::vector<std::string> loggedStates(const fs::path& log) {
    std::ifstream in(log, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> lines;
    for (std::size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    return lines;
}

pid_t startSaver(const fs::path& scratch) {
    const std::string saver = MORVO_CRASH_SAVER;
    const std::string flat = (scratch / "work" / "P.morvo").string();
    const std::string package = (scratch / "work" / "P.morvodoc").string();
    const std::string log = (scratch / "states.log").string();
    const std::string support = (scratch / "saver-support").string();
    std::vector<char*> args = {const_cast<char*>(saver.c_str()),   const_cast<char*>(flat.c_str()),
                               const_cast<char*>(package.c_str()), const_cast<char*>(log.c_str()),
                               const_cast<char*>(support.c_str()), nullptr};
    // The saver's scratch exports stay inside the run's folder.
    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry)
        if (std::string(*entry).rfind("TMPDIR=", 0) != 0) environment.emplace_back(*entry);
    environment.push_back("TMPDIR=" + (scratch / "tmp").string());
    std::vector<char*> envp;
    for (auto& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);
    pid_t child = -1;
    if (::posix_spawn(&child, saver.c_str(), nullptr, nullptr, args.data(), envp.data()) != 0) return -1;
    return child;
}

// Every item under `folder`, links not followed, whose name starts with a
// dot: none of the document's own files does.
std::vector<std::string> hiddenItems(const fs::path& folder) {
    std::vector<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.path().filename().string().starts_with(".")) found.push_back(entry.path().string());
    return found;
}

// Dates every item under `folder` an hour back, as if the next save came
// long after the crash.
void ageEverything(const fs::path& folder) {
    const timespec past{std::chrono::system_clock::to_time_t(std::chrono::system_clock::now()) - 3600, 0};
    const timespec times[2] = {past, past};
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        ::utimensat(AT_FDCWD, entry.path().c_str(), times, AT_SYMLINK_NOFOLLOW);
}

}  // namespace

TEST(CrashWhileSaving, EveryKillLeavesASavedStateAndTheNextSaveNoLeftover) {
    const unsigned long runs = fromEnvironment("MORVO_CRASH_RUNS", 50);
    std::mt19937 random(static_cast<std::mt19937::result_type>(fromEnvironment("MORVO_CRASH_SEED", 20240611)));
    // Up to a few save rounds of the saver pass before the kill.
    std::uniform_int_distribution<int> delayMicroseconds(0, 40'000);

    unsigned long killsLeavingTemporaries = 0;
    for (unsigned long run = 0; run < runs; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        test::ScratchFolder scratch;
        fs::create_directories(scratch / "work");
        fs::create_directories(scratch / "tmp");
        setApplicationSupportOverride(scratch / "support");

        const pid_t child = startSaver(scratch.path);
        ASSERT_GT(child, 0) << "the saver cannot be started";
        // Killed only once both files hold a first state: the second state is
        // logged after the first one's saves.
        int status = 0;
        bool exited = false;
        while (loggedStates(scratch / "states.log").size() < 2) {
            if (::waitpid(child, &status, WNOHANG) == child) {
                exited = true;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_FALSE(exited) << "the saver stopped by itself, status " << status;
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicroseconds(random)));
        ::kill(child, SIGKILL);
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saver stopped by itself, status " << status;

        if (!hiddenItems(scratch / "work").empty()) ++killsLeavingTemporaries;

        // The files hold the state being saved or the one before it.
        const auto states = loggedStates(scratch / "states.log");
        ASSERT_GE(states.size(), 2u);
        const std::vector<std::string> possible(states.end() - 2, states.end());
        for (const auto& name : {"P.morvo", "P.morvodoc"}) {
            SCOPED_TRACE(name);
            const fs::path file = scratch / "work" / name;
            auto doc = Document::make(nullptr);
            doc->rebuildState.rebuildsSynchronously.set(true);
            ASSERT_EQ(doc->open(file), std::string("Opened ") + name);
            const std::string digest = sha256Hex(doc->makeDocumentFile().encoded());
            EXPECT_TRUE(digest == possible[0] || digest == possible[1])
                << "a state that was never saved, of " << states.size();

            ageEverything(scratch / "work");
            ASSERT_EQ(doc->save(file), std::string("Saved ") + name);
        }
        const auto left = hiddenItems(scratch / "work");
        EXPECT_TRUE(left.empty()) << "left over: " << left.front();
        setApplicationSupportOverride({});
    }
    std::cout << killsLeavingTemporaries << " of " << runs << " kills left temporary files behind\n";
}
