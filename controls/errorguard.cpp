// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/errorguard.h"

#include "controls/title.h"
#include "core/errors.h"

#include <QCoreApplication>
#include <QMessageBox>

#include <new>

QString outOfMemoryMessage()
{
    return QCoreApplication::translate("ErrorGuard", "Mémoire insuffisante");
}

QString unexpectedErrorMessage()
{
    return QCoreApplication::translate("ErrorGuard", "Erreur inattendue");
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
        showError(QCoreApplication::translate("ErrorGuard", "%1 (%2)")
                      .arg(unexpectedErrorMessage(), QString::fromLocal8Bit(error.what())));
    } catch (...) {
        showError(unexpectedErrorMessage());
    }
}
