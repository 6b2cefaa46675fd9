// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/errorguard.h"

#include "controls/title.h"
#include "core/errors.h"

#include <QMessageBox>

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
    } catch (const std::exception &error) {
        showError(QString::fromLocal8Bit(error.what()));
    }
}
