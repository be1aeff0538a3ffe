#include "platform/ui/present/Alert.h"

#include <memory>
#include <utility>

#include "platform/ui/controls/Controls.h"
#include "platform/ui/controls/SystemLook.h"
#include "platform/ui/core/Window.h"
#include "platform/ui/draw/Draw.h"
#include "platform/ui/draw/TextStyles.h"
#include "platform/ui/present/Menu.h"
#include "platform/ui/present/Overlay.h"

namespace morvo::ui {

namespace {

AlertResponder& installed() {
    static AlertResponder responder;
    return responder;
}

ModalLoop& loop() {
    static ModalLoop current;
    return current;
}

int& running() {
    static int count = 0;
    return count;
}

constexpr double kAlertTextWidth = 260;

}  // namespace

AlertResponder setAlertResponder(AlertResponder responder) {
    return std::exchange(installed(), std::move(responder));
}

ModalLoop setModalLoop(ModalLoop next) { return std::exchange(loop(), std::move(next)); }

int runningAlertCount() { return running(); }

Alert Alert::normalized() const {
    Alert out = *this;
    if (out.buttons.empty()) out.buttons.push_back({"OK", ButtonRole::defaultAction, std::nullopt});
    return out;
}

AlertAnswer Alert::cancelAnswer() const {
    Alert a = normalized();
    for (size_t i = 0; i < a.buttons.size(); ++i)
        if (a.buttons[i].role == ButtonRole::cancel)
            return {int(i), a.buttons[i].title, a.field ? a.field->text : std::string()};
    return {-1, {}, a.field ? a.field->text : std::string()};
}

AlertAnswer Alert::answerTitled(const std::string& title) const {
    Alert a = normalized();
    for (size_t i = 0; i < a.buttons.size(); ++i)
        if (a.buttons[i].title == title) return {int(i), title, a.field ? a.field->text : std::string()};
    return {-1, {}, a.field ? a.field->text : std::string()};
}

View Alert::view(Binding<std::string> fieldText, std::function<void(int button)> answer) const {
    Alert a = normalized();
    return Component([a, fieldText, answer](BuildContext& bc) -> View {
        const ColorScheme scheme = bc.env().get(colorSchemeKey);
        const SystemInks& inks = systemInks(scheme);
        std::vector<View> rows;
        rows.push_back(WrappedText(a.title, {.font = {"Inter", 13, FontWeight::bold},
                                             .width = kAlertTextWidth,
                                             .color = inks.primary})
                           .testId("alert title"));
        if (!a.message.empty())
            rows.push_back(WrappedText(a.message, {.font = {"Inter", 12}, .width = kAlertTextWidth,
                                                   .color = inks.primary})
                               .testId("alert message"));
        if (!a.informativeText.empty())
            rows.push_back(WrappedText(a.informativeText, {.font = {"Inter", 11}, .width = kAlertTextWidth,
                                                           .color = inks.secondary})
                               .testId("alert informative text"));
        if (a.field)
            rows.push_back(RoundedBorderField(TextField(fieldText, {.placeholder = a.field->placeholder,
                                                                     .expands = true})
                                                  .font(12)
                                                  .foreground(inks.primary)
                                                  .accessibilityLabel(a.field->placeholder),
                                              scheme)
                               .frame(kAlertTextWidth, std::nullopt)
                               .testId("alert field"));
        std::vector<View> buttons;
        for (size_t i = 0; i < a.buttons.size(); ++i) {
            const AlertButton& b = a.buttons[i];
            ButtonStyle style = b.role == ButtonRole::defaultAction ? systemProminentStyle(scheme)
                                : b.role == ButtonRole::destructive ? systemBorderedStyle(scheme, inks.red)
                                                                    : systemBorderedStyle(scheme);
            View button = Button([answer, i] { answer(int(i)); }, Text(b.title))
                              .environment(buttonStyleKey, style)
                              .accessibilityLabel(b.title);
            buttons.push_back(buttonRole(button, b.role, b.key));
        }
        // The buttons keep their whole titles; a wide row widens the alert.
        rows.push_back(HStack(std::move(buttons), 8)
                           .fixedSize()
                           .frame({.maxWidth = infinity, .alignment = Alignment::trailing()})
                           .padding(Insets{6, 0, 0, 0}));
        return VStack(std::move(rows), 8, HAlign::leading).padding(20).fixedSize();
    });
}

AlertAnswer Alert::runModal(Window* window) const {
    const Alert alert = normalized();
    // A copy, so a responder that installs another one while it runs is safe.
    if (AlertResponder responder = installed()) return responder(alert);
    ModalLoop current = loop();
    Window* w = window ? window : current.keyWindow ? current.keyWindow() : nullptr;
    if (!w || !current.turn) return alert.cancelAnswer();
    // An action chosen from a menu runs once the menu has closed.
    while (isMenuOpen(*w))
        if (!current.turn()) return alert.cancelAnswer();

    struct Run {
        std::optional<AlertAnswer> answer;
        std::string text;
    };
    auto run = std::make_shared<Run>();
    if (alert.field) run->text = alert.field->text;
    static int next = 0;
    const std::string layerId = "alert " + std::to_string(++next);
    Binding<std::string> text{[run] { return run->text; }, [run, w](const std::string& v) {
                                  run->text = v;
                                  w->setNeedsUpdate();
                              }};
    auto answer = [run, w, layerId, alert](int button) {
        if (run->answer) return;
        run->answer = AlertAnswer{button, alert.buttons[size_t(button)].title, alert.field ? run->text : ""};
        w->overlays().remove(layerId);
    };
    pushModalPanel(
        *w, layerId, [alert, text, answer] { return alert.view(text, answer); }, "alert", nullptr);
    struct Count {
        Count() { ++running(); }
        ~Count() { --running(); }
    } counting;
    // The window may close while the loop turns.
    std::weak_ptr<Window*> alive = w->handle();
    while (!run->answer) {
        if (!current.turn() || alive.expired()) {
            // The loop ended under the alert: it goes, answered as cancelled.
            if (!alive.expired()) w->overlays().remove(layerId);
            AlertAnswer cancelled = alert.cancelAnswer();
            if (alert.field) cancelled.field = run->text;
            return cancelled;
        }
    }
    return *run->answer;
}

}  // namespace morvo::ui
