// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as the learner's progress file: taken or refused; once taken,
// every letter at every level gives a best the copybook can show, a new star
// is kept, and what is written is read back the same.
#include "core/alphabet.h"
#include "core/levels.h"
#include "core/progress.h"

#include <cstddef>
#include <cstdint>

namespace {

// No file: a progress of its own for each input, read from memory only.
Progress fresh()
{
    return Progress(QString());
}

void check(bool holds)
{
    if (!holds)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    Progress progress = fresh();
    if (!progress.load(
            QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size))))
        return 0;
    const QDate day(2030, 1, 1);
    for (const auto *letters : {&alphabet::capitals, &alphabet::smallLetters})
        for (const quint8 letter : *letters)
            for (const levels::Info &level : levels::all()) {
                const Progress::Best best = progress.best(letter, level.level);
                check(best.stars >= 0 && best.stars <= 3);
                check((best.stars > 0) == best.date.isValid());
                check(progress.record(letter, level.level, 3, day) ==
                      (levels::isWritten(level.level) && best.stars < 3));
            }
    Progress again = fresh();
    check(again.load(progress.toJson()));
    for (const quint8 letter : alphabet::capitals) {
        const Progress::Best best = again.best(letter, Level::Memory);
        check(best.stars == 3);
        check(best.date.isValid());
    }
    return 0;
}
