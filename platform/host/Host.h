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

// The build number stamped by the build (MORVO_BUILD_NUMBER); none when the
// build was given none.
std::optional<std::string> applicationBuildNumber();

// The operating system as a person reads it: the distribution's PRETTY_NAME
// (/etc/os-release, else /usr/lib/os-release, else "Linux") and the kernel
// release, e.g. "Debian GNU/Linux 12 (bookworm), Linux 6.1.0-18-amd64".
std::string operatingSystemDescription();

}  // namespace morvo
