#include "platform/secrets/KeyringSecretStore.h"

#include <gtest/gtest.h>

namespace morvo {
namespace {

TEST(KeyringSecretStore, KeepsOneSecretPerAccountByteForByte) {
    if (!keyringAnswers()) GTEST_SKIP() << "no Secret Service answers on the session bus";
    auto store = makeKeyringSecretStore();
    const std::string service = "com.velkor.morvo.printer-host.test";
    store->clear(service, "octopi.local");
    EXPECT_FALSE(store->lookup(service, "octopi.local"));
    store->store(service, "octopi.local", " key with blanks ");
    EXPECT_EQ(store->lookup(service, "octopi.local"), " key with blanks ");
    EXPECT_FALSE(store->lookup(service, "http://octopi.local/"));
    store->clear(service, "octopi.local");
    EXPECT_FALSE(store->lookup(service, "octopi.local"));
}

}  // namespace
}  // namespace morvo
