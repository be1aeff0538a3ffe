#pragma once
// The proof recorder every headless run reports through: one verdict line per
// check on standard output, the failed ones remembered, and a summary with an
// exit status a build script can act on. Main thread only; there is no lock.
#include "ui/viewport/HeadlessDocument.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace morvo {

// Process-wide; a driver sets minimumChecks before its first check.
extern std::int64_t checkCount;
extern std::int64_t minimumChecks;
extern std::vector<std::string> failures;

inline constexpr std::int64_t kDefaultMinimumChecks = 165;

// "  ok  " or "FAIL  " followed by the message; counts the check either way.
void check(bool ok, std::string_view message);
// The message gains " — got <got>, expected <expected>" on both outcomes.
void checkEqual(std::int64_t got, std::int64_t expected, std::string_view message);
// The same with both texts in double quotes, unescaped; texts that are
// canonically equivalent Unicode count as equal.
void checkEqualText(std::string_view got, std::string_view expected, std::string_view message);

// "the suite ran at least N checks (got M) — fewer means a guard cut the run short".
std::string minimumCountMessage(std::int64_t minimum, std::int64_t got);

// Records the minimum-count check, prints the empty line, "P/N checks passed"
// and one "  failed: " line per failure, and gives the exit status (1 when any
// check failed, else 0).
int suiteVerdict();
// The verdict, then the end of the process with its status.
[[noreturn]] void finishSuite();

// Flushes standard output and ends the process at once, so no library
// teardown can turn a verdict's status into a crash.
[[noreturn]] void endProcess(int status);

// Canonical equivalence: both texts normalised (NFD) and compared; texts that
// are not valid UTF-8 are compared byte for byte.
bool canonicallyEqual(std::string_view a, std::string_view b);

// "morvo-headless-stores" inside the private temporary folder, made for this
// user alone; headless runs point the application-support folder there
// (neither emptied nor removed). One that is a link, not a folder or another
// user's ends the process like a refused temporary folder.
std::filesystem::path headlessStoresFolder();
// The private temporary folder; when it is refused, "HEADLESS FAILED: " and
// the reason, and the end of the process with status 1.
std::filesystem::path headlessTemporaryFolder();
void redirectStoresForHeadlessRun();

// Tests only: the counters and failures as at process start.
void resetProofHarnessForTests();

}  // namespace morvo
