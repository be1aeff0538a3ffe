#include "platform/secrets/KeyringSecretStore.h"

#include <libsecret/secret.h>

namespace morvo {

namespace {

// One schema per service, with the account as its only attribute.
SecretSchema schemaFor(const std::string& service) {
    SecretSchema schema{};
    schema.name = service.c_str();
    schema.flags = SECRET_SCHEMA_NONE;
    schema.attributes[0] = {"account", SECRET_SCHEMA_ATTRIBUTE_STRING};
    schema.attributes[1] = {nullptr, static_cast<SecretSchemaAttributeType>(0)};
    return schema;
}

class KeyringSecretStore : public SecretStore {
public:
    std::optional<std::string> lookup(const std::string& service, const std::string& account) override {
        const SecretSchema schema = schemaFor(service);
        GError* error = nullptr;
        gchar* found = secret_password_lookup_sync(&schema, nullptr, &error, "account", account.c_str(), nullptr);
        if (error) g_error_free(error);
        if (!found) return std::nullopt;
        std::string secret(found);
        secret_password_free(found);
        return secret;
    }

    void clear(const std::string& service, const std::string& account) override {
        const SecretSchema schema = schemaFor(service);
        GError* error = nullptr;
        // Clears every matching item, not just the first.
        secret_password_clear_sync(&schema, nullptr, &error, "account", account.c_str(), nullptr);
        if (error) g_error_free(error);
    }

    void store(const std::string& service, const std::string& account, const std::string& secret) override {
        const SecretSchema schema = schemaFor(service);
        GError* error = nullptr;
        secret_password_store_sync(&schema, SECRET_COLLECTION_DEFAULT, account.c_str(), secret.c_str(), nullptr, &error,
                                   "account", account.c_str(), nullptr);
        if (error) g_error_free(error);
    }
};

}  // namespace

std::unique_ptr<SecretStore> makeKeyringSecretStore() { return std::make_unique<KeyringSecretStore>(); }

bool keyringAnswers() {
    GError* error = nullptr;
    SecretService* service = secret_service_get_sync(SECRET_SERVICE_NONE, nullptr, &error);
    if (error) g_error_free(error);
    if (!service) return false;
    g_object_unref(service);
    return true;
}

}  // namespace morvo
