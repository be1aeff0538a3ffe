#include "proofs/BetaNoticeProof.h"

#include <memory>
#include <optional>
#include <string>

#include "platform/defaults/UserDefaults.h"
#include "proofs/Headless.h"
#include "ui/app/BetaNotice.h"

namespace morvo {

namespace {

// Puts the stored value back as it was when the proof began.
class KeptBetaKey {
public:
    explicit KeptBetaKey(UserDefaults& defaults) : defaults_(defaults), kept_(defaults.value(kBetaAcknowledgedKey)) {}
    ~KeptBetaKey() {
        try {
            if (kept_)
                defaults_.setValue(kBetaAcknowledgedKey, *kept_);
            else
                defaults_.remove(kBetaAcknowledgedKey);
        } catch (const std::exception&) {
            // A settings file that cannot be written keeps what it holds.
        }
    }
    KeptBetaKey(const KeptBetaKey&) = delete;
    KeptBetaKey& operator=(const KeptBetaKey&) = delete;

private:
    UserDefaults& defaults_;
    std::optional<Json> kept_;
};

bool belowGeneration(const UserDefaults& defaults) { return betaNoticeDue(defaults); }

// The proofs keep the notice's value in a store of their own: a proof run
// never writes the user's settings file, even for a moment.
UserDefaults& proofDefaults() {
    static const std::shared_ptr<UserDefaults> store = makeMemoryUserDefaults();
    return *store;
}

}  // namespace

void betaNoticeProof(UserDefaults& defaults) {
    KeptBetaKey keep(defaults);
    defaults.remove(kBetaAcknowledgedKey);
    check(belowGeneration(defaults), "beta: a first launch is warned");
    defaults.set(kBetaAcknowledgedKey, std::int64_t{1});
    check(!belowGeneration(defaults),
          "beta: and not warned again — a dialog on every launch is one that gets clicked through without being read");
    defaults.set(kBetaAcknowledgedKey, std::int64_t{0});
    check(belowGeneration(defaults),
          "beta: changing the terms asks again, even of someone who already agreed to the old ones");
    defaults.set(kBetaAcknowledgedKey, std::string("nonsense"));
    check(belowGeneration(defaults),
          "beta: an unreadable preference warns rather than staying quiet — the safe direction to fail");
    // A real check of the constant, not a line printed whatever happens.
    check(kBetaNoticeGeneration > 0,
          "beta: the generation starts at one, so a stored zero (which is what 'never asked' looks like) is always "
          "below it");
}

void betaNoticeProof(Document*, const DocumentServices&) { betaNoticeProof(proofDefaults()); }

}  // namespace morvo
