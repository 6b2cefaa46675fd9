// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/programwindows.h"

#include "board/Unit1.h"
#include "controls/module.h"
#include "copybook/copybookwindow.h"
#include "copybook/pageprinter.h"
#include "core/alphabet.h"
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
    CopybookWindow copybook(board.fontFiles(), board.soundPlayer(),
                            chosen ? quint8(chosen) : alphabet::capitalA, &board);
    copybook.chooseSpeed(ModelAnimation::speedForDelay(board.Delai));
    Progress progress(Progress::defaultPath());
    copybook.setProgress(&progress);
    copybook.setPrintModule(moduleIn(board.Repertoire, printModuleFileName));
    copybook.exec();
}
