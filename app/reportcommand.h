// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

class FileCalls;

// velisk --report FICHIER.csv|FICHIER.pdf [--learner NOM]: every learner's
// progress (or one learner's) written for a teacher, read from the progress
// file and nothing else touched: no window, no running Velisk disturbed.
bool asksForReport(const QStringList &arguments);
// Exit code: 0, 1 when the progress cannot be read, 2 for a wrong argument,
// 3 when the file cannot be written (the earlier one then left whole).
// progressPath: the file read, Velisk's own when empty.
int runReport(const QStringList &arguments, int &argc, char **argv, FileCalls &calls,
              const QString &progressPath = {});
