#pragma once
// What the document tree shows, worked out without drawing: which features
// make the model rows and which the Manufacture rows, whether a row is in
// the model, the warning a row carries, the stock and job lines of the
// operations, the designator order of board parts and the counted rows.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/part/Feature.h"

namespace morvo {

class Document;

// A feature with its place in the part's full feature list.
struct BrowserRow {
    int index = 0;
    Feature feature;
};
// Every feature that is not a machining kind, in history order.
std::vector<BrowserRow> modelRows(const std::vector<Feature>& features);
// Every machining feature, in history order.
std::vector<BrowserRow> camRows(const std::vector<Feature>& features);

// Before the rollback marker (when there is one) and not suppressed.
bool rowInModel(int index, const std::optional<std::int64_t>& rollbackIndex, const Feature& feature);

// "1 track", "0 tracks", "2 vias": an "s" unless the count is exactly one.
std::string countedRowText(std::int64_t count, std::string_view noun);

// A reference designator split into its leading letters and the whole
// number after them; the number is 0 when the rest is empty or not a whole
// number, so "R1A" reads as R with 0.
struct DesignatorKey {
    std::string prefix;
    std::int64_t number = 0;
    bool operator==(const DesignatorKey&) const = default;
};
DesignatorKey designatorKey(std::string_view refdes);
// By prefix, then number; the sort is stable. Answers the positions of
// `designators` in their listed order.
std::vector<std::size_t> designatorOrder(const std::vector<std::string>& designators);

// The first message for the feature among what did not build, the machining
// warnings, the toolpath errors and the feature warnings; red when the
// machining warnings or the toolpath errors name it (whichever map gave the
// text), else orange.
struct RowWarning {
    std::string message;
    bool red = false;
    bool operator==(const RowWarning&) const = default;
};
std::optional<RowWarning> rowWarning(const Document& document, int featureId);

// The stock box of a setup as "W × D × H", then " · " and the setup's
// material in lower case when it names one; none without a stock box.
std::optional<std::string> stockLine(const Document& document);
// The operation's time and tool, for a feature with a toolpath; none
// without one.
std::optional<std::string> jobLine(const Document& document, const Feature& feature);

}  // namespace morvo
