#include "platform/defaults/UserDefaults.h"

#include "platform/files/Files.h"
#include "platform/paths/Paths.h"

#include <mutex>

namespace morvo {
namespace fs = std::filesystem;

namespace {

class MemoryUserDefaults : public UserDefaults {
public:
    std::optional<Json> value(const std::string& key) const override {
        std::lock_guard lock(mutex_);
        auto found = settings_.find(key);
        if (found == settings_.end()) return std::nullopt;
        return *found;
    }
    void setValue(const std::string& key, Json value) override {
        writeJson(value);  // refuses what the file store would refuse
        std::lock_guard lock(mutex_);
        settings_[key] = std::move(value);
    }
    void remove(const std::string& key) override {
        std::lock_guard lock(mutex_);
        settings_.erase(key);
    }

private:
    mutable std::mutex mutex_;
    Json settings_ = Json::object();
};

}  // namespace

struct FileUserDefaults::State {
    mutable std::mutex mutex;
    Json settings = Json::object();
};

FileUserDefaults::FileUserDefaults(fs::path file) : file_(std::move(file)), state_(std::make_unique<State>()) {
    std::error_code error;
    if (!fs::exists(file_, error)) return;
    try {
        Json settings = readJson(readFile(file_, settingsReadLimit));
        if (!settings.is_object()) throw JsonError("the file does not hold an object");
        state_->settings = std::move(settings);
    } catch (const std::exception& problem) {
        // Keep the user's file for them to look at rather than overwrite it
        // with the next setting.
        for (int attempt = 0;; ++attempt) {
            fs::path aside = file_;
            aside += attempt == 0 ? ".unreadable" : ".unreadable-" + std::to_string(attempt);
            try {
                moveWithoutReplacing(file_, aside);
                loadProblem_ = "The settings file could not be read (" + std::string(problem.what()) +
                               "); it was kept as “" + aside.filename().string() + "” and the defaults are used.";
                break;
            } catch (const FileError&) {
                if (!fs::exists(aside) || attempt > 100) throw;
            }
        }
    }
}

FileUserDefaults::~FileUserDefaults() = default;

std::optional<Json> FileUserDefaults::value(const std::string& key) const {
    std::lock_guard lock(state_->mutex);
    auto found = state_->settings.find(key);
    if (found == state_->settings.end()) return std::nullopt;
    return *found;
}

void FileUserDefaults::setValue(const std::string& key, Json value) {
    std::lock_guard lock(state_->mutex);
    Json settings = state_->settings;
    settings[key] = std::move(value);
    save(settings);
    state_->settings = std::move(settings);
}

void FileUserDefaults::remove(const std::string& key) {
    std::lock_guard lock(state_->mutex);
    if (!state_->settings.contains(key)) return;
    Json settings = state_->settings;
    settings.erase(key);
    save(settings);
    state_->settings = std::move(settings);
}

void FileUserDefaults::save(const Json& settings) {
    std::string text = writeJson(settings) + "\n";
    std::error_code error;
    fs::create_directories(file_.parent_path(), error);
    writeFileAtomically(file_, text);
}

fs::path userDefaultsFile() { return configFolder() / "Morvo" / "settings.json"; }

std::shared_ptr<UserDefaults> makeFileUserDefaults(const fs::path& file) {
    return std::make_shared<FileUserDefaults>(file);
}

UserDefaults& standardUserDefaults() {
    static std::shared_ptr<UserDefaults> defaults = makeFileUserDefaults();
    return *defaults;
}

std::shared_ptr<UserDefaults> makeMemoryUserDefaults() { return std::make_shared<MemoryUserDefaults>(); }

}  // namespace morvo
