// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/fontset.h"
#include "core/strokes.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QWidget>

#include <functional>

class CopybookWindow;

namespace dictation {

// The words of the practice list (data/letters/syllables.txt, right of its
// '|'), each once, in the list's order; with letters given (small letters'
// codes), only the words made of those alone.
QStringList words(const QList<quint8> &letters = {});

// For each stroke of the word's model (wordStrokes), the position in the
// word of the letter each of its points was written for: a join makes one
// stroke of two letters, and a miss on it is told apart by its points.
QList<QList<qsizetype>> lettersOfPoints(const FontFiles &fonts, const QByteArray &word);

// The letter a missed stroke went wrong on: of the letters the model stroke
// runs through (owners, one for each of its points), the one the learner's
// stroke, laid over the model's extent, strays farthest from; -1 for none.
qsizetype strayedLetter(const Stroke &model, const QList<qsizetype> &owners, const Stroke &written);

} // namespace dictation

// A word said and written from memory: the copybook shows it at « De
// mémoire » with neither the model nor the word printed, the learner's cell
// framed and captioned for where to write it; the coach judges
// each stroke as it judges any word, and every miss is put down to the
// letter it strayed on. Once the word is written the model comes back in
// ink, those letters marked.
class Dictation : public QObject
{
    Q_OBJECT

public:
    // say: plays the word's take; nothing when it has none.
    Dictation(CopybookWindow &window, std::function<void(const QString &)> say);
    ~Dictation() override;

    void start(const QString &word);
    // The copybook is left to free practice: the model as the level shows it.
    void stop();
    void sayAgain();

    bool isRunning() const { return !word_.isEmpty(); }
    bool isAnswered() const { return answered_; }
    QString word() const { return word_; }
    // Positions in the word of the letters that went wrong, in order.
    QList<qsizetype> wrongLetters() const;
    bool passed() const { return answered_ && wrong_.isEmpty(); }

signals:
    void answered(bool passed);

private:
    void strokeFinished(int index);
    void showAnswer();
    void showPlace();

    CopybookWindow &window_;
    std::function<void(const QString &)> say_;
    QString word_;
    QList<QList<qsizetype>> owners_;
    QSet<qsizetype> wrong_;
    qsizetype expected_ = -1; // the model stroke the stroke being written is judged against
    bool answered_ = false;
    bool choosing_ = false; // the copybook is being set for the word
    QPointer<QWidget> marks_;
    QPointer<QWidget> place_; // where to write, until the word is answered
};
