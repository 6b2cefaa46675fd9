// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/clock.h"

#include <atomic>

namespace {

class SystemClock final : public Clock
{
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};

const SystemClock systemClock;
std::atomic<const Clock *> installed{&systemClock};

} // namespace

const Clock &Clock::current()
{
    return *installed.load();
}

void Clock::install(const Clock *clock)
{
    installed.store(clock ? clock : &systemClock);
}

FixedClock::FixedClock(QDateTime at) : at_(std::move(at)), previous_(&current())
{
    install(this);
}

FixedClock::FixedClock(QDate day) : FixedClock(QDateTime(day, QTime(12, 0))) {}

FixedClock::~FixedClock()
{
    install(previous_);
}
