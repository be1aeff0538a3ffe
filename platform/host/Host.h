#pragma once
// This computer and this program, as stamped into the files we write.
#include <optional>
#include <string>

namespace morvo {

// The computer's name as its owner set it (PRETTY_HOSTNAME in
// /etc/machine-info), else the host name; nothing when neither is set.
std::optional<std::string> computerName();

// The program's version ("0.1.0"), or "dev" for a build without one.
std::string applicationVersion();

}  // namespace morvo
