// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

class Progress;
class QListWidget;

// « Qui écrit ? »: the learners sharing the progress, each a first name with
// a picture, the one chosen last first; a learner is added, renamed or
// removed (after a question) here. Every change is written at once.
class LearnerChooser : public QDialog
{
    Q_OBJECT

public:
    LearnerChooser(Progress &progress, QWidget *parent = nullptr);

    // The learner picked, as Progress numbers them.
    int chosen() const;

    // Asked before a learner is removed; a question box by default.
    void setConfirm(std::function<bool(const QString &name)> confirm)
    {
        confirm_ = std::move(confirm);
    }
    // Asks for a name and a picture; a small dialog by default.
    void setAsk(std::function<bool(QString &name, int &picture)> ask) { ask_ = std::move(ask); }

    void addLearner();
    void renameLearner();
    void removeLearner();

private:
    void fill(int select);
    void save();

    Progress &progress_;
    QListWidget *list_ = nullptr;
    std::function<bool(const QString &)> confirm_;
    std::function<bool(QString &, int &)> ask_;
};

// Who is writing: asked only once two or more learners share the progress.
// False when the question was closed without an answer.
bool askWhoIsWriting(QWidget *parent, Progress &progress);
