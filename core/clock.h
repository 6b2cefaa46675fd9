// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDate>
#include <QDateTime>

// Where Velisk reads the day and the time from: the system's clock, or one a
// test sets, so that a learner can be put on any day. The frame timers of
// fades and hints are no part of it: they count frames, not days.
class Clock
{
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;

    // The clock in use: the system's, unless a FixedClock lives.
    static const Clock &current();
    static QDateTime currentDateTime() { return current().now(); }
    // The learner's day, in local time.
    static QDate today() { return current().now().date(); }

protected:
    static void install(const Clock *clock);
};

// A clock stopped at a moment of the caller's choosing, in use from its
// construction to its destruction, when the previous clock is back.
class FixedClock final : public Clock
{
public:
    explicit FixedClock(QDateTime at);
    explicit FixedClock(QDate day);
    ~FixedClock() override;
    FixedClock(const FixedClock &) = delete;
    FixedClock &operator=(const FixedClock &) = delete;

    void set(QDateTime at) { at_ = std::move(at); }
    QDateTime now() const override { return at_; }

private:
    QDateTime at_;
    const Clock *previous_;
};
