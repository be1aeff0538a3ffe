#include "model/cam/GCode.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <map>
#include <numbers>

#include "platform/text/NumberText.h"

namespace morvo::GCode {

namespace {

using Values = std::map<std::string, std::string>;
constexpr double kInch = 1.0 / 25.4;

std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (;;) {
        const auto at = text.find(separator, from);
        parts.push_back(text.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos) return parts;
        from = at + 1;
    }
}

std::string join(const std::vector<std::string>& parts, char separator) {
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i) out += separator;
        out += parts[i];
    }
    return out;
}

// Outside text put inside a comment: a ")" or a line break would end the
// comment and hand the rest to the machine as words.
std::string commentSafe(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '(' || c == ')') continue;
        out += (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) ? ' ' : c;
    }
    return out;
}

double length(const MKVec3& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

struct Writer {
    const CAMStock& stock;
    const Post& post;
    MKVec3 zero;
    double k = 1;
    double safe = 0;
    std::string zRapid;
    std::string xyRapid;
    std::vector<std::string> lines;

    std::string num(double value) const { return post.number(value); }
    Values point(const MKVec3& p) const {
        return {{"x", num(k * (p.x - zero.x))}, {"y", num(k * (p.y - zero.y))}, {"z", num(k * (p.z - zero.z))}};
    }

    std::string loadBlock(double diameter, double speed) const {
        return "M5\n(load " + cformat("drill ⌀%.2f", diameter) + " — not in the tool library)\nM0\nS" + num(speed) +
               " M3";
    }

    void approach(const MKVec3& p) {
        const double z0 = p.z - zero.z;
        const double z1 = std::max(safe, z0);
        lines.push_back(post.expand(zRapid, {{"z", num(k * z1)}}));
        lines.push_back(post.expand(xyRapid, {{"x", num(k * (p.x - zero.x))}, {"y", num(k * (p.y - zero.y))}}));
        if (std::abs(z1 - z0) > 1e-9) lines.push_back(post.expand(zRapid, {{"z", num(k * z0)}}));
    }

    void cycles(const Toolpath& path, double speed) {
        std::optional<double> current = path.toolDiameter;
        for (const DrillCut& cut : path.drillCuts) {
            const double size = length(cut.down);
            const MKVec3 d = size > 0 ? MKVec3{cut.down.x / size, cut.down.y / size, cut.down.z / size}
                                      : MKVec3{0, 0, -1};
            if (current && std::abs(cut.diameter - *current) > 1e-9) {
                if (post.cycleEnd) lines.push_back(*post.cycleEnd);
                lines.push_back(loadBlock(cut.diameter, speed));
                approach({cut.centre.x - cut.retract * d.x, cut.centre.y - cut.retract * d.y,
                          cut.centre.z - cut.retract * d.z});
                current = cut.diameter;
            }
            const MKVec3 bottom{cut.centre.x + cut.depth * d.x, cut.centre.y + cut.depth * d.y,
                                cut.centre.z + cut.depth * d.z};
            Values values = point(bottom);
            values["r"] = num(k * (cut.centre.z - cut.retract * d.z - zero.z));
            values["f"] = num(k * cut.feed);
            values["q"] = "0";
            std::string templ = *post.drill;
            switch (cut.cycle.kind) {
                case DrillCut::Cycle::Kind::drill:
                    break;
                case DrillCut::Cycle::Kind::peck:
                    if (post.peck) templ = *post.peck;
                    values["q"] = num(k * cut.cycle.step);
                    break;
                case DrillCut::Cycle::Kind::chipBreak:
                    if (post.chipBreak)
                        templ = *post.chipBreak;
                    else if (post.peck)
                        templ = *post.peck;
                    values["q"] = num(k * cut.cycle.step);
                    break;
                case DrillCut::Cycle::Kind::tap:
                    if (post.tap) templ = *post.tap;
                    break;
            }
            lines.push_back(post.expand(templ, values));
        }
        if (post.cycleEnd) lines.push_back(*post.cycleEnd);
    }

    void moves(const Toolpath& path, double speed) {
        std::optional<double> current = path.toolDiameter;
        MKVec3 c = path.start;
        for (const auto& move : path.moves) {
            if (move.diameter && current && std::abs(*move.diameter - *current) > 1e-9) {
                lines.push_back(loadBlock(*move.diameter, speed));
                current = move.diameter;
            }
            Values values = point(move.to);
            const std::string feed = num(k * move.feed.value_or(0));
            values["f"] = feed;
            using Kind = Toolpath::Move::Kind;
            if (move.kind == Kind::rapid) {
                lines.push_back(post.expand(post.rapid, values));
            } else if (move.kind == Kind::feed) {
                lines.push_back(post.expand(post.feed, values));
            } else if (move.centre && std::abs(move.centre->z - c.z) < 1e-6 && std::abs(move.to.z - c.z) < 1e-6) {
                values["g"] = move.kind == Kind::arcCW ? "G2" : "G3";
                values["i"] = num(k * (move.centre->x - c.x));
                values["j"] = num(k * (move.centre->y - c.y));
                lines.push_back(post.expand(post.arc, values));
            } else {
                Toolpath single;
                single.frame = path.frame;
                single.start = c;
                single.moves = straightenBadArcs({move}, c);
                for (const auto& segment : single.segments(10)) {
                    Values step = point(segment.to);
                    step["f"] = feed;
                    lines.push_back(post.expand(post.feed, step));
                }
            }
            c = move.to;
        }
    }
};

CAMTool defaultDrill(double diameter) {
    CAMTool drill;
    drill.id = 0;
    drill.name = "drill";
    drill.kind = CAMTool::Kind::drill;
    drill.diameter = diameter;
    drill.flutes = 2;
    drill.length = 6 * diameter;
    drill.rpm = std::round(60000 / (std::numbers::pi * diameter));
    return drill;
}

bool finite(const MKVec3& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

// A plain decimal number: sign, digits, at most one point. No exponent, no
// "nan" or "inf", no hexadecimal.
std::optional<double> decimalNumber(std::string_view text) {
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        const bool negative = text.front() == '-';
        auto rest = decimalNumber(text.substr(1));
        if (!rest || (text.size() > 1 && (text[1] == '+' || text[1] == '-'))) return std::nullopt;
        return negative ? -*rest : *rest;
    }
    int digits = 0, points = 0;
    for (char c : text) {
        if (c >= '0' && c <= '9')
            ++digits;
        else if (c == '.')
            ++points;
        else
            return std::nullopt;
    }
    if (digits == 0 || points > 1) return std::nullopt;
    double value = 0;
    auto result = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    if (result.ec != std::errc() || result.ptr != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<int> wholeNumber(double value) {
    if (!std::isfinite(value) || value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(value);
}

}  // namespace

std::string internetDate(std::time_t date) {
    std::tm parts{};
    gmtime_r(&date, &parts);
    char buffer[32];
    const std::size_t size = std::strftime(buffer, sizeof buffer, "%Y-%m-%dT%H:%M:%SZ", &parts);
    return std::string(buffer, size);
}

std::string withUnits(const std::string& header, bool inches) {
    const std::string unit = inches ? "G20" : "G21";
    bool found = false;
    std::vector<std::string> lines = split(header, '\n');
    for (auto& line : lines) {
        auto words = split(line, ' ');
        for (auto& word : words)
            if (word == "G20" || word == "G21") {
                word = unit;
                found = true;
            }
        line = join(words, ' ');
    }
    if (found) return join(lines, '\n');
    return unit + "\n" + header;
}

std::string keepingAxes(const std::string& templ, const std::vector<std::string>& axes) {
    std::vector<std::string> kept;
    for (const auto& word : split(templ, ' ')) {
        bool anyAxis = false, wanted = false;
        for (const char* axis : {"{x}", "{y}", "{z}"}) {
            if (word.find(axis) == std::string::npos) continue;
            anyAxis = true;
            for (const auto& a : axes)
                if (a == axis) wanted = true;
        }
        if (!anyAxis || wanted) kept.push_back(word);
    }
    return join(kept, ' ');
}

std::string manualLine(const CAMParameters& parameters, const Post& post) {
    const std::string kind = parameters.manualKind.value_or("comment");
    if (kind == "stop") return "M0";
    if (kind == "optionalStop") return "M1";
    if (kind == "dwell") return "G4 P" + post.number(parameters.dwell.value_or(0));
    if (kind == "raw") return parameters.note.value_or("");
    return "(" + commentSafe(parameters.note.value_or("")) + ")";
}

std::string program(const std::vector<Item>& items, const CAMStock& stock, const Post& post, const ToolLookup& tool,
                    const std::string& name, std::time_t date, std::optional<CAMMaterial> material,
                    std::optional<double> spindleMax) {
    Writer writer{stock, post, stock.zero()};
    const bool inches = post.inches.value_or(false);
    writer.k = inches ? kInch : 1;
    writer.safe = stock.max.z - writer.zero.z + 2;
    writer.lines.push_back(
        withUnits(post.expand(post.header, {{"name", commentSafe(name)}, {"date", internetDate(date)}}), inches));
    writer.zRapid = keepingAxes(post.rapid, {"{z}"});
    writer.xyRapid = keepingAxes(post.rapid, {"{x}", "{y}"});
    for (const Item& item : items) {
        if (const auto* manual = std::get_if<CAMParameters>(&item)) {
            writer.lines.push_back(manualLine(*manual, post));
            continue;
        }
        const Toolpath& path = std::get<Toolpath>(item);
        const std::optional<CAMTool> found = tool ? tool(path.toolId) : std::nullopt;
        double speed = 0;
        if (path.spindleRPM)
            speed = *path.spindleRPM;
        else if (found)
            speed = found->cuttingData(material, spindleMax).rpm;
        else
            speed = defaultDrill(std::max(0.5, path.toolDiameter.value_or(6))).cuttingData(material, spindleMax).rpm;
        if (found)
            writer.lines.push_back(post.expand(
                post.toolChange,
                {{"t", std::to_string(found->id)}, {"tool", commentSafe(found->name)}, {"s", post.number(speed)}}));
        else
            writer.lines.push_back(writer.loadBlock(path.toolDiameter.value_or(0), speed));
        writer.approach(path.start);
        if (!path.drillCuts.empty() && post.drill)
            writer.cycles(path, speed);
        else
            writer.moves(path, speed);
    }
    writer.lines.push_back(post.expand(post.footer, {}));
    return join(writer.lines, '\n') + "\n";
}

std::optional<std::string> threeAxisCheck(const std::vector<Item>& items, const Post& post, const ToolLookup& tool) {
    for (const Item& item : items) {
        const auto* path = std::get_if<Toolpath>(&item);
        if (!path) continue;
        if (!post.tap)
            for (const auto& cut : path->drillCuts)
                if (cut.cycle.kind == DrillCut::Cycle::Kind::tap)
                    return post.name + " has no tapping cycle — tap by hand, or post through one that has (G84)";
        if (path->frame) {
            const MKVec3 n{path->frame->normalX, path->frame->normalY, path->frame->normalZ};
            const double size = length(n);
            if (!(size > 0) || n.z / size < 0.999999)
                return std::string("An operation is on a face that doesn't face up — a 3-axis program can't cut it");
        }
        for (const auto& cut : path->drillCuts) {
            const double size = length(cut.down);
            if (!(size > 0) || cut.down.z / size > -0.999999)
                return std::string("A hole isn't drilled straight down — a 3-axis program can't drill it");
        }
        if (!(tool && tool(path->toolId)) && !path->toolDiameter)
            return std::string("An operation has no tool — pick one from the tool library");
    }
    return std::nullopt;
}

std::optional<std::string> finiteCheck(const std::vector<Item>& items) {
    for (const Item& item : items) {
        const auto* path = std::get_if<Toolpath>(&item);
        if (!path) continue;
        bool ok = finite(path->start) && (!path->spindleRPM || std::isfinite(*path->spindleRPM)) &&
                  (!path->toolDiameter || std::isfinite(*path->toolDiameter));
        for (const auto& move : path->moves)
            ok = ok && finite(move.to) && (!move.centre || finite(*move.centre)) &&
                 (!move.feed || std::isfinite(*move.feed)) && (!move.diameter || std::isfinite(*move.diameter));
        for (const auto& cut : path->drillCuts)
            ok = ok && finite(cut.centre) && finite(cut.down) && std::isfinite(cut.diameter) &&
                 std::isfinite(cut.depth) && std::isfinite(cut.retract) && std::isfinite(cut.feed) &&
                 std::isfinite(cut.cycle.step);
        if (!ok) return kNotANumberSentence;
    }
    return std::nullopt;
}

std::vector<Toolpath> read(const std::string& text, const CAMStock& stock) {
    const MKVec3 zero = stock.zero();
    using Kind = Toolpath::Move::Kind;
    std::vector<Toolpath> finished;
    std::optional<Toolpath> reading;
    MKVec3 current{0, 0, 0};
    double scale = 1;
    int mode = 0;
    int cycle = 0;
    std::optional<double> feed;
    double retractZ = 0;
    double q = 0;

    auto finish = [&] {
        if (!reading) return;
        reading->frame = MKPlane{zero.x, zero.y, stock.max.z, 0, 0, 1, 1, 0, 0};
        reading->materialTop = 0;
        finished.push_back(std::move(*reading));
        reading.reset();
    };
    auto begin = [&](int toolId) {
        Toolpath path;
        path.toolId = toolId;
        path.operationId = static_cast<int>(finished.size());
        path.start = current;
        reading = std::move(path);
    };
    auto append = [&](Kind kind, MKVec3 to, std::optional<double> f) {
        Toolpath::Move move;
        move.kind = kind;
        move.to = to;
        move.feed = f;
        reading->moves.push_back(move);
    };

    for (std::string line : split(text, '\n')) {
        if (line.rfind("(load ", 0) == 0) {
            finish();
            begin(0);
        }
        if (const auto at = line.find("drill ⌀"); at != std::string::npos) {
            const auto from = at + std::string("drill ⌀").size();
            const auto to = line.find_first_not_of("0123456789.", from);
            const std::string run = line.substr(from, to == std::string::npos ? std::string::npos : to - from);
            if (auto size = decimalNumber(run); size && reading) reading->toolDiameter = *size;
        }
        for (;;) {
            const auto open = line.find('(');
            if (open == std::string::npos) break;
            const auto close = line.find(')', open);
            if (close == std::string::npos) break;
            line.erase(open, close - open + 1);
        }
        if (const auto semicolon = line.find(';'); semicolon != std::string::npos) line.resize(semicolon);

        std::optional<double> x, y, z, i, j;
        for (const auto& word : split(line, ' ')) {
            if (word.empty()) continue;
            const char letter = word.front();
            auto number = decimalNumber(std::string_view(word).substr(1));
            if (!number) continue;
            double value = *number;
            if (letter != 'G' && letter != 'T' && letter != 'S' && letter != 'P' && letter != 'M') value *= scale;
            switch (letter) {
                case 'G': {
                    const auto g = wholeNumber(value);
                    if (!g) break;
                    if (*g == 20) scale = 25.4;
                    if (*g == 21) scale = 1;
                    if (*g >= 0 && *g <= 3) {
                        mode = *g;
                        cycle = 0;
                    }
                    if (*g == 73 || *g == 81 || *g == 83 || *g == 84) cycle = *g;
                    if (*g == 80) cycle = 0;
                    break;
                }
                case 'T':
                    if (const auto t = wholeNumber(value)) {
                        finish();
                        begin(*t);
                    }
                    break;
                case 'X': x = value; break;
                case 'Y': y = value; break;
                case 'Z': z = value; break;
                case 'I': i = value; break;
                case 'J': j = value; break;
                case 'F': feed = value; break;
                case 'R': retractZ = zero.z + value; break;
                case 'Q': q = value; break;
                default: break;
            }
        }
        if (!x && !y && !z) continue;
        if (!reading) begin(0);

        if (cycle == 0) {
            const MKVec3 target{x ? zero.x + *x : current.x, y ? zero.y + *y : current.y, z ? zero.z + *z : current.z};
            const Kind kind = mode == 0 ? Kind::rapid : mode == 1 ? Kind::feed : mode == 2 ? Kind::arcCW : Kind::arcCCW;
            if (reading->moves.empty() && kind == Kind::rapid && reading->start == current) {
                reading->start = target;
            } else {
                Toolpath::Move move;
                move.kind = kind;
                move.to = target;
                if (kind != Kind::rapid) move.feed = feed;
                if (kind == Kind::arcCW || kind == Kind::arcCCW)
                    move.centre = MKVec3{current.x + i.value_or(0), current.y + j.value_or(0), current.z};
                reading->moves.push_back(move);
            }
            current = target;
            continue;
        }

        const double hx = x ? zero.x + *x : current.x;
        const double hy = y ? zero.y + *y : current.y;
        const double bottom = z ? zero.z + *z : current.z;
        const double d = retractZ - bottom;
        auto at = [&](double height) { return MKVec3{hx, hy, height}; };
        append(Kind::rapid, at(current.z), std::nullopt);
        append(Kind::rapid, at(retractZ), std::nullopt);
        if (cycle == 73 && q > 0 && q < d) {
            if (d - 1e-9 > 0) {
                double s = std::min(q, d);
                for (;;) {
                    append(Kind::feed, at(retractZ - s), feed);
                    if (s >= d - 1e-9) break;
                    append(Kind::rapid, at(retractZ - s + 0.5), std::nullopt);
                    s = std::min(s + q, d);
                }
            }
            append(Kind::rapid, at(retractZ), std::nullopt);
        } else if (cycle == 83 && q > 0 && q < d) {
            if (d - 1e-9 > 0) {
                double s = 0;
                do {
                    s = std::min(s + q, d);
                    append(Kind::feed, at(retractZ - s), feed);
                    append(Kind::rapid, at(retractZ), std::nullopt);
                } while (s < d - 1e-9);
            }
        } else if (cycle == 84) {
            append(Kind::feed, at(bottom), feed);
            append(Kind::feed, at(retractZ), feed);
        } else {
            append(Kind::feed, at(bottom), feed);
            append(Kind::rapid, at(retractZ), std::nullopt);
        }
        append(Kind::rapid, current, std::nullopt);
    }
    finish();
    return finished;
}

}  // namespace morvo::GCode
