// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QCoreApplication;
class QTranslator;

// Qt's own texts in French (standard buttons, the file and print dialogs),
// from Qt's translations of the system: Velisk's own texts are French at
// source. Without them installed, Qt's texts stay as Qt writes them.
// Returns the translator installed, owned by the application, or none.
QTranslator *installQtTranslations(QCoreApplication &application);
