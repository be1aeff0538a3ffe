#include "platform/ui/core/Animator.h"

#include <algorithm>

namespace morvo::ui {

void Animator::sample(const Entry& e, double t, std::vector<double>& value, std::vector<double>& velocity) const {
    size_t n = e.to.size();
    value.assign(e.to.begin(), e.to.end());
    velocity.assign(n, 0);
    if (!e.animation) return;
    for (size_t i = 0; i < n; ++i) {
        Spring::State s = e.animation->sample(t - e.start, e.from[i], e.velocity[i], e.to[i]);
        value[i] = s.position;
        velocity[i] = s.velocity;
    }
}

bool Animator::running(const Entry& e, double t) const {
    if (!e.animation) return false;
    for (size_t i = 0; i < e.to.size(); ++i)
        if (!e.animation->finished(t - e.start, e.from[i], e.velocity[i], e.to[i])) return true;
    return false;
}

std::vector<double> Animator::present(const std::string& key, const std::vector<double>& target,
                                      const std::optional<Animation>& animation,
                                      const std::optional<std::vector<double>>& initial) {
    double t = now();
    auto [it, inserted] = entries_.try_emplace(key);
    Entry& e = it->second;
    e.pass = pass_;
    if (inserted || e.to.size() != target.size()) {
        e.to = target;
        e.velocity.assign(target.size(), 0);
        if (animation && initial && initial->size() == target.size()) {
            e.from = *initial;
            e.animation = animation;
            e.start = t;
        } else {
            e.from = target;
            e.animation.reset();
        }
    } else if (e.to != target) {
        std::vector<double> value, velocity;
        sample(e, t, value, velocity);
        if (animation) {
            // Retarget from what is shown now, keeping its velocity.
            e.from = value;
            e.velocity = velocity;
            e.animation = animation;
            e.start = t;
        } else {
            e.from = target;
            e.velocity.assign(target.size(), 0);
            e.animation.reset();
        }
        e.to = target;
    }
    if (e.animation && !running(e, t)) {
        e.animation.reset();
        e.from = e.to;
        e.velocity.assign(e.to.size(), 0);
    }
    std::vector<double> value, velocity;
    sample(e, t, value, velocity);
    return value;
}

double Animator::present(const std::string& key, double target, const std::optional<Animation>& animation,
                         std::optional<double> initial) {
    std::optional<std::vector<double>> init;
    if (initial) init = std::vector<double>{*initial};
    return present(key, std::vector<double>{target}, animation, init).front();
}

gfx::Rect Animator::present(const std::string& key, gfx::Rect r, const std::optional<Animation>& animation) {
    auto v = present(key, std::vector<double>{r.x, r.y, r.width, r.height}, animation);
    return {v[0], v[1], std::max(0.0, v[2]), std::max(0.0, v[3])};
}

gfx::Point Animator::present(const std::string& key, gfx::Point p, const std::optional<Animation>& animation) {
    auto v = present(key, std::vector<double>{p.x, p.y}, animation);
    return {v[0], v[1]};
}

gfx::Color Animator::present(const std::string& key, gfx::Color c, const std::optional<Animation>& animation) {
    auto v = present(key, std::vector<double>{double(c.red), double(c.green), double(c.blue), c.alpha}, animation);
    auto channel = [](double x) { return int(std::lround(std::clamp(x, 0.0, 255.0))); };
    return {channel(v[0]), channel(v[1]), channel(v[2]), std::clamp(v[3], 0.0, 1.0)};
}

void Animator::beginPass() {
    ++pass_;
    framesRequested_ = false;
}

void Animator::endPass() {
    std::erase_if(entries_, [&](const auto& kv) { return kv.second.pass != pass_; });
}

bool Animator::isAnimating() const {
    if (framesRequested_) return true;
    double t = now();
    for (const auto& [key, e] : entries_)
        if (running(e, t)) return true;
    return false;
}

}  // namespace morvo::ui
