#pragma once
// The one sentence the program gives for work whose provider it does not
// carry, joined to the name of the missing thing. Every seam left empty and
// every command family without a handler answers with it, so the wording
// lives here alone.
#include <string>
#include <string_view>

namespace morvo {

// The sentence after a lead that brings its own joining words, as a proof
// driver's verdict or a note appended to another answer does.
inline std::string notAvailableAfter(std::string_view lead) {
    std::string sentence(lead);
    sentence += " not available in this build yet";
    return sentence;
}

// The sentence for one missing thing, named in the singular.
inline std::string notAvailableIs(std::string_view name) { return notAvailableAfter(std::string(name) + " is"); }

// The sentence for missing things named in the plural.
inline std::string notAvailableAre(std::string_view names) { return notAvailableAfter(std::string(names) + " are"); }

// The sentence for a script command, led by the command's name and a colon.
inline std::string notAvailableColon(std::string_view command) { return notAvailableAfter(std::string(command) + ":"); }

}  // namespace morvo
