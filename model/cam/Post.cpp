#include "model/cam/Post.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <ctime>

#include "platform/files/Files.h"
#include "platform/files/KeepAside.h"
#include "platform/text/NumberText.h"

namespace morvo {
namespace fs = std::filesystem;

namespace {

std::string lines(std::initializer_list<const char*> parts) {
    std::string out;
    for (const char* part : parts) {
        if (!out.empty()) out += '\n';
        out += part;
    }
    return out;
}

void replaceAll(std::string& text, const std::string& from, const std::string& to) {
    if (from.empty()) return;
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

const char* const kRequiredKeys[] = {"id", "name", "header", "footer", "toolChange", "rapid", "feed", "arc"};

std::optional<fs::path> absoluteVariable(const char* name) {
    if (const char* value = std::getenv(name); value && *value == '/') return fs::path(value);
    return std::nullopt;
}

}  // namespace

Json Post::toJson() const {
    Json out = {{"id", id},         {"name", name}, {"header", header}, {"footer", footer},
                {"toolChange", toolChange}, {"rapid", rapid}, {"feed", feed}, {"arc", arc},
                {"decimals", decimals}};
    if (drill) out["drill"] = *drill;
    if (peck) out["peck"] = *peck;
    if (chipBreak) out["chipBreak"] = *chipBreak;
    if (tap) out["tap"] = *tap;
    if (cycleEnd) out["cycleEnd"] = *cycleEnd;
    if (properties) {
        Json table = Json::object();
        for (const auto& [key, value] : *properties) table[key] = value;
        out["properties"] = std::move(table);
    }
    if (inches) out["inches"] = *inches;
    return out;
}

Post Post::fromJson(const Json& json, const std::string& path) {
    requireJsonObject(json, path);
    std::string* fields[] = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
    Post post;
    fields[0] = &post.id;
    fields[1] = &post.name;
    fields[2] = &post.header;
    fields[3] = &post.footer;
    fields[4] = &post.toolChange;
    fields[5] = &post.rapid;
    fields[6] = &post.feed;
    fields[7] = &post.arc;
    for (int i = 0; i < 8; ++i) {
        const std::string key = kRequiredKeys[i];
        *fields[i] = readJsonText(requiredJsonMember(json, key, path), path + "/" + key);
    }
    // More digits than a double holds mean nothing and would only bloat lines.
    post.decimals = static_cast<int>(readJsonInteger(requiredJsonMember(json, "decimals", path), path + "/decimals", 0, 17));
    auto optionalText = [&](const char* key, std::optional<std::string>& into) {
        if (const Json* member = jsonMember(json, key)) into = readJsonText(*member, path + "/" + key);
    };
    optionalText("drill", post.drill);
    optionalText("peck", post.peck);
    optionalText("chipBreak", post.chipBreak);
    optionalText("tap", post.tap);
    optionalText("cycleEnd", post.cycleEnd);
    if (const Json* member = jsonMember(json, "properties")) {
        requireJsonObject(*member, path + "/properties");
        std::map<std::string, std::string> table;
        for (const auto& [key, value] : member->items())
            table[key] = readJsonText(value, path + "/properties/" + key);
        post.properties = std::move(table);
    }
    if (const Json* member = jsonMember(json, "inches")) post.inches = readJsonBool(*member, path + "/inches");
    return post;
}

const std::vector<Post>& Post::builtIns() {
    static const std::vector<Post> posts = [] {
        Post grbl;
        grbl.id = "grbl";
        grbl.name = "GRBL";
        grbl.decimals = 3;
        grbl.header = lines({"G21 G90 G17 G94 G40 G49 G80", "(Morvo.Co — {name} — {date})"});
        grbl.footer = lines({"M5", "M30"});
        grbl.toolChange = lines({"M5", "T{t} M6", "(tool: {tool})", "S{s} M3"});
        grbl.rapid = "G0 X{x} Y{y} Z{z}";
        grbl.feed = "G1 X{x} Y{y} Z{z} F{f}";
        grbl.arc = "{g} X{x} Y{y} Z{z} I{i} J{j} F{f}";

        Post linux;
        linux.id = "linuxcnc";
        linux.name = "LinuxCNC";
        linux.decimals = 4;
        linux.header = lines({"G21 G90 G17 G94 G40 G49 G80 G54", "(Morvo.Co — {name} — {date})"});
        linux.footer = lines({"M5", "M2"});
        linux.toolChange = lines({"M5", "T{t} M6", "(tool: {tool})", "G43 H{t}", "S{s} M3"});
        linux.rapid = grbl.rapid;
        linux.feed = grbl.feed;
        linux.arc = grbl.arc;
        linux.drill = "G98 G81 X{x} Y{y} Z{z} R{r} F{f}";
        linux.peck = "G98 G83 X{x} Y{y} Z{z} R{r} Q{q} F{f}";
        linux.chipBreak = "G98 G73 X{x} Y{y} Z{z} R{r} Q{q} F{f}";
        linux.tap = "G98 G84 X{x} Y{y} Z{z} R{r} F{f}";
        linux.cycleEnd = "G80";
        return std::vector<Post>{grbl, linux};
    }();
    return posts;
}

std::string Post::number(double value) const {
    char buffer[400];
    const int digits = std::clamp(decimals, 0, 17);
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, digits);
    std::string text = result.ec == std::errc() ? std::string(buffer, result.ptr) : std::string("0");
    if (text.find('.') != std::string::npos) {
        while (!text.empty() && text.back() == '0') text.pop_back();
        if (!text.empty() && text.back() == '.') text.pop_back();
    }
    if (text == "-0") return "0";
    return text;
}

std::string Post::expand(const std::string& templ, const std::map<std::string, std::string>& values) const {
    std::string text = templ;
    for (const auto& [key, value] : values) replaceAll(text, "{" + key + "}", value);
    if (properties)
        for (const auto& [key, value] : *properties) replaceAll(text, "{prop:" + key + "}", value);
    for (;;) {
        const auto open = text.find("{prop:");
        if (open == std::string::npos) break;
        const auto close = text.find('}', open);
        if (close == std::string::npos) break;
        text.erase(open, close - open + 1);
    }
    return text;
}

PostLibrary::PostLibrary(std::optional<fs::path> url) : url_(std::move(url)) {
    if (!url_ || !somethingAt(*url_)) return;
    try {
        const Json json = readJson(readFile(*url_, settingsReadLimit));
        requireJsonArray(json, "");
        std::vector<Post> posts;
        for (std::size_t i = 0; i < json.size(); ++i) posts.push_back(Post::fromJson(json[i], "/" + std::to_string(i)));
        custom_.set(std::move(posts));
    } catch (const std::exception&) {
        // Opens empty; the file is kept aside before the first save.
        unreadableFileInPlace_ = true;
    }
}

PostLibrary& PostLibrary::shared() {
    static PostLibrary library(fileURL());
    return library;
}

std::optional<fs::path> PostLibrary::fileURL() {
    std::optional<fs::path> data = absoluteVariable("XDG_DATA_HOME");
    if (!data) {
        auto home = absoluteVariable("HOME");
        if (!home) return std::nullopt;
        data = *home / ".local/share";
    }
    const fs::path folder = *data / "Morvo";
    std::error_code ignored;
    fs::create_directories(folder, ignored);
    return folder / "posts.json";
}

std::optional<Post> PostLibrary::post(const std::string& id) const {
    for (const auto& p : Post::builtIns())
        if (p.id == id) return p;
    for (const auto& p : custom())
        if (p.id == id) return p;
    return std::nullopt;
}

std::vector<std::string> PostLibrary::ids() const {
    std::vector<std::string> out;
    for (const auto& p : Post::builtIns()) out.push_back(p.id);
    for (const auto& p : custom())
        if (std::find(out.begin(), out.end(), p.id) == out.end()) out.push_back(p.id);
    return out;
}

void PostLibrary::add(Post post) {
    auto taken = [&](const std::string& id) {
        for (const auto& p : custom())
            if (p.id == id) return true;
        return false;
    };
    for (const auto& builtIn : Post::builtIns()) {
        if (post.id != builtIn.id) continue;
        // Counted up while taken, so a copy never replaces an own post.
        long suffix = static_cast<long>(std::time(nullptr) % 100000);
        for (int tries = 0; tries < 100000; ++tries, suffix = (suffix + 1) % 100000) {
            std::string candidate = builtIn.id + "-" + std::to_string(suffix);
            if (!taken(candidate)) {
                post.id = std::move(candidate);
                break;
            }
        }
        break;
    }
    custom_.edit([&](auto& list) {
        for (auto& existing : list)
            if (existing.id == post.id) {
                existing = std::move(post);
                return;
            }
        list.push_back(std::move(post));
    });
    save();
}

void PostLibrary::remove(const std::string& id) {
    auto list = custom();
    std::erase_if(list, [&](const Post& p) { return p.id == id; });
    custom_.set(std::move(list));
    save();
}

void PostLibrary::save() {
    if (!url_) return;
    std::string text;
    try {
        Json list = Json::array();
        for (const auto& p : custom()) list.push_back(p.toJson());
        text = writeJson(list);
    } catch (const JsonError&) {
        return;
    }
    writeSettingsFile(*url_, text, unreadableFileInPlace_);
}

}  // namespace morvo
