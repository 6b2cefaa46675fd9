// SPDX-License-Identifier: GPL-3.0-or-later
// What composing a whole word costs at the rocket speed (no pause): the form
// switches, the dots, the dispatch at the top of every character and after
// every dot, on the sheet shown as a learner sees it. Run it offscreen or under
// an X server (QT_QPA_PLATFORM=xcb) to see what the window system adds.
#include "board/Unit1.h"
#include "controls/paintbox.h"
#include "controls/wordfield.h"
#include "core/cp1251.h"
#include "sheet/UnitMot.h"

#include <QApplication>
#include <QElapsedTimer>

#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    TForm1 form(QStringLiteral(VELISK_BIN_DIR "/"));
    Form1 = &form;
    TFicheMot sheet;
    FicheMot = &sheet;
    sheet.show();
    Form1->Delai = 0;

    // The longest text the field takes: 26 characters, two words.
    const QString word = QStringLiteral("здравствуйте прекрасная ёж");
    auto *field = sheet.findChild<WordField *>(QStringLiteral("RichEditMot"));
    field->setText(word);

    constexpr int rounds = 50;
    qint64 dots = 0;
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < rounds; ++i) {
        field->deselect();
        sheet.ButtonOkClick();
        const QImage &board = sheet.findChild<TPaintBox *>(QStringLiteral("PaintBox1"))->image();
        if (i == 0) {
            for (int y = 0; y < board.height(); ++y)
                for (int x = 0; x < board.width(); ++x)
                    dots += board.pixel(x, y) == qRgb(255, 255, 255);
        }
    }
    const double msPerWord = double(timer.nsecsElapsed()) / 1e6 / rounds;
    std::printf("%d characters, %lld distinct dots: %.2f ms per composition, %.2f us per dot\n",
                int(word.size()), dots, msPerWord,
                dots > 0 ? msPerWord * 1000 / double(dots) : 0.0);
    FicheMot = nullptr;
    Form1 = nullptr;
    return 0;
}
