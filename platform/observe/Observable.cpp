#include "platform/observe/Observable.h"

#include <algorithm>

namespace morvo {

Subscription ChangeSignal::observe(std::function<void()> observer) {
    uint64_t id = observers_->nextId++;
    observers_->entries.push_back({id, std::make_shared<std::function<void()>>(std::move(observer))});
    std::weak_ptr<Observers> weak = observers_;
    return Subscription([weak, id] {
        if (auto observers = weak.lock()) {
            std::erase_if(observers->entries, [id](const Entry& entry) { return entry.id == id; });
        }
    });
}

void ChangeSignal::notify() const {
    // A copy, so observers may change the list; one that was ended meanwhile
    // is skipped.
    auto observers = observers_;
    std::vector<Entry> snapshot = observers->entries;
    for (const auto& entry : snapshot) {
        bool stillThere = std::any_of(observers->entries.begin(), observers->entries.end(),
                                      [&](const Entry& e) { return e.id == entry.id; });
        if (stillThere) (*entry.call)();
    }
}

}  // namespace morvo
