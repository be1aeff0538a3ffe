#pragma once
// The self-checks of the viewport's two navigation schemes: the stored
// preference as read, the scroll modifiers and the middle button. Each reads
// the decisions the viewport itself runs, with the scheme written into the
// settings and read back as a gesture reads it, and puts the stored
// "morvoNavigation" back as it found it.
#include <optional>

namespace morvo {

class Document;
class UserDefaults;
struct DocumentServices;

// Three checks: a missing key, "cad" and "banana".
void navigationPreferenceProof(Document* given, const DocumentServices& services);
// Ten checks: Ctrl zooms, Alt pans, Ctrl beats Alt, per scheme and Shift.
void navigationModifiersProof(Document* given, const DocumentServices& services);
// Eight checks: the middle button per scheme and Shift, and never a zoom.
void navigationButtonsProof(Document* given, const DocumentServices& services);

// The same against a given settings store.
void navigationPreferenceProof(UserDefaults& defaults);
void navigationModifiersProof(UserDefaults& defaults);
void navigationButtonsProof(UserDefaults& defaults);

// The driver's five fixed facts about a plain and a shifted scroll.
std::optional<bool> cadPlainScrollPans();
std::optional<bool> cadShiftOrbits();
std::optional<bool> modellerPlainScrollOrbits();
std::optional<bool> modellerShiftPans();
std::optional<bool> presetsDisagreeOnAPlainScroll();

}  // namespace morvo
