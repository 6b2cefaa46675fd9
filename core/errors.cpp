// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/errors.h"

#include "core/cp1251.h"

#include <QCoreApplication>

VeliskError::VeliskError(QString message) : message_(std::move(message)), utf8_(message_.toUtf8())
{
}

ConversionError::ConversionError(const QByteArray &text)
    : VeliskError(QCoreApplication::translate("ConversionError",
                                              "'%1' n'est pas une valeur entière correcte")
                      .arg(cp1251::toUnicode(text)))
{
}

ListIndexError::ListIndexError(qsizetype index)
    : VeliskError(QCoreApplication::translate("ListIndexError", "Indice de liste hors limites (%1)")
                      .arg(index))
{
}

FileOpenError::FileOpenError(const QString &path)
    : VeliskError(QCoreApplication::translate("FileOpenError", "Impossible d'ouvrir le fichier %1")
                      .arg(path))
{
}

InvalidBitmapError::InvalidBitmapError()
    : VeliskError(QCoreApplication::translate("InvalidBitmapError", "Image bitmap incorrecte"))
{
}

ProgressWriteError::ProgressWriteError(const QString &path, const QString &reason)
    : VeliskError(
          reason.isEmpty()
              ? QCoreApplication::translate("ProgressWriteError",
                                            "Impossible d'enregistrer la progression dans %1")
                    .arg(path)
              : QCoreApplication::translate("ProgressWriteError",
                                            "Impossible d'enregistrer la progression dans %1 : %2.")
                    .arg(path, reason))
{
}
