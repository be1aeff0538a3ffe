#include "proofs/NavigationProofs.h"

#include "platform/defaults/UserDefaults.h"
#include "proofs/Headless.h"
#include "ui/viewport/NavigationPreset.h"

#include <array>
#include <string>

namespace morvo {

namespace {

using Kind = CameraStep::Kind;

constexpr std::array<NavigationPreset, 2> kPresets{NavigationPreset::cad, NavigationPreset::modeller};

// Puts the stored scheme back as it was when the proof began.
class KeptNavigationKey {
public:
    explicit KeptNavigationKey(UserDefaults& defaults) : defaults_(defaults), kept_(defaults.value(kNavigationKey)) {}
    ~KeptNavigationKey() {
        try {
            if (kept_)
                defaults_.setValue(kNavigationKey, *kept_);
            else
                defaults_.remove(kNavigationKey);
        } catch (const std::exception&) {
            // A settings file that cannot be written keeps what it holds.
        }
    }
    KeptNavigationKey(const KeptNavigationKey&) = delete;
    KeptNavigationKey& operator=(const KeptNavigationKey&) = delete;

private:
    UserDefaults& defaults_;
    std::optional<Json> kept_;
};

// The scheme as a gesture finds it once `preset` is stored.
NavigationPreset stored(UserDefaults& defaults, NavigationPreset preset) {
    defaults.set(kNavigationKey, std::string(rawValue(preset)));
    return currentNavigationPreset(defaults);
}

std::string head(NavigationPreset preset) { return "navigation: " + std::string(rawValue(preset)); }
const char* text(bool value) { return value ? "true" : "false"; }

Kind plainScroll(NavigationPreset preset, bool shift) {
    return scrollDecision(true, {shift, false, false}, preset).kind;
}

}  // namespace

void navigationPreferenceProof(UserDefaults& defaults) {
    KeptNavigationKey keep(defaults);
    defaults.remove(kNavigationKey);
    check(currentNavigationPreset(defaults) == NavigationPreset::modeller,
          "navigation: out of the box, two fingers turn the model and three slide it — turning is done most "
          "often, so it gets the easier gesture");
    defaults.set(kNavigationKey, std::string("cad"));
    check(currentNavigationPreset(defaults) == NavigationPreset::cad, "navigation: and the preference is honoured");
    defaults.set(kNavigationKey, std::string("banana"));
    check(currentNavigationPreset(defaults) == NavigationPreset::modeller,
          "navigation: an unreadable preference falls back to the default rather than to nothing");
    defaults.remove(kNavigationKey);
}

void navigationModifiersProof(UserDefaults& defaults) {
    KeptNavigationKey keep(defaults);
    for (NavigationPreset preset : kPresets) {
        for (bool shift : {false, true}) {
            const NavigationPreset read = stored(defaults, preset);
            const CameraStep command = scrollDecision(true, {shift, false, true}, read);
            check(command == CameraStep{Kind::zoom, kCommandZoomRate},
                  head(preset) + " — command" + " zooms, shift " + text(shift));
            const CameraStep option = scrollDecision(true, {shift, true, false}, read);
            check(option.kind == Kind::pan, head(preset) + " — option pans" + " whatever else is held, shift " +
                                                text(shift) + " — the binding that was there before this" +
                                                " change and must not be taken away");
        }
        const CameraStep both = scrollDecision(true, {false, true, true}, stored(defaults, preset));
        check(both == CameraStep{Kind::zoom, kCommandZoomRate},
              head(preset) + " — command beats" + " option rather than the two arguing");
    }
}

void navigationButtonsProof(UserDefaults& defaults) {
    KeptNavigationKey keep(defaults);
    const auto middle = [&](NavigationPreset preset, bool shift) {
        return middleDragDecision({shift, false, false}, stored(defaults, preset)).kind;
    };
    check(middle(NavigationPreset::cad, false) == Kind::pan,
          "navigation: CAD — the middle button pans, as it does in every CAD application on every platform");
    check(middle(NavigationPreset::cad, true) == Kind::orbit, "navigation: CAD — and shift-middle orbits");
    check(middle(NavigationPreset::modeller, false) == Kind::orbit, "navigation: Modeller — the middle button orbits");
    check(middle(NavigationPreset::modeller, true) == Kind::pan, "navigation: Modeller — and shift-middle pans");
    for (NavigationPreset preset : kPresets)
        for (bool shift : {false, true}) {
            // Neither Alt nor Ctrl turns a middle drag into a zoom.
            bool zooms = false;
            for (bool option : {false, true})
                for (bool command : {false, true})
                    zooms = zooms ||
                            middleDragDecision({shift, option, command}, stored(defaults, preset)).kind == Kind::zoom;
            check(!zooms, head(preset) + " — a middle" + " drag never zooms, shift " + text(shift));
        }
}

void navigationPreferenceProof(Document*, const DocumentServices&) {
    navigationPreferenceProof(standardUserDefaults());
}
void navigationModifiersProof(Document*, const DocumentServices&) { navigationModifiersProof(standardUserDefaults()); }
void navigationButtonsProof(Document*, const DocumentServices&) { navigationButtonsProof(standardUserDefaults()); }

std::optional<bool> cadPlainScrollPans() { return plainScroll(NavigationPreset::cad, false) == Kind::pan; }
std::optional<bool> cadShiftOrbits() { return plainScroll(NavigationPreset::cad, true) == Kind::orbit; }
std::optional<bool> modellerPlainScrollOrbits() {
    return plainScroll(NavigationPreset::modeller, false) == Kind::orbit;
}
std::optional<bool> modellerShiftPans() { return plainScroll(NavigationPreset::modeller, true) == Kind::pan; }
std::optional<bool> presetsDisagreeOnAPlainScroll() {
    return plainScroll(NavigationPreset::cad, false) != plainScroll(NavigationPreset::modeller, false);
}

}  // namespace morvo
