#pragma once
// The pre-release notice's rule: the generation of its wording that the user
// last acknowledged, stored as an integer. A later build raises the
// generation to ask everyone again. What a missing key or a value that is not
// an integer reads as (0) is always below it, so the notice shows rather than
// staying quiet.

#include <cstdint>

namespace morvo {

class UserDefaults;

inline constexpr const char* kBetaAcknowledgedKey = "morvoBetaAcknowledged";
// The only wording this build knows. It starts at 1, above the 0 of "never asked".
inline constexpr std::int64_t kBetaNoticeGeneration = 1;

// The stored generation; 0 when it is missing or not an integer.
std::int64_t acknowledgedBetaGeneration(const UserDefaults& defaults);
// Whether a starting window shows the notice.
bool betaNoticeDue(const UserDefaults& defaults);
// "I understand": stores this build's generation.
void acknowledgeBetaNotice(UserDefaults& defaults);

}  // namespace morvo
