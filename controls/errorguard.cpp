// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/errorguard.h"

#include "controls/title.h"
#include "core/errors.h"

#include <QMessageBox>

#include <new>

QString outOfMemoryMessage()
{
    return QStringLiteral("Mémoire insuffisante");
}

QString unexpectedErrorMessage()
{
    return QStringLiteral("Erreur inattendue");
}

void showError(const QString &message)
{
    QMessageBox box(QMessageBox::Critical, applicationTitle(), message, QMessageBox::Ok);
    box.exec();
}

void reportCurrentException()
{
    try {
        throw;
    } catch (const VeliskError &error) {
        showError(error.message());
    } catch (const std::bad_alloc &) {
        showError(outOfMemoryMessage());
    } catch (const std::exception &error) {
        // The library's own texts are English; the learner is told in French.
        showError(unexpectedErrorMessage() + QStringLiteral(" (") +
                  QString::fromLocal8Bit(error.what()) + QLatin1Char(')'));
    } catch (...) {
        showError(unexpectedErrorMessage());
    }
}
