#include "ui/fields/LiveValueField.h"

#include "model/document/Document.h"
#include "platform/dispatch/Dispatch.h"
#include "platform/ui/controls/Controls.h"
#include "platform/ui/core/Window.h"
#include "platform/ui/draw/Draw.h"
#include "ui/fields/ViewportFocus.h"
#include "ui/look/MorvoInk.h"
#include "ui/units/LengthUnit.h"

namespace morvo {

using namespace ui;
using Role = MorvoInk::Role;

std::string liveValueShownText(const SketchLiveInput::Field& field) {
    return field.text ? *field.text : LengthUnit::format(LengthUnit::millimetres, field.value);
}

namespace {

// Cairo has no cheap backdrop blur: the thin material behind the capsule is
// the palette's translucent glass ink.
Color thinMaterial(MorvoTheme::Appearance a) { return MorvoTheme::palette(a).glass; }

View divider(Color c) { return ColorFill(c).frame(1, 11); }

}  // namespace

View LiveValueField::view() const {
    LiveValueField f = *this;
    return Component([f](BuildContext& bc) -> View {
        Document& doc = *f.document;
        bc.observeProperty(doc.selection.valueInputRequestSerial);
        std::weak_ptr<Window*> window = bc.window() ? bc.window()->handle() : std::weak_ptr<Window*>();

        auto texts = bc.state("texts", std::vector<std::string>());
        auto editingIndex = bc.state("editingIndex", std::optional<size_t>());
        auto seedSelection = bc.state("seedSelection", std::optional<TextSelection>());
        auto focusedField = bc.state("focusedField", std::optional<size_t>());
        auto shown = bc.state("shown", false);
        auto lastSerial = bc.state("lastSerial", doc.selection.valueInputRequestSerial.get());
        auto lastFields = bc.state("lastFields", f.fields);

        auto seed = [&] {
            std::vector<std::string> t;
            for (const auto& field : f.fields) t.push_back(liveValueShownText(field));
            texts.set(t);
        };
        auto beginEditing = [&] {
            seed();
            seedSelection.set(std::nullopt);
            if (doc.selection.valueInputSeed.get() && !texts.get().empty()) {
                std::string typed = *doc.selection.valueInputSeed.get();
                auto t = texts.get();
                t[0] = typed;
                texts.set(t);
                doc.selection.valueInputSeed.set(std::nullopt);
                // Typing goes on after the typed character instead of replacing it.
                seedSelection.set(TextSelection::insertionPoint(typed.size()));
            }
            editingIndex.set(0);
            focusedField.set(0);
            doc.setValueInputRequested(false);
        };

        if (!shown.get()) {
            shown.set(true);
            seed();
            if (doc.valueInputRequested()) beginEditing();
        } else {
            if (doc.selection.valueInputRequestSerial.get() != lastSerial.get()) {
                lastSerial.set(doc.selection.valueInputRequestSerial.get());
                if (doc.valueInputRequested()) beginEditing();
            }
            if (f.fields != lastFields.get()) {
                lastFields.set(f.fields);
                // During an entry the texts belong to the user.
                if (!editingIndex.get()) seed();
            }
        }

        // Ending: the field lets go of the keyboard at once; the capsule returns
        // to rest on the next turn, and the viewport takes the focus on the turn after.
        auto endEditing = [=] {
            focusedField.set(std::nullopt);
            mainQueue().post([=] {
                if (!window.lock()) return;
                editingIndex.set(std::nullopt);
                focusViewport(window);
            });
        };
        size_t count = f.fields.size();
        auto submit = [=] {
            std::optional<size_t> at = editingIndex.get();
            if (at && *at + 1 < count) {
                editingIndex.set(*at + 1);
                focusedField.set(*at + 1);
                return;
            }
            std::vector<std::string> done = texts.get();
            endEditing();
            if (done.size() == count && f.commit) f.commit(done);
        };

        MorvoTheme::Appearance a = MorvoTheme::appearance(bc.env());
        const MorvoTheme::Palette& p = MorvoTheme::palette(a);
        MorvoTheme::Accent accent = MorvoTheme::accent(bc.env());
        bool entering = editingIndex.get().has_value();
        Color secondary = MorvoInk{Role::secondary}.resolve(a), tertiary = MorvoInk{Role::tertiary}.resolve(a);
        auto mono = [](View v, double size, FontWeight w) { return v.font(size, w, "JetBrains Mono"); };

        std::vector<View> row;
        for (size_t i = 0; i < count; ++i) {
            const auto& field = f.fields[i];
            View value;
            if (entering) {
                Binding<std::string> text{[texts, i] {
                                              auto t = texts.get();
                                              return i < t.size() ? t[i] : std::string();
                                          },
                                          [texts, i](const std::string& v) {
                                              auto t = texts.get();
                                              if (t.size() <= i) t.resize(i + 1);
                                              t[i] = v;
                                              texts.set(t);
                                          }};
                TextFieldOptions o{.focused = {[focusedField, i] { return focusedField.get() == i; },
                                               [focusedField, i](const bool& on) {
                                                   if (on)
                                                       focusedField.set(i);
                                                   else if (focusedField.get() == i)
                                                       focusedField.set(std::nullopt);
                                               }},
                                   .onSubmit = submit,
                                   .onCancel = endEditing,
                                   .alignment = HAlign::trailing,
                                   .expands = true,
                                   .onKey = [texts, i, onStep = f.onStep](const KeyEvent& e) {
                                       if ((e.key != Key::up && e.key != Key::down) || !onStep) return false;
                                       auto t = texts.get();
                                       if (i >= t.size()) return false;
                                       t[i] = onStep(e.key == Key::up, t[i]);
                                       texts.set(t);
                                       return true;
                                   }};
                if (i == 0) o.selection = seedSelection.binding();
                value = mono(TextField(text, o), 11, FontWeight::semibold).frame(46, std::nullopt);
            } else {
                value = mono(Text(liveValueShownText(field)), 11, FontWeight::semibold);
            }
            row.push_back(HStack({Text(field.label).font(9).foreground(secondary),
                                  value.foreground(p.fg1).testId("value" + std::to_string(i)),
                                  Text(field.unit).font(9).foreground(tertiary)},
                                 3));
            if (i + 1 < count) row.push_back(divider(p.lineStrong));
        }
        if (f.trailing) {
            row.push_back(divider(p.lineStrong));
            row.push_back(mono(Text(*f.trailing), 10, FontWeight::medium).foreground(accent.base));
        }
        if (!entering) {
            row.push_back(divider(p.lineStrong));
            row.push_back(Text(kTypeToSetHint).font(8).foreground(MorvoInk{Role::quaternary}.resolve(a)));
        }
        auto shape = shapes::roundedRect(7);
        return HStack(std::move(row), 6)
            .padding(Insets{5, 8, 5, 8})
            .background(Fill(shape, thinMaterial(a)))
            .overlay(
                StrokeBorder(shape, entering ? accent.base : Color{255, 255, 255, 0.15}, 1).allowsHitTesting(false))
            .testId("liveValueField");
    });
}

}  // namespace morvo
