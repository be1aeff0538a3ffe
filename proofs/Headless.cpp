#include "proofs/Headless.h"

#include "platform/paths/Paths.h"

#include <glib.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace morvo {

std::int64_t checkCount = 0;
std::int64_t minimumChecks = kDefaultMinimumChecks;
std::vector<std::string> failures;

namespace {

void printLine(std::string_view prefix, std::string_view message) {
    std::fwrite(prefix.data(), 1, prefix.size(), stdout);
    std::fwrite(message.data(), 1, message.size(), stdout);
    std::fputc('\n', stdout);
}

}  // namespace

void check(bool ok, std::string_view message) {
    ++checkCount;
    if (ok) {
        printLine("  ok  ", message);
        return;
    }
    failures.emplace_back(message);
    printLine("FAIL  ", message);
}

void checkEqual(std::int64_t got, std::int64_t expected, std::string_view message) {
    std::string composed(message);
    composed += " — got " + std::to_string(got) + ", expected " + std::to_string(expected);
    check(got == expected, composed);
}

void checkEqualText(std::string_view got, std::string_view expected, std::string_view message) {
    std::string composed(message);
    composed += " — got \"";
    composed += got;
    composed += "\", expected \"";
    composed += expected;
    composed += "\"";
    check(canonicallyEqual(got, expected), composed);
}

bool canonicallyEqual(std::string_view a, std::string_view b) {
    if (a == b) return true;
    auto normalised = [](std::string_view text) -> std::unique_ptr<gchar, decltype(&g_free)> {
        return {g_utf8_normalize(text.data(), static_cast<gssize>(text.size()), G_NORMALIZE_NFD), &g_free};
    };
    auto na = normalised(a);
    auto nb = normalised(b);
    // Malformed text has no canonical form: the bytes alone decide, and they differ.
    if (!na || !nb) return false;
    return std::string_view(na.get()) == std::string_view(nb.get());
}

std::string minimumCountMessage(std::int64_t minimum, std::int64_t got) {
    return "the suite ran at least " + std::to_string(minimum) + " checks (got " + std::to_string(got) +
           ") — fewer means a guard cut the run short";
}

int suiteVerdict() {
    const std::int64_t counted = checkCount;
    check(counted >= minimumChecks, minimumCountMessage(minimumChecks, counted));
    std::printf("\n%lld/%lld checks passed\n", static_cast<long long>(checkCount - std::int64_t(failures.size())),
                static_cast<long long>(checkCount));
    for (const auto& failure : failures) printLine("  failed: ", failure);
    return failures.empty() ? 0 : 1;
}

void finishSuite() { endProcess(suiteVerdict()); }

void endProcess(int status) {
    std::fflush(stdout);
    std::_Exit(status);
}

std::filesystem::path headlessTemporaryFolder() {
    try {
        return temporaryFolder();
    } catch (const PathError& error) {
        std::printf("HEADLESS FAILED: %s\n", error.what());
        endProcess(1);
    }
}

std::filesystem::path headlessStoresFolder() {
    const std::filesystem::path parent = headlessTemporaryFolder();
    try {
        return ownedFolderIn(parent, "morvo-headless-stores");
    } catch (const PathError& error) {
        std::printf("HEADLESS FAILED: %s\n", error.what());
        endProcess(1);
    }
}

void redirectStoresForHeadlessRun() { setApplicationSupportOverride(headlessStoresFolder()); }

void resetProofHarnessForTests() {
    checkCount = 0;
    minimumChecks = kDefaultMinimumChecks;
    failures.clear();
}

}  // namespace morvo
