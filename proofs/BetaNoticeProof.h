#pragma once
// The self-check of the pre-release notice's rule: a first launch is warned,
// an acknowledgement silences it, a lower stored generation and an unreadable
// value warn again. It puts the stored "morvoBetaAcknowledged" back as it
// found it, whatever its checks report.

namespace morvo {

class Document;
class UserDefaults;
struct DocumentServices;

// Five checks against the proofs' own settings store.
void betaNoticeProof(Document* given, const DocumentServices& services);
// The same against a given store.
void betaNoticeProof(UserDefaults& defaults);

}  // namespace morvo
