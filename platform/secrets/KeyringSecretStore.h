#pragma once
// The desktop keyring (the Secret Service, through libsecret) as a
// SecretStore: one item per (service, account), in the default collection,
// labelled with the account alone. Without a Secret Service nothing is found
// and nothing is kept, and no error reaches the caller.
#include <memory>

#include "platform/secrets/SecretStore.h"

namespace morvo {

std::unique_ptr<SecretStore> makeKeyringSecretStore();

// Whether a Secret Service answers on the session bus.
bool keyringAnswers();

}  // namespace morvo
