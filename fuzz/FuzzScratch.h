#pragma once
// What every fuzz target shares: a scratch folder of its own that stands in
// for the user's home and XDG folders, so nothing a target runs can read or
// change the user's settings, libraries or caches; and the stop for a broken
// promise, which libFuzzer reports as a crash with the input that caused it.
#include <filesystem>
#include <string_view>

namespace morvo::fuzz {

// Makes the scratch folder (removed again when the process ends normally) and
// points HOME and XDG_CONFIG_HOME, XDG_DATA_HOME, XDG_CACHE_HOME into it.
// Call once, from LLVMFuzzerInitialize, before any program code runs.
const std::filesystem::path& scratch(std::string_view target);

// Writes `bytes` as the whole file, without the syncing of the program's own
// atomic writes, which would slow every input down to the disk's pace.
void put(const std::filesystem::path& file, std::string_view bytes);

// Prints what went wrong and aborts.
[[noreturn]] void fault(std::string_view what);

}  // namespace morvo::fuzz
