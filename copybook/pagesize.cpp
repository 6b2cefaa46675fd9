// SPDX-License-Identifier: GPL-3.0-or-later
#include "copybook/pagesize.h"

#include <algorithm>
#include <array>

QPageSize paperFor(const QLocale &locale)
{
    // Metric countries of the Americas that print on Letter all the same.
    static constexpr std::array letterTerritories = {
        QLocale::UnitedStates, QLocale::Canada,    QLocale::Mexico,           QLocale::Chile,
        QLocale::Colombia,     QLocale::Venezuela, QLocale::Philippines,      QLocale::PuertoRico,
        QLocale::Guatemala,    QLocale::CostaRica, QLocale::DominicanRepublic};
    const bool letter = locale.measurementSystem() == QLocale::ImperialUSSystem ||
                        std::find(letterTerritories.begin(), letterTerritories.end(),
                                  locale.territory()) != letterTerritories.end();
    return QPageSize(letter ? QPageSize::Letter : QPageSize::A4);
}
