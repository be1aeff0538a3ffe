#include "platform/ui/core/Clipboard.h"

namespace morvo::ui {

namespace {
class MemoryClipboard final : public Clipboard {
public:
    std::string text() const override { return text_; }
    void setText(const std::string& text) override { text_ = text; }

private:
    std::string text_;
};
}  // namespace

std::shared_ptr<Clipboard> makeMemoryClipboard() { return std::make_shared<MemoryClipboard>(); }

}  // namespace morvo::ui
