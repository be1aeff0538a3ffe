#include "model/persistence/package/PackagePresenter.h"

#include "model/persistence/DocumentFile.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/dispatch/Dispatch.h"
#include "platform/files/FolderWatch.h"

namespace fs = std::filesystem;

namespace morvo {

namespace {
constexpr const char* kWriterIdKey = "morvoWriterId";
}

PackagePresenter::PackagePresenter(fs::path url) : url_(std::move(url)) {}

std::shared_ptr<PackagePresenter> PackagePresenter::make(fs::path url) {
    std::shared_ptr<PackagePresenter> presenter(new PackagePresenter(std::move(url)));
    // Both sources only hold the presenter weakly, so a change that arrives
    // while it is going away is dropped.
    std::weak_ptr<PackagePresenter> weak = presenter;
    presenter->watch_ = std::make_unique<FolderWatch>(presenter->url_, [weak](const fs::path& item) {
        if (auto self = weak.lock()) self->presentedSubitemDidChange(item);
    });
    addFilePresenter(presenter.get());
    presenter->registered_ = true;
    return presenter;
}

PackagePresenter::~PackagePresenter() { unregister(); }

void PackagePresenter::unregister() {
    if (registered_) removeFilePresenter(this);
    registered_ = false;
    watch_.reset();
}

void PackagePresenter::post(bool version) {
    mainQueue().post([weak = weak_from_this(), version] {
        auto self = weak.lock();
        if (!self) return;
        const auto& closure = version ? self->onVersion : self->onChange;
        if (closure) {
            auto call = closure;  // the closure may replace itself
            call();
        }
    });
}

void PackagePresenter::presentedItemDidChange() { post(false); }
void PackagePresenter::presentedSubitemDidChange(const fs::path&) { post(false); }
void PackagePresenter::presentedItemDidGainVersion() { post(true); }

std::string PackagePresenter::writerId(UserDefaults& defaults) {
    if (auto stored = defaults.get<std::string>(kWriterIdKey); stored && !stored->empty()) return *stored;
    // Settings that cannot be saved still give one id for the whole run.
    static const std::string madeThisRun = newUuidText();
    try {
        defaults.set(kWriterIdKey, madeThisRun);
    } catch (const std::exception&) {}
    return madeThisRun;
}

std::string PackagePresenter::writerId() { return writerId(standardUserDefaults()); }

}  // namespace morvo
