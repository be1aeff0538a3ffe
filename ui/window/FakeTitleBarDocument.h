#pragma once
// A document stand-in for the title bar's tests and the demo: plain fields,
// counters of the calls, and the change signal.

#include <filesystem>
#include <functional>

#include "ui/window/TitleBarDocument.h"

namespace morvo {

class FakeTitleBarDocument final : public TitleBarDocument {
public:
    std::optional<std::string> file, draft, proposed, note;
    bool unsaved = false, history = false;
    std::optional<double> savedAt;
    int undoDepth = 0, redoDepth = 0, undoCalls = 0, redoCalls = 0;
    ChangeSignal signal;
    std::function<void(const std::string&)> trace;  // hears "undo" and "redo"

    std::optional<std::string> filePath() const override { return file; }
    std::optional<std::string> draftName() const override { return draft; }
    void clearDraftName() override {
        draft.reset();
        signal.notify();
    }
    std::optional<std::string> proposedName() const override { return proposed; }
    std::string displayName() const override {
        if (file) return std::filesystem::path(*file).stem().string();
        if (draft) return *draft;
        if (proposed) return *proposed;
        return "Untitled";
    }
    bool hasUnsavedChanges() const override { return unsaved; }
    std::optional<double> lastSavedAt() const override { return savedAt; }
    bool canUndo() const override { return undoDepth > 0; }
    bool canRedo() const override { return redoDepth > 0; }
    void undo() override {
        if (trace) trace("undo");
        ++undoCalls;
        --undoDepth;
        ++redoDepth;
        signal.notify();
    }
    void redo() override {
        if (trace) trace("redo");
        ++redoCalls;
        --redoDepth;
        ++undoDepth;
        signal.notify();
    }
    bool showsHistory() const override { return history; }
    void setShowsHistory(bool on) override {
        history = on;
        signal.notify();
    }
    void setNoteMessage(std::optional<std::string> m) override {
        note = std::move(m);
        signal.notify();
    }
    ChangeSignal& changed() override { return signal; }
};

}  // namespace morvo
