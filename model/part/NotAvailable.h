#pragma once
// The one sentence the program gives for work whose provider it does not
// carry, joined to the name of the missing thing. Every seam left empty and
// every command family without a handler answers with it, so the wording
// lives here alone.
#include <string>
#include <string_view>

namespace morvo {

// "<lead> not available in this build yet"; the lead brings its own joining
// words ("CAMPROOF FAILED:", " — sheets:", " · grip").
inline std::string notAvailableAfter(std::string_view lead) {
    std::string sentence(lead);
    sentence += " not available in this build yet";
    return sentence;
}

// "Machining is not available in this build yet".
inline std::string notAvailableIs(std::string_view name) { return notAvailableAfter(std::string(name) + " is"); }

// "Guides are not available in this build yet".
inline std::string notAvailableAre(std::string_view names) { return notAvailableAfter(std::string(names) + " are"); }

// "recents: not available in this build yet", for a command's name.
inline std::string notAvailableColon(std::string_view command) { return notAvailableAfter(std::string(command) + ":"); }

}  // namespace morvo
