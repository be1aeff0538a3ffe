#pragma once
// "Now" for everything that shows or waits on time: real in the application,
// advanced by hand in tests, frozen in headless renders.

#include <memory>

namespace morvo::ui {

class Clock {
public:
    virtual ~Clock() = default;
    virtual double now() const = 0;  // seconds since 1970-01-01 UTC
};

class RealClock final : public Clock {
public:
    double now() const override;
};

class VirtualClock final : public Clock {
public:
    explicit VirtualClock(double start = 0) : now_(start) {}
    double now() const override { return now_; }
    void advance(double seconds) { now_ += seconds; }
    void set(double t) { now_ = t; }

private:
    double now_;
};

class FrozenClock final : public Clock {
public:
    explicit FrozenClock(double at) : at_(at) {}
    double now() const override { return at_; }

private:
    double at_;
};

std::shared_ptr<Clock> realClock();

}  // namespace morvo::ui
