#pragma once
// A post says how one machine controller wants its program written: text
// templates per kind of line, the decimals of every number, an optional
// switch to inches and named properties. The user's own posts live in
// "posts.json" beside the two that ship.
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/json/Json.h"
#include "platform/observe/Observable.h"

namespace morvo {

struct Post {
    std::string id;
    std::string name;
    std::string header;
    std::string footer;
    std::string toolChange;
    std::string rapid;
    std::string feed;
    std::string arc;
    int decimals = 3;
    std::optional<std::string> drill;
    std::optional<std::string> peck;
    std::optional<std::string> chipBreak;
    std::optional<std::string> tap;
    std::optional<std::string> cycleEnd;
    std::optional<std::map<std::string, std::string>> properties;
    std::optional<bool> inches;

    bool operator==(const Post&) const = default;

    // Optional keys appear only when set.
    Json toJson() const;
    // Every required key must be there with the right type; throws JsonError.
    static Post fromJson(const Json& json, const std::string& path = "");

    // GRBL, then LinuxCNC.
    static const std::vector<Post>& builtIns();

    // A length, feed or speed with the post's decimals, trailing zeros after
    // the point dropped, "-0" written "0". Independent of the locale.
    std::string number(double value) const;
    // Fills "{key}" from values, then "{prop:name}" from the properties;
    // a property the post does not define vanishes, an unclosed one stays.
    std::string expand(const std::string& templ, const std::map<std::string, std::string>& values) const;
};

class PostLibrary {
public:
    // Starts empty; with a file, takes its posts when it decodes as a whole.
    explicit PostLibrary(std::optional<std::filesystem::path> url = std::nullopt);

    static PostLibrary& shared();
    // "Morvo/posts.json" in the user's data folder, as for the tool library.
    static std::optional<std::filesystem::path> fileURL();

    const std::optional<std::filesystem::path>& url() const { return url_; }
    const std::vector<Post>& custom() const { return custom_.get(); }
    Subscription observeCustom(std::function<void()> observer) { return custom_.observe(std::move(observer)); }

    // Built-in posts first: an own post with a built-in id is never found.
    std::optional<Post> post(const std::string& id) const;
    // Every id a lookup can find, built-in first.
    std::vector<std::string> ids() const;
    // A built-in id is renamed "<id>-<seconds mod 100000>", counted up while
    // taken; an own post with the same id is replaced in place. Saves.
    void add(Post post);
    void remove(const std::string& id);
    void save();

private:
    std::optional<std::filesystem::path> url_;
    Observable<std::vector<Post>> custom_;
    bool unreadableFileInPlace_ = false;
};

}  // namespace morvo
