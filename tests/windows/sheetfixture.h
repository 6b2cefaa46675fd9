// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The word sheet over a main window whose five fonts the test writes itself:
// every letter has one dot at (0, mark), the mark telling the form it was
// taken from, and a width of 10 unless a test gives another. The windows are
// made and joined as the program makes them.

#include "app/programwindows.h"
#include "board/Unit1.h"
#include "controls/paintbox.h"
#include "controls/wordfield.h"
#include "core/cp1251.h"
#include "sheet/UnitMot.h"

#include "support/errorboxes.h"
#include "support/fixturefont.h"
#include "support/pixels.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <set>

namespace fixture {

enum Mark
{
    Isolated = 0,
    Initial = 1,
    Final = 2,
    Medial = 3,
    Punctuation = 4
};

// Each form's font marks its dots with its own y.
inline Mark markOf(alphabet::Form form)
{
    switch (form) {
    case alphabet::Form::Isolated:
        return Isolated;
    case alphabet::Form::Initial:
        return Initial;
    case alphabet::Form::Final:
        return Final;
    case alphabet::Form::Medial:
        return Medial;
    case alphabet::Form::Punctuation:
        break;
    }
    return Punctuation;
}

struct Record
{
    int width = 10;
    int count = 1;
    QByteArray points; // empty: the form's mark dot
};

inline QByteArray bytes(const QString &text)
{
    return cp1251::fromUnicode(text).value();
}

inline quint8 code(const QString &character)
{
    return quint8(bytes(character).at(0));
}

// Records for the codes 33 to 255, but those left out; special records replace the usual ones.
inline QByteArray fontText(int mark, const std::map<quint8, int> &widths = {},
                           const std::set<quint8> &missing = {},
                           const std::map<quint8, Record> &special = {})
{
    QByteArray text = "header\r\nheader\r\n";
    for (int c = 33; c <= 255; ++c) {
        const auto letter = quint8(c);
        if (missing.count(letter))
            continue;
        Record record;
        if (const auto found = special.find(letter); found != special.end())
            record = found->second;
        else if (const auto width = widths.find(letter); width != widths.end())
            record.width = width->second;
        if (record.points.isEmpty() && record.count > 0)
            record.points = "0 " + QByteArray::number(mark) + " ";
        text += rawRecord(letter, QByteArray::number(record.width),
                          QByteArray::number(record.count), record.points);
    }
    return text;
}

// Widths that the worked examples of a word's composition use.
inline std::map<quint8, int> exampleWidths(Mark mark)
{
    switch (mark) {
    case Initial:
        return {{code("м"), 20}, {code("я"), 24}, {code("т"), 18}};
    case Medial:
        return {{code("а"), 16}, {code("м"), 22}};
    case Final:
        return {{code("а"), 18}, {code("ы"), 26}};
    case Punctuation:
        return {{code(","), 6}};
    case Isolated:
        break;
    }
    return {};
}

class Sheet
{
public:
    Sheet()
    {
        const bool written = writeFontSet(dir_.path(), [](alphabet::Form form) {
            const Mark mark = markOf(form);
            return fontText(mark, exampleWidths(mark));
        });
        if (!written)
            qFatal("cannot write the fixture fonts");
        windows_ = std::make_unique<ProgramWindows>(dir_.path() + QLatin1Char('/'));
        windows_->board().Delai = 0;
        sheet_ = &windows_->makeSheet();
    }

    // Gives every font the same special records and left-out codes.
    void setFonts(const std::set<quint8> &missing, const std::map<quint8, Record> &special)
    {
        for (auto [font, mark] : {std::pair{&Form1->PoliceSans, Isolated},
                                  {&Form1->PoliceSans1, Initial},
                                  {&Form1->PoliceSans2, Final},
                                  {&Form1->PoliceAvec, Medial},
                                  {&Form1->PolicePonctu, Punctuation}})
            *font = StrokeFont::fromBytes(fontText(mark, exampleWidths(mark), missing, special));
        Form1->PoliceCourante = Form1->PoliceSans;
    }

    TFicheMot &window() { return *sheet_; }
    TForm1 &mainWindow() { return windows_->board(); }
    WordField &field() { return *sheet_->findChild<WordField *>("RichEditMot"); }
    TPaintBox &board() { return *sheet_->findChild<TPaintBox *>("PaintBox1"); }

    template <typename Widget = QWidget> Widget &control(const char *name)
    {
        auto *widget = sheet_->findChild<Widget *>(QLatin1String(name));
        if (!widget)
            qFatal("no control %s", name);
        return *widget;
    }

    // Shown and active, with the field holding the focus, as a learner finds it.
    void show()
    {
        sheet_->show();
        sheet_->activateWindow();
        if (!QTest::qWaitForWindowActive(sheet_))
            qWarning("the sheet did not become active");
    }

    void setText(const QString &text) { field().setText(text); }
    QString text() { return field().text(); }

    // The white dots on the board, from left to right.
    QList<QPoint> dots()
    {
        QList<QPoint> found;
        const TPaintBox &box = board();
        for (int y = 0; y < box.image().height(); ++y)
            for (int x = 0; x < box.image().width(); ++x)
                if (box.pixel(x, y) == bgrColour::white)
                    found.append({x, y});
        std::sort(found.begin(), found.end(), [](QPoint a, QPoint b) {
            return std::pair(a.x(), a.y()) < std::pair(b.x(), b.y());
        });
        return found;
    }

private:
    QTemporaryDir dir_;
    std::unique_ptr<ProgramWindows> windows_;
    TFicheMot *sheet_ = nullptr;
};

// Runs an action at the n-th dispatch of pending events from now: an event
// posted while events are being sent waits for the next dispatch.
inline void atDispatch(int n, std::function<void()> action)
{
    QMetaObject::invokeMethod(
        qApp,
        [n, action = std::move(action)]() mutable {
            if (n <= 1)
                action();
            else
                atDispatch(n - 1, std::move(action));
        },
        Qt::QueuedConnection);
}

} // namespace fixture
