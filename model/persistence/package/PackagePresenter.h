#pragma once
// Follows one saved package while its document is open: writes by this
// process (through coordinated writes) and by anyone else (through a watch on
// the folder) are handed to the main queue as onChange; a new conflict copy
// as onVersion. The document tells its own saves apart by the writer id.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/files/Coordination.h"

namespace morvo {

class FolderWatch;
class UserDefaults;

class PackagePresenter : public FilePresenter, public std::enable_shared_from_this<PackagePresenter> {
public:
    // Registers the presenter for coordinated writes and starts watching
    // the folder.
    static std::shared_ptr<PackagePresenter> make(std::filesystem::path url);
    ~PackagePresenter() override;
    PackagePresenter(const PackagePresenter&) = delete;
    PackagePresenter& operator=(const PackagePresenter&) = delete;

    // Stops hearing of changes; also done when the presenter goes away.
    void unregister();

    std::filesystem::path presentedItemURL() const override { return url_; }
    // Each posts one call of the closure to the main queue, which reads the
    // closure as it is then.
    void presentedItemDidChange() override;
    void presentedSubitemDidChange(const std::filesystem::path& item) override;
    void presentedItemDidGainVersion() override;

    // Main thread only. The document's closures hold it weakly.
    std::function<void()> onChange;
    std::function<void()> onVersion;

    // This installation's writer id, under "morvoWriterId" in the user
    // defaults: made once as an upper-case UUID and kept.
    static std::string writerId();
    static std::string writerId(UserDefaults& defaults);

private:
    explicit PackagePresenter(std::filesystem::path url);
    void post(bool version);

    std::filesystem::path url_;
    std::unique_ptr<FolderWatch> watch_;
    bool registered_ = false;
};

}  // namespace morvo
