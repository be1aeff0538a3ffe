#pragma once
// The user defaults: small settings by key ("morvoCanvas", "printerProfile",
// …) kept as one JSON object.
#include "platform/json/Json.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>

namespace morvo {

class UserDefaults {
public:
    virtual ~UserDefaults() = default;

    virtual std::optional<Json> value(const std::string& key) const = 0;
    // Both throw FileError when the settings cannot be saved, and setValue
    // JsonError for a value holding NaN or infinity; the stored settings are
    // then as they were.
    virtual void setValue(const std::string& key, Json value) = 0;
    virtual void remove(const std::string& key) = 0;

    // Nothing when the key is missing or holds another kind of value, so a
    // hand-edited file never makes the program misread a setting.
    template <class T>
    std::optional<T> get(const std::string& key) const {
        auto stored = value(key);
        if (!stored || !holds<T>(*stored)) return std::nullopt;
        try {
            return stored->get<T>();
        } catch (const Json::exception&) {
            return std::nullopt;
        }
    }

    template <class T>
    T get(const std::string& key, T fallback) const {
        return get<T>(key).value_or(std::move(fallback));
    }

    template <class T>
    void set(const std::string& key, const T& value) {
        setValue(key, Json(value));
    }

private:
    template <class T>
    static bool holds(const Json& stored) {
        if constexpr (std::is_same_v<T, bool>)
            return stored.is_boolean();
        else if constexpr (std::is_integral_v<T>)
            return stored.is_number_integer();
        else if constexpr (std::is_floating_point_v<T>)
            return stored.is_number();
        else if constexpr (std::is_convertible_v<T, std::string>)
            return stored.is_string();
        else
            return true;
    }
};

// Settings kept in `file`, each change written at once, atomically. A file
// that cannot be read as settings is set aside (renamed with ".unreadable"
// and a number when needed), not overwritten, and loadProblem() tells so.
class FileUserDefaults : public UserDefaults {
public:
    explicit FileUserDefaults(std::filesystem::path file);
    ~FileUserDefaults() override;

    std::optional<Json> value(const std::string& key) const override;
    void setValue(const std::string& key, Json value) override;
    void remove(const std::string& key) override;

    const std::filesystem::path& file() const { return file_; }
    const std::string& loadProblem() const { return loadProblem_; }

private:
    struct State;
    void save(const Json& settings);
    std::filesystem::path file_;
    std::string loadProblem_;
    std::unique_ptr<State> state_;
};

// "Morvo/settings.json" in the XDG config folder.
std::filesystem::path userDefaultsFile();

std::shared_ptr<UserDefaults> makeFileUserDefaults(const std::filesystem::path& file = userDefaultsFile());
// The process's own settings, kept in userDefaultsFile(); made on first use.
// Every part of the program shares this one, so no two copies of the file's
// content overwrite each other's changes.
UserDefaults& standardUserDefaults();

// Settings that live only in memory, for tests.
std::shared_ptr<UserDefaults> makeMemoryUserDefaults();

}  // namespace morvo
