#include "ui/app/BetaNotice.h"

#include "platform/defaults/UserDefaults.h"

namespace morvo {

std::int64_t acknowledgedBetaGeneration(const UserDefaults& defaults) {
    return defaults.get<std::int64_t>(kBetaAcknowledgedKey).value_or(0);
}

bool betaNoticeDue(const UserDefaults& defaults) { return acknowledgedBetaGeneration(defaults) < kBetaNoticeGeneration; }

void acknowledgeBetaNotice(UserDefaults& defaults) { defaults.set(kBetaAcknowledgedKey, kBetaNoticeGeneration); }

}  // namespace morvo
