#include <gtest/gtest.h>

#include <filesystem>

#include "model/document/Document.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/files/Files.h"
#include "ui/ribbon/Ribbon.h"
#include "ui/ribbon/RibbonGroups.h"

using namespace morvo;
namespace fs = std::filesystem;

namespace {

struct Units {
    std::shared_ptr<Document> doc = Document::make(nullptr);
    std::shared_ptr<UserDefaults> defaults = makeMemoryUserDefaults();
    std::vector<std::string> toasts;
    Ribbon ribbon{doc, [this](const std::string& t) { toasts.push_back(t); }, MorvoTheme::Appearance::light, nullptr,
                  defaults.get()};
    fs::path folder;

    Units() {
        folder = fs::temp_directory_path() / ("units-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    ~Units() { fs::remove_all(folder); }
    void manifest(const std::string& text) {
        writeFileAtomically(folder / "Project.morvoproject", text);
        doc->files.projectFolder.set(folder);
    }
};

std::vector<std::string> titles(const ui::Menu& menu) {
    std::vector<std::string> out;
    for (const auto& item : menu)
        out.push_back(item.kind == ui::MenuItem::Kind::separator ? "—" : item.title + (item.checked ? " ✓" : ""));
    return out;
}

const ui::MenuItem& entry(const ui::Menu& menu, const std::string& title) {
    for (const auto& item : menu)
        if (item.title == title) return item;
    static ui::MenuItem none;
    ADD_FAILURE() << "no entry " << title;
    return none;
}

const char* kCaption = "Saved with the part. The model is always millimetres inside — this is how it is read and typed.";

}  // namespace

TEST(RibbonUnitsGroup, ThePartPickerChangesTheUnitAsOneStepAndAlwaysToasts) {
    Units u;
    using V = std::vector<std::string>;
    const ui::Menu menu = unitsMenu(u.ribbon);
    EXPECT_EQ(titles(menu), (V{"This part reads in", "Millimetres · mm ✓", "Centimetres · cm", "Metres · m",
                               "Inches · in", "Feet & Inches · ft in", "—", kCaption}));

    const size_t steps = u.doc->history.undoStack->size();
    ui::runMenuAction(entry(menu, "Millimetres · mm"));
    EXPECT_EQ(u.doc->history.undoStack->size(), steps);
    EXPECT_EQ(u.toasts.back(), "Read and typed in millimetres — the model is millimetres inside, and nothing moved");

    ui::runMenuAction(entry(menu, "Feet & Inches · ft in"));
    EXPECT_EQ(u.doc->lengthUnit.get(), "feetInches");
    EXPECT_EQ(u.doc->history.undoStack->size(), steps + 1);
    EXPECT_EQ(u.toasts.back(), "Read and typed in feet & inches — the model is millimetres inside, and nothing moved");
    EXPECT_EQ(titles(unitsMenu(u.ribbon))[5], "Feet & Inches · ft in ✓");
}

TEST(RibbonUnitsGroup, TheProjectPickerIsReadFreshAndHiddenWithoutAManifest) {
    Units u;
    // A folder without a manifest, or with a broken one: the part picker only.
    u.doc->files.projectFolder.set(u.folder);
    EXPECT_EQ(titles(unitsMenu(u.ribbon)).size(), 8u);
    u.manifest("{ not json");
    EXPECT_EQ(titles(unitsMenu(u.ribbon)).size(), 8u);
    u.manifest("[1, 2]");
    EXPECT_EQ(titles(unitsMenu(u.ribbon)).size(), 8u);

    // An unknown unit reads as millimetres; a change on disk shows next time.
    u.manifest(R"({"name": "Shed", "lengthUnit": "furlongs"})");
    std::vector<std::string> t = titles(unitsMenu(u.ribbon));
    ASSERT_EQ(t.size(), 14u);
    EXPECT_EQ(t[6], "Shed starts new parts in");
    EXPECT_EQ(t[7], "Millimetres ✓");
    u.manifest(R"({"name": "Shed", "lengthUnit": "inches"})");
    EXPECT_EQ(titles(unitsMenu(u.ribbon))[10], "Inches ✓");
}

TEST(RibbonUnitsGroup, ChoosingAProjectUnitGoesThroughTheWriter) {
    Units u;
    u.manifest(R"({"name": "Shed", "lengthUnit": "inches"})");
    const std::string before = readFile(u.folder / "Project.morvoproject");
    ui::Menu menu = unitsMenu(u.ribbon);
    // Until a writer is installed: the sentence, and nothing written.
    ui::runMenuAction(menu[9]);  // "Metres" of the project picker
    EXPECT_EQ(u.toasts.back(), kProjectUnitWriterMissing);
    EXPECT_EQ(readFile(u.folder / "Project.morvoproject"), before);

    std::vector<std::string> written;
    installProjectUnitWriter([&written](const fs::path& folder, LengthUnit unit) -> std::optional<std::string> {
        if (!fs::exists(folder / "Project.morvoproject"))
            return "There is no project in " + folder.filename().string();
        written.push_back(std::string(LengthUnit::rawValue(unit)));
        return std::nullopt;
    });
    ui::runMenuAction(menu[9]);
    EXPECT_EQ(written, std::vector<std::string>{"metres"});
    EXPECT_EQ(u.toasts.back(), "New parts in Shed start in metres — this one is still millimetres");
    EXPECT_EQ(u.doc->lengthUnit.get(), "millimetres");
    // The folder gone after the menu was built: the writer's own sentence.
    fs::remove(u.folder / "Project.morvoproject");
    ui::runMenuAction(menu[9]);
    EXPECT_EQ(u.toasts.back(), "There is no project in " + u.folder.filename().string());
    installProjectUnitWriter(nullptr);
}
