#pragma once
// Runs a shell command line for a test's outside check (an independent reader
// of a written file) and gives what it printed, standard error included.
#include <array>
#include <cstdio>
#include <string>

namespace morvo::test {

// `status` gets the wait status; a command that cannot start prints nothing.
inline std::string runCommand(const std::string& command, int* status) {
    std::string output;
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return output;
    std::array<char, 4096> buffer{};
    std::size_t got;
    while ((got = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) output.append(buffer.data(), got);
    *status = ::pclose(pipe);
    return output;
}

}  // namespace morvo::test
