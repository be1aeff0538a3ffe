#pragma once
// The latest rebuild generation, shared between the document on the main
// thread and replay work on the replay queue. The document's own counter is
// the authority; this is its copy for other threads, read by queued work to
// skip a replay a newer request has already overtaken.
#include <cstdint>
#include <mutex>

namespace morvo {

class GenerationBox {
public:
    GenerationBox() = default;
    GenerationBox(const GenerationBox&) = delete;
    GenerationBox& operator=(const GenerationBox&) = delete;

    // Each holds the lock for the one read or write only, never around work.
    std::int64_t stored() const {
        std::lock_guard guard(lock_);
        return stored_;
    }
    void setStored(std::int64_t generation) {
        std::lock_guard guard(lock_);
        stored_ = generation;
    }

private:
    mutable std::mutex lock_;
    std::int64_t stored_ = 0;
};

}  // namespace morvo
