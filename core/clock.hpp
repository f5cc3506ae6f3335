// SPDX-License-Identifier: GPL-3.0-or-later
// The system clock: today's local date and the time of day. Everything that needs "now" asks a
// Clock, so that tests can fix it.
#pragma once

namespace quillon {

struct LocalDateTime {
    int year = 2000;
    int month = 1; // 1 .. 12
    int day = 1;   // 1 .. 31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int hundredths = 0;
};

class Clock {
public:
    virtual ~Clock() = default;
    virtual LocalDateTime now() const = 0;
};

// The machine's local time.
class SystemClock final : public Clock {
public:
    LocalDateTime now() const override;
};

// A clock that shows the time it was given until told otherwise.
class FixedClock final : public Clock {
public:
    explicit FixedClock(const LocalDateTime& time) : time_(time) {}
    LocalDateTime now() const override { return time_; }
    void set(const LocalDateTime& time) { time_ = time; }

private:
    LocalDateTime time_;
};

} // namespace quillon
