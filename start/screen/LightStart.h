#pragma once
// The light start page: a rail on the left, a scrolling main column and, on
// wide windows, a side column with the what's-new teaser and the learning
// card. It shows the StartScreen record it is given and calls its actions;
// it keeps nothing of its own. The three layout values follow the page's
// width alone, so they are worked out on every layout.

#include <chrono>
#include <string>

#include "platform/ui/core/View.h"
#include "start/screen/StartScreen.h"

namespace morvo {

struct LightStart {
    StartScreen screen;

    struct Layout {
        bool iconRail = false;   // narrower than 1100: symbols only, 72 wide
        bool sideColumn = false; // 1240 and wider
        int cardColumns = 2;     // the workspace cards' grid
        double railWidth() const { return iconRail ? 72 : 248; }
    };
    static Layout layoutFor(double width);

    ui::View view() const;

    // The regions, each for the layout worked out by the page.
    ui::View rail(bool iconRail) const;
    ui::View mainColumn(const Layout& layout) const;
    ui::View sideColumn() const;
    ui::View teaserCard() const;
    ui::View learningCard() const;

    // "2 hours ago · it will ask": the named relative date of the light design.
    static std::string recentDetail(const RecentDocuments::Entry& entry, std::chrono::sys_seconds now);
    // "1.4.2 · Beta", from the running build's version (or the stand-in the
    // environment gives).
    static std::string versionLine(const ui::Environment& env);
    static std::string shownVersion(const ui::Environment& env);
};

}  // namespace morvo
