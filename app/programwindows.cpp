// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/programwindows.h"

#include "board/Unit1.h"
#include "controls/module.h"
#include "copybook/coach.h"
#include "copybook/copybookwindow.h"
#include "copybook/learnerchooser.h"
#include "copybook/pageprinter.h"
#include "core/alphabet.h"
#include "core/errors.h"
#include "core/progress.h"
#include "sheet/UnitMot.h"

ProgramWindows::ProgramWindows(const QString &directory)
    : board_(std::make_unique<TForm1>(directory))
{
    Form1 = board_.get();
    board_->OnWordSheet = [this] {
        if (sheet_)
            sheet_->exec();
    };
    board_->OnCopybook = [this] { openCopybook(*board_); };
}

ProgramWindows::~ProgramWindows()
{
    // Windows made after these keep their names.
    if (FicheMot == sheet_.get())
        FicheMot = nullptr;
    sheet_.reset();
    if (Form1 == board_.get())
        Form1 = nullptr;
    board_.reset();
}

TFicheMot &ProgramWindows::makeSheet()
{
    if (!sheet_) {
        sheet_ = std::make_unique<TFicheMot>(*board_);
        FicheMot = sheet_.get();
    }
    return *sheet_;
}

void openCopybook(TForm1 &board)
{
    const int chosen = board.CodeLettre.toInt();
    // Several learners share the progress: who writes is asked first.
    Progress progress(Progress::defaultPath());
    if (!askWhoIsWriting(&board, progress))
        return;
    // Who wrote last is kept; a disk that refuses it is told at the first
    // star, and the copybook opens all the same.
    if (progress.learners().size() > 1) {
        try {
            progress.save();
        } catch (const ProgressWriteError &) {
        }
    }
    CopybookWindow copybook(board.fontFiles(), board.soundPlayer(),
                            chosen ? quint8(chosen) : alphabet::capitalA, &board);
    copybook.setProgress(&progress);
    copybook.coach().restoreSettings();
    // A capital just chosen on the board, and the board's speed with it, win
    // over what the copybook was left on; the board's own speed stays its own.
    if (chosen)
        copybook.chooseLetter(quint8(chosen));
    if (chosen || !progress.copybook().speed)
        copybook.chooseSpeed(ModelAnimation::speedForDelay(board.Delai));
    copybook.setPrintModule(moduleIn(board.Repertoire, printModuleFileName));
    copybook.exec();
}
