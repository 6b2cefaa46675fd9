// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QCoreApplication;

// Qt's own texts in French (standard buttons, the file and print dialogs),
// from Qt's translations of the system: Velisk's own texts are French at
// source. Without them installed, Qt's texts stay as Qt writes them.
// Returns whether they were found.
bool installQtTranslations(QCoreApplication &application);
