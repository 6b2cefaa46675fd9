// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <memory>

class TFicheMot;
class TForm1;

// The program's windows, made and joined as a start makes them: the main
// window first (it loads the fonts and is the session), then the word sheet
// over that session; the main window opens the sheet and the copybook
// through what is set here. The globals Form1 and FicheMot name them while
// they live, and the sheet goes before the main window.
class ProgramWindows
{
public:
    // Throws MissingFontsError as the main window does.
    explicit ProgramWindows(const QString &directory);
    ~ProgramWindows();
    ProgramWindows(const ProgramWindows &) = delete;
    ProgramWindows &operator=(const ProgramWindows &) = delete;

    TForm1 &board() const { return *board_; }
    // Made once; until then the word image opens nothing.
    TFicheMot &makeSheet();
    TFicheMot *sheet() const { return sheet_.get(); }

private:
    std::unique_ptr<TForm1> board_;
    std::unique_ptr<TFicheMot> sheet_;
};

// The copybook, modal over the main window, on its fonts and voice, keeping
// the learner's stars and what it was left on: on the capital last chosen
// there and the board's speed, or else on the letter or word and speed it was
// left on (А and the board's speed before any).
void openCopybook(TForm1 &board);
