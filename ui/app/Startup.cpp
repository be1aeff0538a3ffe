#include "ui/app/Startup.h"

#include "platform/gl/GLDevice.h"
#include "ui/viewport/ViewportRenderer.h"
#include "ui/viewport/ViewportShaders.h"

namespace morvo {

namespace {
// A driver log may end in a full stop or a line break; the sentence adds its own.
std::string cannotStart(std::string reason) {
    while (!reason.empty() && (reason.back() == '.' || reason.back() == '\n' || reason.back() == ' '))
        reason.pop_back();
    return kViewportStartOpening + " " + reason + "." + kViewportStartClosing;
}
}  // namespace

Startup Startup::probe() {
    return probe([](std::string* error) { return makeViewportDevice(error); });
}

Startup Startup::probe(const DeviceMaker& makeDevice) {
    std::string why;
    std::shared_ptr<GLDevice> device = makeDevice ? makeDevice(&why) : nullptr;
    if (!device) return {kNoGraphicsDevice, nullptr};
    try {
        return {std::nullopt, std::make_shared<ViewportRenderer>(std::move(device))};
    } catch (const ViewportSetupError& error) {
        return {cannotStart(error.what()), nullptr};
    } catch (const GLError& error) {
        return {cannotStart(error.what()), nullptr};
    } catch (const std::exception& error) {
        return {cannotStart(error.what()), nullptr};
    }
}

}  // namespace morvo
