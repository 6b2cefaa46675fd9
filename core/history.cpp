// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/history.h"

#include <QCoreApplication>

namespace history {

using strokecheck::Fault;

QString storedFault(Fault fault)
{
    switch (fault) {
    case Fault::None:
    case Fault::Dot:
        break;
    case Fault::Start:
        return QStringLiteral("depart");
    case Fault::Backwards:
        return QStringLiteral("sens");
    case Fault::Shape:
        return QStringLiteral("forme");
    case Fault::TooSmall:
        return QStringLiteral("petit");
    case Fault::TooLarge:
        return QStringLiteral("grand");
    case Fault::Later:
        return QStringLiteral("ordre");
    case Fault::Missing:
        return QStringLiteral("levee");
    case Fault::LooksLike:
        return QStringLiteral("autre");
    case Fault::Scribble:
        return QStringLiteral("gribouillis");
    }
    return {};
}

QString faultLabel(const QString &stored)
{
    static const struct
    {
        const char *stored;
        const char *label;
    } labels[] = {
        {"depart", QT_TRANSLATE_NOOP("history", "point de départ")},
        {"sens", QT_TRANSLATE_NOOP("history", "sens du trait")},
        {"forme", QT_TRANSLATE_NOOP("history", "forme")},
        {"petit", QT_TRANSLATE_NOOP("history", "trop petit")},
        {"grand", QT_TRANSLATE_NOOP("history", "trop grand")},
        {"ordre", QT_TRANSLATE_NOOP("history", "ordre des traits")},
        {"levee", QT_TRANSLATE_NOOP("history", "levée du crayon")},
        {"autre", QT_TRANSLATE_NOOP("history", "une autre lettre")},
        {"gribouillis", QT_TRANSLATE_NOOP("history", "gribouillis")},
    };
    for (const auto &l : labels)
        if (stored == QLatin1String(l.stored))
            return QCoreApplication::translate("history", l.label);
    return stored;
}

} // namespace history
