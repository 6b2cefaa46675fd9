// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QWidget>

class LetterButton;
class QButtonGroup;

// The 33 pairs of the alphabet in one compact grid, the capital over its
// small letter, each with its stars. One Tab stop: the letter chosen (or the
// first) takes the focus, the arrows move to the next letter and choose it,
// Up and Down go to the other case, Home and End to the ends of the row.
class LetterChooser : public QWidget
{
    Q_OBJECT

public:
    // letters: the capitals in the alphabet's order, then their small letters.
    explicit LetterChooser(const QList<quint8> &letters, QWidget *parent = nullptr);

    QButtonGroup *group() const { return group_; }
    LetterButton *button(quint8 code) const;
    // The button that takes the focus by Tab: the letter chosen, else the first.
    QWidget *focusButton() const;
    // None chosen (a word is shown).
    void clearChoice();
    // Keeps the Tab stop on the letter chosen.
    void letterShown(quint8 code);

signals:
    void chosen(quint8 code);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void moveBy(LetterButton *from, int columns, int rows);
    void setTabStop(LetterButton *button);

    QButtonGroup *group_ = nullptr;
    QList<LetterButton *> buttons_; // in grid order: capitals, then small letters
    int columns_ = 0;
};
