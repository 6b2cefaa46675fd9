// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

#include <functional>

class Progress;

// « Progression - Velisk »: the chosen learner's stars at every level, the
// letters needing work and the days written, as the teacher's page shows
// them; the learners managed from here, and the report saved.
class ProgressView : public QDialog
{
    Q_OBJECT

public:
    // learnerChanged runs when another learner is chosen here.
    ProgressView(Progress &progress, std::function<void()> learnerChanged,
                 QWidget *parent = nullptr);

    void chooseLearners();
    // The report of every learner into path, a PDF or a CSV by its ending;
    // throws VeliskError when it cannot be written (the earlier file kept).
    void saveReport(const QString &path);

private:
    void describe();

    Progress &progress_;
    std::function<void()> learnerChanged_;
    QWidget *page_ = nullptr;
};
