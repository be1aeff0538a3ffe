#pragma once
// The system clipboard as the views see it: plain text in and out. The
// window host puts the desktop's clipboard into the environment; test
// drivers put one that lives in memory.

#include <memory>
#include <string>

#include "platform/ui/core/Environment.h"

namespace morvo::ui {

class Clipboard {
public:
    virtual ~Clipboard() = default;
    virtual std::string text() const = 0;  // empty when it holds no text
    virtual void setText(const std::string& text) = 0;
};

std::shared_ptr<Clipboard> makeMemoryClipboard();

// None: copying goes nowhere and pasting finds nothing.
inline const EnvironmentKey<std::shared_ptr<Clipboard>> clipboardKey{nullptr};

}  // namespace morvo::ui
