// SPDX-License-Identifier: GPL-3.0-or-later
// The committed stroke fonts in data/fonts, read with the program's own reader
// and placed in words by the word sheet's own placement.
#include "core/alphabet.h"
#include "core/cp1251.h"
#include "core/fontset.h"
#include "core/kerning.h"
#include "core/lettermodel.h"
#include "core/numbers.h"
#include "core/strokefont.h"
#include "core/strokes.h"
#include "core/tracer.h"
#include "core/wordplacement.h"
#include "support/fixturefont.h"
#include "support/fontmeasures.h"

#include <QFile>
#include <QRegularExpression>
#include <QTest>
#include <algorithm>
#include <array>
#include <optional>
#include <string>

namespace {

enum Form
{
    Isolated,
    Initial,
    Final,
    Medial
};
// The four letter forms, indexed by Form.
constexpr std::array<alphabet::Form, 4> letterForms = {
    alphabet::Form::Isolated, alphabet::Form::Initial, alphabet::Form::Final,
    alphabet::Form::Medial};
constexpr std::array<const char *, 4> formNames = {"isolated", "initial", "final", "medial"};

const QString fontDirectory = QStringLiteral(VELISK_SOURCE_DIR "/data/fonts/");

const char *fileOf(std::size_t form)
{
    return alphabet::fontFileName(letterForms[form]);
}

QList<quint8> capitals()
{
    return {alphabet::capitals.begin(), alphabet::capitals.end()};
}

QList<quint8> smallLetters()
{
    return {alphabet::smallLetters.begin(), alphabet::smallLetters.end()};
}

using fixture::code;

QByteArray nameOf(quint8 c)
{
    return QString(cp1251::toUnicode(c)).toUtf8();
}

bool touching(QPoint a, QPoint b)
{
    return std::abs(a.x() - b.x()) <= 1 && std::abs(a.y() - b.y()) <= 1;
}

// The strokes as the core cuts them at the pen's lifts, in whole dots.
QList<QList<QPoint>> dotStrokes(const QList<QPoint> &dots)
{
    QList<QList<QPoint>> strokes;
    for (const Stroke &stroke : strokesOf(dots)) {
        strokes.append(QList<QPoint>());
        for (QPointF p : stroke)
            strokes.last().append(p.toPoint());
    }
    return strokes;
}

// Where the exit stroke ends: the end of the stroke that reaches furthest to
// the right, so that the marks of ё and й, written after it, do not count.
QPoint exitEnd(const QList<QPoint> &dots)
{
    const auto strokes = dotStrokes(dots);
    qsizetype best = 0;
    int right = std::numeric_limits<int>::min();
    for (qsizetype s = 0; s < strokes.size(); ++s)
        for (QPoint p : strokes[s])
            if (p.x() >= right) {
                right = p.x();
                best = s;
            }
    return strokes[best].last();
}

QRect boundsOf(const QList<QPoint> &dots, int maxY = std::numeric_limits<int>::max())
{
    QRect box;
    for (QPoint p : dots)
        if (p.y() <= maxY)
            box = box.united(QRect(p, QSize(1, 1)));
    return box;
}

// How many strokes each letter is written in; one unless listed.
int strokeCount(quint8 c)
{
    static const QMap<QString, int> counts = {
        {"ё", 3}, {"й", 2}, {"ж", 3}, {"х", 2}, {"ы", 2}, {"э", 2}, {"Ё", 3},
        {"Й", 2}, {"А", 2}, {"Б", 2}, {"Г", 2}, {"Ж", 3}, {"К", 2}, {"Н", 2},
        {"П", 2}, {"Т", 3}, {"Ф", 2}, {"Х", 2}, {"Ы", 2}, {"Э", 2}, {"Я", 2},
    };
    return counts.value(cp1251::toUnicode(c), 1);
}

const QString modelFile = QStringLiteral(VELISK_SOURCE_DIR "/data/letters/letters.txt");

// The places where a model's pen turns back on purpose.
QList<QPointF> cuspsOf(const ModelLetter &model)
{
    QList<QPointF> cusps;
    for (const ModelStroke &stroke : model.strokes)
        for (const ModelElement &element : stroke)
            if (element.cusp)
                cusps.append(element.segments.first().p0);
    return cusps;
}

// The kinks of a line that lie more than 1.5 units from every cusp given
// (a kink is found within the half unit the line is resampled at).
QList<QPointF> kinksOffCusps(const QList<QPointF> &line, const QList<QPointF> &cusps)
{
    QList<QPointF> off;
    for (QPointF k : fontmeasures::kinks(line))
        if (std::none_of(cusps.begin(), cusps.end(), [k](QPointF c) {
                return std::hypot(k.x() - c.x(), k.y() - c.y()) <= 1.5;
            }))
            off.append(k);
    return off;
}

double distanceTo(QPointF p, const QList<QPointF> &line)
{
    double best = std::numeric_limits<double>::max();
    for (QPointF q : line)
        best = std::min(best, std::hypot(p.x() - q.x(), p.y() - q.y()));
    return best;
}

} // namespace

class TestFontData : public QObject
{
    Q_OBJECT

    FontFiles fonts;
    std::array<StrokeFont, 4> letterFonts;
    int joinY = 0;
    LetterModels committedModels;

private slots:
    void initTestCase();
    void exactFormat_data();
    void exactFormat();
    void coverage_data();
    void coverage();
    void geometry_data();
    void geometry();
    void strokes_data();
    void strokes();
    void penOrder_data();
    void penOrder();
    void entryAndExit_data();
    void entryAndExit();
    void joins_data();
    void joins();
    void ovals_data();
    void ovals();
    void joinDips_data();
    void joinDips();
    void heights_data();
    void heights();
    void slant_data();
    void slant();
    void corrections_data();
    void corrections();
    void modelsAreBuiltIn();
    void models_data();
    void models();
    void smoothness();
    void modelSlant();
    void stemFeet_data();
    void stemFeet();
    void entriesClear_data();
    void entriesClear();
    void legOfYa_data();
    void legOfYa();
};

void TestFontData::initTestCase()
{
    fonts = loadFontFiles(fontDirectory);
    QVERIFY(fonts.complete);
    for (std::size_t f = 0; f < letterForms.size(); ++f)
        letterFonts[f] = fonts.of(letterForms[f]);
    const auto a = readLetter(letterFonts[Initial], code("а"));
    QVERIFY(a);
    joinY = exitEnd(a->dots).y();
    QFile file(modelFile);
    QVERIFY(file.open(QIODevice::ReadOnly));
    committedModels = LetterModels::parse(file.readAll());
}

void TestFontData::exactFormat_data()
{
    QTest::addColumn<QString>("file");
    for (alphabet::Form form : alphabet::forms)
        QTest::newRow(alphabet::fontFileName(form)) << QString(alphabet::fontFileName(form));
}

void TestFontData::exactFormat()
{
    QFETCH(QString, file);
    const StrokeFont font = StrokeFont::load(fontDirectory + file);
    QVERIFY(font.lineCount() > 2);
    QVERIFY2(font.line(0).contains(file.toLatin1()), font.line(0).constData());
    QVERIFY2(font.line(1).contains("Marck Script"), font.line(1).constData());
    QCOMPARE((font.lineCount() - 2) % 4, 0);

    static const QRegularExpression marker("^`.`$", QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression number("^-?[0-9]+$");
    static const QRegularExpression pointLine("^(-?[0-9]+ )*$");
    QSet<char> seen;
    for (qsizetype m = 2; m < font.lineCount(); m += 4) {
        const QByteArray &mark = font.line(m);
        QVERIFY2(QString::fromLatin1(mark).contains(marker), qPrintable(QString("line %1").arg(m)));
        QVERIFY2(!seen.contains(mark[1]), "a second record of one letter is never read");
        seen.insert(mark[1]);
        QVERIFY2(QString::fromLatin1(font.line(m + 1)).contains(number),
                 font.line(m + 1).constData());
        QVERIFY2(QString::fromLatin1(font.line(m + 2)).contains(number),
                 font.line(m + 2).constData());
        const QByteArray &points = font.line(m + 3);
        QVERIFY2(QString::fromLatin1(points).contains(pointLine),
                 nameOf(quint8(mark[1])).constData());
        QCOMPARE(points.count(' '), 2 * parseInteger(font.line(m + 2)));
    }
}

void TestFontData::coverage_data()
{
    QTest::addColumn<int>("font");
    QTest::addColumn<QList<quint8>>("codes");
    const QList<quint8> letters = capitals() + smallLetters();
    for (int f = 0; f < 4; ++f)
        QTest::newRow(fileOf(std::size_t(f))) << f << letters;
    QTest::newRow(alphabet::fontFileName(alphabet::Form::Punctuation))
        << 4 << alphabet::punctuationCodes();
}

void TestFontData::coverage()
{
    QFETCH(int, font);
    QFETCH(QList<quint8>, codes);
    const StrokeFont &f = font < 4 ? letterFonts[std::size_t(font)] : fonts.ponctu;
    for (quint8 c : codes) {
        const auto letter = readLetter(f, c);
        QVERIFY2(letter, nameOf(c).constData());
        QVERIFY2(!letter->dots.isEmpty(), nameOf(c).constData());
    }
    QCOMPARE((f.lineCount() - 2) / 4, codes.size());
}

void TestFontData::geometry_data()
{
    QTest::addColumn<quint8>("letter");
    for (quint8 c : capitals() + smallLetters())
        QTest::newRow(nameOf(c).constData()) << c;
}

void TestFontData::geometry()
{
    QFETCH(quint8, letter);
    const QString name = cp1251::toUnicode(letter);
    const bool capital = alphabet::isCapital(letter);
    const QRect box = boundsOf(readLetter(letterFonts[Isolated], letter)->dots);

    // The letter board draws the capital at x 10 and its small letter at 100.
    QVERIFY2(box.left() >= 0, qPrintable(QString("left %1").arg(box.left())));
    QVERIFY2(box.right() <= (capital ? 85 : 70), qPrintable(QString("right %1").arg(box.right())));

    for (int f = 0; f < 4; ++f) {
        const QRect any = boundsOf(readLetter(letterFonts[std::size_t(f)], letter)->dots);
        QVERIFY2(any.top() >= -10 && any.bottom() <= 115,
                 qPrintable(QString("%1: y %2 to %3")
                                .arg(formNames[std::size_t(f)])
                                .arg(any.top())
                                .arg(any.bottom())));
    }

    // Every letter stands on the baseline; only the small letters' descenders
    // go far below it.
    static const QString descenders = "дзруфцщ";
    static const QString ascenders = "бвЁЙ";
    QVERIFY2(box.bottom() >= 72, qPrintable(QString("bottom %1, baseline 75").arg(box.bottom())));
    if (descenders.contains(name))
        QVERIFY2(box.bottom() >= 82, qPrintable(QString("descender ends at %1").arg(box.bottom())));
    else if (!capital)
        QVERIFY2(box.bottom() <= 79,
                 qPrintable(QString("bottom %1, baseline 75").arg(box.bottom())));

    if (capital && !ascenders.contains(name))
        QVERIFY2(box.top() >= 11 && box.top() <= 26,
                 qPrintable(QString("capital top %1").arg(box.top())));
    else if (capital)
        QVERIFY2(box.top() < 20,
                 qPrintable(QString("capital with its mark, top %1").arg(box.top())));
    else if (ascenders.contains(name) || name == "ф")
        QVERIFY2(box.top() <= 44, qPrintable(QString("ascender top %1").arg(box.top())));
    else if (name == "ё" || name == "й")
        QVERIFY2(box.top() < 47 && box.top() >= 30,
                 qPrintable(QString("mark top %1").arg(box.top())));
    else
        QVERIFY2(std::abs(box.top() - 50) <= 4,
                 qPrintable(QString("small letter top %1").arg(box.top())));
}

void TestFontData::strokes_data()
{
    QTest::addColumn<quint8>("letter");
    QTest::addColumn<int>("form");
    for (quint8 c : capitals() + smallLetters())
        for (int f = 0; f < 4; ++f)
            QTest::addRow("%s %s", nameOf(c).constData(), formNames[std::size_t(f)]) << c << f;
}

void TestFontData::strokes()
{
    QFETCH(quint8, letter);
    QFETCH(int, form);
    const QList<QPoint> dots = readLetter(letterFonts[std::size_t(form)], letter)->dots;
    for (qsizetype i = 1; i < dots.size(); ++i)
        QVERIFY2(dots[i] != dots[i - 1],
                 qPrintable(QString("dot %1 repeats the one before").arg(i)));
    const auto strokes = dotStrokes(dots);
    QString starts;
    for (const auto &s : strokes)
        starts += QString(" (%1,%2)").arg(s.first().x()).arg(s.first().y());
    QVERIFY2(strokes.size() == strokeCount(letter),
             qPrintable(QString("%1 strokes, starting at%2").arg(strokes.size()).arg(starts)));
    QVERIFY2(dots.size() >= 40 && dots.size() <= 600,
             qPrintable(QString("%1 dots").arg(dots.size())));
}

void TestFontData::penOrder_data()
{
    QTest::addColumn<quint8>("letter");
    QTest::addColumn<QString>("rule");
    for (const char *l : {"о", "а", "д", "с", "я"})
        QTest::newRow(l) << code(l) << "counter-clockwise from the upper right";
    QTest::newRow("е") << code("е") << "inner stroke first";
    for (const char *l : {"ё", "й", "Ё", "Й"})
        QTest::newRow(l) << code(l) << "marks after the body";
    for (const char *l : {"т", "ш", "м", "л"})
        QTest::newRow(l) << code(l) << "lead-in first";
    for (const char *l : {"о", "О"})
        QTest::newRow((l + std::string(" closed")).c_str()) << code(l) << "closed where it began";
    for (const char *l : {"ж", "х", "Х"})
        QTest::newRow(l) << code(l) << "two arcs back to back";
}

void TestFontData::penOrder()
{
    QFETCH(quint8, letter);
    QFETCH(QString, rule);
    const QList<QPoint> dots = readLetter(letterFonts[Isolated], letter)->dots;
    const QList<QPoint> first = dotStrokes(dots).first();
    const QRect body = boundsOf(first, 76);
    const QPoint start = dots.first();
    if (rule == "counter-clockwise from the upper right") {
        QVERIFY2(start.x() > body.center().x() && start.y() < body.center().y(),
                 qPrintable(QString("starts at %1,%2 in %3,%4 %5x%6")
                                .arg(start.x())
                                .arg(start.y())
                                .arg(body.left())
                                .arg(body.top())
                                .arg(body.width())
                                .arg(body.height())));
        // Counter-clockwise from the top: over to the left side before the bottom.
        qsizetype leftmost = 0, bottom = 0;
        for (qsizetype i = 0; i < first.size(); ++i) {
            if (first[i].y() > 76)
                break;
            if (first[i].x() < first[leftmost].x())
                leftmost = i;
            if (first[i].y() > first[bottom].y())
                bottom = i;
        }
        QVERIFY2(
            leftmost < bottom,
            qPrintable(QString("left side at dot %1, bottom at %2").arg(leftmost).arg(bottom)));
    } else if (rule == "inner stroke first") {
        QVERIFY2(start.y() > body.top() + 5 && start.y() < body.bottom() - 5,
                 qPrintable(QString("starts at y %1").arg(start.y())));
        QVERIFY2(start.x() < body.center().x(),
                 qPrintable(QString("starts at x %1").arg(start.x())));
        QVERIFY(dots[6].x() > start.x());
    } else if (rule == "marks after the body") {
        const auto strokes = dotStrokes(dots);
        QVERIFY(strokes.size() > 1);
        const int bodyTop = boundsOf(strokes.first()).top();
        for (qsizetype s = 1; s < strokes.size(); ++s)
            QVERIFY2(boundsOf(strokes[s]).bottom() < bodyTop,
                     qPrintable(QString("stroke %1 reaches y %2, the body's top is %3")
                                    .arg(s)
                                    .arg(boundsOf(strokes[s]).bottom())
                                    .arg(bodyTop)));
    } else if (rule == "lead-in first") {
        QVERIFY2(
            start.y() >= body.top() + 10,
            qPrintable(QString("starts at y %1, the top is %2").arg(start.y()).arg(body.top())));
        QVERIFY2(start.x() < body.center().x(),
                 qPrintable(QString("starts at x %1").arg(start.x())));
    } else if (rule == "closed where it began") {
        const QPoint end = first.last();
        QVERIFY2(std::abs(end.x() - start.x()) <= 2 && std::abs(end.y() - start.y()) <= 2,
                 qPrintable(QString("begins at %1,%2 and ends at %3,%4")
                                .arg(start.x())
                                .arg(start.y())
                                .arg(end.x())
                                .arg(end.y())));
    } else if (rule == "two arcs back to back") {
        // ")(": at half its height the first stroke stands right of both its
        // ends and the last left of both of its own, facing without crossing.
        const auto strokes = dotStrokes(dots);
        const auto waist = [](const QList<QPoint> &arc) {
            const QRect box = boundsOf(arc);
            const int middle = (box.top() + box.bottom()) / 2;
            return *std::min_element(arc.begin(), arc.end(), [middle](QPoint a, QPoint b) {
                return std::abs(a.y() - middle) < std::abs(b.y() - middle);
            });
        };
        const QList<QPoint> &left = strokes.first(), &right = strokes.last();
        const QPoint leftWaist = waist(left), rightWaist = waist(right);
        for (QPoint end : {left.first(), left.last()})
            QVERIFY2(leftWaist.x() >= end.x() + 3,
                     qPrintable(QString("the first arc ends at x %1, its waist is at %2")
                                    .arg(end.x())
                                    .arg(leftWaist.x())));
        for (QPoint end : {right.first(), right.last()})
            QVERIFY2(rightWaist.x() <= end.x() - 3,
                     qPrintable(QString("the last arc ends at x %1, its waist is at %2")
                                    .arg(end.x())
                                    .arg(rightWaist.x())));
        QVERIFY2(leftWaist.x() < rightWaist.x(),
                 qPrintable(QString("the arcs cross: waists at x %1 and %2")
                                .arg(leftWaist.x())
                                .arg(rightWaist.x())));
    } else {
        QFAIL("unknown rule");
    }
}

void TestFontData::entryAndExit_data()
{
    QTest::addColumn<quint8>("letter");
    for (quint8 c : capitals() + smallLetters())
        QTest::newRow(nameOf(c).constData()) << c;
}

void TestFontData::entryAndExit()
{
    QFETCH(quint8, letter);
    const QPoint joinStart(2 - kerning(letter), joinY);
    for (Form f : {Initial, Medial}) {
        const auto l = readLetter(letterFonts[f], letter);
        QCOMPARE(exitEnd(l->dots), QPoint(l->width, joinY));
    }
    for (Form f : {Final, Medial})
        QCOMPARE(readLetter(letterFonts[f], letter)->dots.first(), joinStart);
    // The joining strokes are added to one shape: every form holds the whole
    // isolated letter, and the plain forms leave room after it. Where an entry
    // comes in, it may stand for the start of the first stroke (the lead-in of
    // л, м, т, я): never more than half of that stroke, and nothing after it.
    const auto isolated = readLetter(letterFonts[Isolated], letter);
    const qsizetype firstStroke = dotStrokes(isolated->dots).first().size();
    for (Form f : {Initial, Final, Medial}) {
        const auto l = readLetter(letterFonts[f], letter);
        qsizetype leadIn = 0;
        for (qsizetype i = 0; i < isolated->dots.size(); ++i)
            if (!l->dots.contains(isolated->dots[i]))
                leadIn = f == Initial ? 0 : i + 1;
        QVERIFY2(leadIn <= firstStroke / 2,
                 qPrintable(QString("%1 leaves out %2 of the first stroke's %3 dots")
                                .arg(formNames[f])
                                .arg(leadIn)
                                .arg(firstStroke)));
        for (QPoint p : isolated->dots.mid(leadIn))
            QVERIFY2(l->dots.contains(p),
                     qPrintable(QString("%1 lacks %2,%3").arg(formNames[f]).arg(p.x()).arg(p.y())));
    }
    for (Form f : {Isolated, Final}) {
        const auto l = readLetter(letterFonts[f], letter);
        QVERIFY(l->width > boundsOf(l->dots).right());
    }

    // The exit is what the initial form adds to the isolated letter: from the
    // stroke's end it runs on to the join, never back left in a hook and never
    // up over both its ends.
    const QList<QPoint> initial = readLetter(letterFonts[Initial], letter)->dots;
    qsizetype from = 0;
    while (from < isolated->dots.size() && isolated->dots[from] == initial[from])
        ++from;
    QVERIFY(from > 0);
    const QList<QPoint> exit = initial.mid(from - 1, initial.size() - isolated->dots.size() + 1);
    const int highestEnd = std::min(exit.first().y(), exit.last().y());
    for (qsizetype i = 1; i < exit.size(); ++i) {
        QVERIFY2(
            exit[i].x() >= exit[i - 1].x(),
            qPrintable(
                QString("the exit turns back left at %1,%2").arg(exit[i].x()).arg(exit[i].y())));
        QVERIFY2(exit[i].y() >= highestEnd - 1,
                 qPrintable(QString("the exit rises to y %1 between ends at y %2 and %3")
                                .arg(exit[i].y())
                                .arg(exit.first().y())
                                .arg(exit.last().y())));
    }
}

void TestFontData::joins_data()
{
    QTest::addColumn<QByteArray>("word");
    for (quint8 first : smallLetters() + capitals())
        for (quint8 second : smallLetters()) {
            const QByteArray pair = QByteArray(1, char(first)) + char(second);
            QTest::newRow((nameOf(first) + nameOf(second)).constData()) << pair;
        }
}

void TestFontData::joins()
{
    QFETCH(QByteArray, word);
    // The pair as a word of its own (initial, final) and inside a longer one
    // (both medial).
    const QByteArray inside = word.right(1) + word + word.right(1);
    for (const QByteArray &w : {word, inside}) {
        const QList<wordplacement::PlacedLetter> letters = wordplacement::placeWord(w, fonts);
        QCOMPARE(letters.size(), w.size());
        for (qsizetype i = 0; i + 1 < letters.size(); ++i) {
            const QPoint end = exitEnd(letters[i].dots);
            const QPoint next = letters[i + 1].dots.first();
            QVERIFY2(touching(end, next),
                     qPrintable(QString("in %1, %2 ends at %3,%4 and %5 starts at %6,%7")
                                    .arg(cp1251::toUnicode(w))
                                    .arg(cp1251::toUnicode(letters[i].code))
                                    .arg(end.x())
                                    .arg(end.y())
                                    .arg(cp1251::toUnicode(letters[i + 1].code))
                                    .arg(next.x())
                                    .arg(next.y())));
        }
    }
}

void TestFontData::ovals_data()
{
    QTest::addColumn<quint8>("letter");
    for (const char *l : {"а", "д", "о", "б", "ю", "я"})
        QTest::newRow(l) << code(l);
}

void TestFontData::ovals()
{
    QFETCH(quint8, letter);
    // The oval sits between the x-height and the baseline; a gap of 2 units
    // is a pen that touches its start again, one wider reads as "c" and "ı".
    const QList<QPoint> dots = readLetter(letterFonts[Isolated], letter)->dots;
    const double gap = fontmeasures::ovalGap(dots, 52, 74);
    QVERIFY2(gap <= 2, qPrintable(QString("the oval is open by %1 units").arg(gap)));
    // The page of elements and the lessons show it by its name.
    const ModelLetter *model = committedModels.find(QString::fromLatin1(fileOf(Isolated)), letter);
    QVERIFY(model);
    QStringList names;
    for (const ModelStroke &stroke : model->strokes)
        for (const ModelElement &element : stroke)
            names << element.name;
    QVERIFY2(names.contains(QStringLiteral("oval")), qPrintable(names.join(", ")));
    // б's bowl comes first, so no form loops over its top: a closed loop
    // above the x-height reads as в or 8.
    if (cp1251::toUnicode(letter) == u'б')
        for (int f = 0; f < 4; ++f)
            for (const auto &hole :
                 fontmeasures::holes(readLetter(letterFonts[std::size_t(f)], letter)->dots, 0))
                QVERIFY2(hole.centreY >= 48 || hole.area < 12,
                         qPrintable(QString("%1: a loop of %2 around y %3")
                                        .arg(formNames[std::size_t(f)])
                                        .arg(hole.area)
                                        .arg(hole.centreY)));
}

void TestFontData::joinDips_data()
{
    QTest::addColumn<quint8>("letter");
    for (quint8 c : capitals() + smallLetters())
        QTest::newRow(nameOf(c).constData()) << c;
}

void TestFontData::joinDips()
{
    QFETCH(quint8, letter);
    // Every join meets at one point at the join height, so the join of any
    // pair sinks as far as the deeper of the first letter's exit and the
    // second's entry: each is held to a pen's width under the join.
    // The exit is what the initial form adds to the isolated letter; the
    // medial form leaves the body by the same dots.
    const QList<QPoint> isolated = readLetter(letterFonts[Isolated], letter)->dots;
    const QList<QPoint> initial = readLetter(letterFonts[Initial], letter)->dots;
    qsizetype from = 0;
    while (from < isolated.size() && isolated[from] == initial[from])
        ++from;
    QVERIFY(from > 0);
    const int exitDip = fontmeasures::joinDip(
        initial.mid(from - 1, initial.size() - isolated.size() + 1), {}, joinY);
    QVERIFY2(exitDip <= 2, qPrintable(QString("the exit sinks %1 units").arg(exitDip)));
    // Nor does the exit go back over the letter (the top of a bowl, a tail
    // drawn down and up again): beyond its first dots, no run of it keeps to
    // the letter's own line.
    const QList<QPoint> exit = initial.mid(from - 1, initial.size() - isolated.size() + 1);
    int run = 0, longest = 0;
    for (qsizetype i = 4; i < exit.size(); ++i) {
        const bool onLetter = std::any_of(isolated.begin(), isolated.end(),
                                          [&](QPoint p) { return touching(p, exit[i]); });
        run = onLetter ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    // Several capitals (Б, Г, Д, Р, Ц, Ъ, Ь) still leave along their own
    // base or bowl; the small letters, which joins are mostly made of, do
    // not, but for ь and ъ, which end where their bowl closes on the stem and
    // leave along its top (over it, the exit would read as a crossbar).
    if (alphabet::isSmall(letter) && letter != code("ь") && letter != code("ъ"))
        QVERIFY2(longest <= 3, qPrintable(QString("the exit retraces %1 dots").arg(longest)));
    for (Form f : {Final, Medial}) {
        const int dip = fontmeasures::joinDip({}, readLetter(letterFonts[f], letter)->dots, joinY);
        QVERIFY2(dip <= 2,
                 qPrintable(QString("%1 entry sinks %2 units").arg(formNames[f]).arg(dip)));
    }
}

void TestFontData::heights_data()
{
    QTest::addColumn<QString>("letters");
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("bottom");
    QTest::addColumn<int>("band");
    // The small letters' tall strokes rise about as far above the x-height
    // (50) as the deep ones go below the baseline (75); capitals stand on it.
    QTest::newRow("tall") << "бвф" << 25 << -1 << 5;
    QTest::newRow("deep") << "друфз" << -1 << 103 << 4;
    QTest::newRow("capitals on the line") << "АБВГДЕЁЖИЙКЛМНОПРСТФХЧШЪЫЬЭЮЯ" << -1 << 75 << 4;
    QTest::newRow("capitals with tails") << "ЦЩУЗ" << -1 << 95 << 15;
    // Л, М and К stand on their feet: hanging below the line, they limp.
    QTest::newRow("feet on the line") << "ЛМК" << -1 << 75 << 2;
}

void TestFontData::heights()
{
    QFETCH(QString, letters);
    QFETCH(int, top);
    QFETCH(int, bottom);
    QFETCH(int, band);
    for (QChar l : letters) {
        const quint8 c = quint8(cp1251::fromUnicode(QString(l)).value().at(0));
        // The body alone, as the isolated form holds it: the joins are the
        // join test's business.
        const QRect box = boundsOf(readLetter(letterFonts[Isolated], c)->dots);
        if (top >= 0)
            QVERIFY2(std::abs(box.top() - top) <= band,
                     qPrintable(QString("%1 rises to %2").arg(l).arg(box.top())));
        if (bottom >= 0)
            QVERIFY2(std::abs(box.bottom() - bottom) <= band,
                     qPrintable(QString("%1 reaches down to %2").arg(l).arg(box.bottom())));
    }
}

void TestFontData::slant_data()
{
    QTest::addColumn<quint8>("letter");
    for (quint8 c : alphabet::lettersByCode())
        QTest::newRow(nameOf(c).constData()) << c;
}

void TestFontData::slant()
{
    QFETCH(quint8, letter);
    // One slant for every letter, fitted to the straight down-strokes of its
    // model: the school's 25 degrees from the vertical (65 to the line),
    // within two. The letters with stems must show one; those of curves
    // alone (о, с, з …) may have none to fit.
    static const QString stems = "иншщцпрутгдлкйьъыюфАГДЛМНПТЦЧЩЮЯ";
    double sum = 0, weight = 0;
    for (const ModelStroke &stroke :
         committedModels.find(QString::fromLatin1(fileOf(Isolated)), letter)->strokes)
        for (auto [lean, drop] : fontmeasures::downStrokeLeans(sampledStroke(stroke))) {
            sum += lean * drop;
            weight += drop;
        }
    if (stems.contains(cp1251::toUnicode(letter)))
        QVERIFY2(weight > 0, "no straight down-stroke to fit");
    if (weight > 0)
        QVERIFY2(std::abs(sum / weight - 25) <= 2,
                 qPrintable(QString("leans %1 degrees").arg(sum / weight)));
}

void TestFontData::corrections_data()
{
    QTest::addColumn<quint8>("letter");
    QTest::addColumn<QString>("rule");
    for (const char *l : {"э", "Э"})
        QTest::newRow(l) << code(l) << "a short tongue, the exit from the arc";
    QTest::newRow("А") << code("А") << "no loop, the stem written once";
    QTest::newRow("Р") << code("Р") << "the bowl in the top half";
    QTest::newRow("о") << code("о") << "an even oval";
    for (const char *l : {"Ц", "Щ", "ц", "щ"})
        QTest::newRow(l) << code(l) << "a short tail down ending in a small loop";
    for (const char *l : {"ь", "ъ"})
        QTest::newRow(l) << code(l) << "no crossbar, the bowl closed on the stem";
    for (const char *l : {"Т", "Ш", "Щ", "т"})
        QTest::newRow(l) << code(l) << "parallel stems of one height";
    QTest::newRow("Р") << code("Р") << "a short join, the small letter under the bowl";
    QTest::newRow("Э") << code("Э") << "a short join clear of the arc";
    QTest::newRow("Я") << code("Я") << "begun at the capital line";
    QTest::newRow("б") << code("б")
                       << "a join from the flag, arched over and rounded into the join";
    for (const char *l : {"О", "Ю", "в"})
        QTest::newRow(l) << code(l) << "a join from high up, rounded into the join";
    for (const char *l : {"ш", "щ", "е", "ё"})
        QTest::newRow(l) << code(l) << "a join into the first stroke without a knot";
    QTest::newRow("л") << code("л") << "rising in an arc from the baseline to the top";
}

void TestFontData::corrections()
{
    QFETCH(quint8, letter);
    QFETCH(QString, rule);
    const QList<QPoint> isolated = readLetter(letterFonts[Isolated], letter)->dots;
    const auto strokes = dotStrokes(isolated);
    if (rule == "a short tongue, the exit from the arc") {
        QCOMPARE(strokes.size(), 2);
        // The tongue is a bar inside the arc, clear of it and of its right
        // side; were it to reach through, it would read as the join.
        const QRect arc = boundsOf(strokes[0]);
        for (QPoint p : strokes[1])
            QVERIFY2(arc.contains(p) && p.x() <= arc.right() - 2 &&
                         std::none_of(strokes[0].begin(), strokes[0].end(),
                                      [p](QPoint a) { return touching(a, p); }),
                     qPrintable(QString("the tongue reaches %1,%2, the arc spans x %3 to %4, y "
                                        "%5 to %6, or touches it there")
                                    .arg(p.x())
                                    .arg(p.y())
                                    .arg(arc.left())
                                    .arg(arc.right())
                                    .arg(arc.top())
                                    .arg(arc.bottom())));
        // The exit is what the initial and medial forms add after the arc's
        // last dot.
        for (Form f : {Initial, Medial}) {
            const QList<QPoint> joined = readLetter(letterFonts[f], letter)->dots;
            const qsizetype at = joined.indexOf(strokes[0].last());
            QVERIFY2(at >= 0 && at + 1 < joined.size() && touching(joined[at], joined[at + 1]) &&
                         !isolated.contains(joined[at + 1]),
                     qPrintable(QString("%1: the exit does not leave from the arc's end %2,%3")
                                    .arg(formNames[f])
                                    .arg(strokes[0].last().x())
                                    .arg(strokes[0].last().y())));
        }
    } else if (rule == "no loop, the stem written once") {
        // The left stroke rises to the top and the stem comes down from it;
        // the crossbar crosses the stem once.
        const int loop = fontmeasures::largestLoop(isolated);
        const int retrace = fontmeasures::longestRetrace(isolated);
        const QString figures =
            QString("a stroke closes a loop of %1, the pen goes back over %2 dots in a row")
                .arg(loop)
                .arg(retrace);
        QVERIFY2(loop < 12, qPrintable(figures));
        // The sharp turn at the top touches for a few dots; a stem drawn
        // twice, for the length of the stem.
        QVERIFY2(retrace <= 6, qPrintable(figures));
    } else if (rule == "the bowl in the top half") {
        // The bowl is written last: from its right side, its rightmost point,
        // it comes back to the stem no lower than halfway down to the
        // baseline. One the full height reads as Д.
        const ModelStroke &last =
            committedModels.find(QString::fromLatin1(fileOf(Isolated)), letter)->strokes.last();
        const QList<QPointF> model = sampledStroke(last);
        const auto right = std::max_element(model.begin(), model.end(),
                                            [](QPointF a, QPointF b) { return a.x() < b.x(); });
        double bowlBottom = 0, stemTop = 75;
        for (auto it = model.begin(); it != model.end(); ++it) {
            stemTop = std::min(stemTop, it->y());
            if (it >= right)
                bowlBottom = std::max(bowlBottom, it->y());
        }
        const double half = (stemTop + 75) / 2;
        QVERIFY2(
            bowlBottom <= half + 3,
            qPrintable(QString("the bowl reaches y %1, halfway is %2").arg(bowlBottom).arg(half)));
    } else if (rule == "an even oval") {
        // Turned half a turn about the middle of its box, the oval lies on
        // itself within a pen's width: no side fuller than the other.
        QList<QPointF> oval;
        for (const ModelStroke &stroke :
             committedModels.find(QString::fromLatin1(fileOf(Isolated)), letter)->strokes)
            oval += sampledStroke(stroke);
        QRectF box;
        for (QPointF p : oval)
            box = box.united(QRectF(p, QSizeF(1e-9, 1e-9)));
        double worst = 0;
        for (QPointF p : oval)
            worst = std::max(worst, distanceTo(2 * box.center() - p, oval));
        QVERIFY2(worst <= 1.5, qPrintable(QString("turned about its middle, the oval is %1 units "
                                                  "off itself")
                                              .arg(worst)));
    } else if (rule == "a short tail down ending in a small loop") {
        // Below the baseline the last stroke closes a small loop of its own
        // and goes no deeper than a tail of д or у would.
        const QList<QPoint> &tail = strokes.last();
        QList<QPoint> below;
        for (QPoint p : tail)
            if (p.y() > 76)
                below.append(p);
        QVERIFY(!below.isEmpty());
        QVERIFY2(boundsOf(below).bottom() <= 92,
                 qPrintable(QString("the tail reaches y %1").arg(boundsOf(below).bottom())));
        int loop = 0;
        for (const auto &hole : fontmeasures::holes(tail, 0))
            if (hole.centreY > 76)
                loop = std::max(loop, hole.area);
        QVERIFY2(loop > 0, "the tail closes no loop");
    } else if (rule == "no crossbar, the bowl closed on the stem") {
        // Down the stem to the foot, round the bowl and back to the stem, where
        // the letter ends: a stroke going on over the bowl reads as ѣ.
        QCOMPARE(strokes.size(), 1);
        const QList<QPoint> &line = strokes.first();
        const auto top = std::min_element(line.begin(), line.end(),
                                          [](QPoint a, QPoint b) { return a.y() < b.y(); });
        const auto foot = std::max_element(line.begin(), line.end(),
                                           [](QPoint a, QPoint b) { return a.y() < b.y(); });
        QVERIFY(top < foot);
        const QList<QPoint> stem(top, foot);
        QList<QPointF> stemLine;
        for (QPoint p : stem)
            stemLine.append(QPointF(p));
        const QPoint end = line.last();
        QVERIFY2(distanceTo(QPointF(end), stemLine) <= 1.5,
                 qPrintable(QString("the letter ends at %1,%2, %3 units off its stem")
                                .arg(end.x())
                                .arg(end.y())
                                .arg(distanceTo(QPointF(end), stemLine))));
        int bowlTop = 75;
        for (auto it = foot; it != line.end(); ++it)
            bowlTop = std::min(bowlTop, it->y());
        QVERIFY2(bowlTop >= end.y() - 2,
                 qPrintable(QString("after the bowl the line rises to y %1 over its end at y %2")
                                .arg(bowlTop)
                                .arg(end.y())));
    } else if (rule == "parallel stems of one height") {
        // Each run of the model going down more than half the letter's
        // height is a stem: they lean alike and start at one height.
        struct Stem
        {
            double top, bottom, lean;
        };
        std::vector<Stem> stems;
        for (const ModelStroke &stroke :
             committedModels.find(QString::fromLatin1(fileOf(Isolated)), letter)->strokes) {
            const QList<QPointF> line = fontmeasures::resampled(sampledStroke(stroke), 0.5);
            qsizetype i = 0;
            while (i + 1 < line.size()) {
                qsizetype j = i;
                while (j + 1 < line.size() && line[j + 1].y() >= line[j].y() - 0.05)
                    ++j;
                if (line[j].y() - line[i].y() >= (alphabet::isCapital(letter) ? 30 : 18)) {
                    // The lean of the middle half, from the vertical.
                    const double top = line[i].y(), drop = line[j].y() - top;
                    const auto at = [&](double y) {
                        qsizetype k = i;
                        while (k < j && line[k].y() < y)
                            ++k;
                        return line[k];
                    };
                    const QPointF upper = at(top + drop * 0.25), lower = at(top + drop * 0.75);
                    stems.push_back({top, line[j].y(),
                                     std::atan2(upper.x() - lower.x(), lower.y() - upper.y()) *
                                         180 / std::numbers::pi});
                }
                i = j + 1;
            }
        }
        QString figures;
        for (const Stem &s : stems)
            figures += QString(" [%1 to %2, %3 deg]")
                           .arg(s.top, 0, 'f', 1)
                           .arg(s.bottom, 0, 'f', 1)
                           .arg(s.lean, 0, 'f', 1);
        qInfo("%s stems:%s", nameOf(letter).constData(), qPrintable(figures));
        QCOMPARE(int(stems.size()), 3);
        const auto [lowLean, highLean] =
            std::minmax_element(stems.begin(), stems.end(),
                                [](const Stem &a, const Stem &b) { return a.lean < b.lean; });
        const auto [highTop, lowTop] = std::minmax_element(
            stems.begin(), stems.end(), [](const Stem &a, const Stem &b) { return a.top < b.top; });
        QVERIFY2(highLean->lean - lowLean->lean <= 2, qPrintable(figures));
        QVERIFY2(lowTop->top - highTop->top <= 2, qPrintable(figures));
    } else if (rule.startsWith("a short join")) {
        // The join runs from the last stroke to where the small letter
        // begins: under Р's bowl, which stands above the small letter, or
        // just clear of Э's arc, which it crosses rising from the foot.
        const ModelLetter *model =
            committedModels.find(QString::fromLatin1(fileOf(Initial)), letter);
        double length = 0, right = -1e9;
        QPointF end;
        for (const ModelStroke &stroke : model->strokes)
            for (const ModelElement &element : stroke) {
                const QList<QPointF> line = sampledStroke(ModelStroke{element});
                for (qsizetype i = 0; element.name == "exit" && i + 1 < line.size(); ++i)
                    length +=
                        std::hypot(line[i + 1].x() - line[i].x(), line[i + 1].y() - line[i].y());
                if (element.name == "exit")
                    end = line.last();
                else
                    for (QPointF p : line)
                        right = std::max(right, p.x());
            }
        const QString figures = QString("the join is %1 units long and ends at x %2, the letter "
                                        "reaching x %3")
                                    .arg(length, 0, 'f', 1)
                                    .arg(end.x(), 0, 'f', 1)
                                    .arg(right, 0, 'f', 1);
        qInfo("%s: %s", nameOf(letter).constData(), qPrintable(figures));
        if (rule.endsWith("under the bowl"))
            QVERIFY2(end.x() < right, qPrintable(figures));
        else
            QVERIFY2(end.x() <= right + 4, qPrintable(figures));
        // Back under the arc from the foot, the join is longer than most
        // capitals' (about 22 units), but never twice as long.
        if (rule.endsWith("clear of the arc")) {
            std::vector<double> others;
            for (quint8 c : capitals()) {
                double l = 0;
                for (const ModelStroke &stroke :
                     committedModels.find(QString::fromLatin1(fileOf(Initial)), c)->strokes)
                    for (const ModelElement &element : stroke) {
                        const QList<QPointF> line = sampledStroke(ModelStroke{element});
                        for (qsizetype i = 0; element.name == "exit" && i + 1 < line.size(); ++i)
                            l += std::hypot(line[i + 1].x() - line[i].x(),
                                            line[i + 1].y() - line[i].y());
                    }
                others.push_back(l);
            }
            std::sort(others.begin(), others.end());
            const double usual = others[others.size() / 2];
            QVERIFY2(length <= 2 * usual, qPrintable(QString("%1; a capital's join is %2 units")
                                                         .arg(figures)
                                                         .arg(usual, 0, 'f', 1)));
        }
    } else if (rule == "begun at the capital line") {
        // The capital line is where most capitals rise to (those with marks
        // or a tall stem aside); the letter is begun there, from the top of
        // its bowl, and reaches no higher.
        std::vector<int> tops;
        for (quint8 c : capitals())
            if (!QString("ЁЙФ").contains(cp1251::toUnicode(c)))
                tops.push_back(boundsOf(readLetter(letterFonts[Isolated], c)->dots).top());
        std::sort(tops.begin(), tops.end());
        const int line = tops[tops.size() / 2], top = boundsOf(isolated).top();
        const QPoint start = isolated.first();
        const QString figures = QString("%1 begins at %2,%3 and rises to y %4, the capital line "
                                        "is at y %5")
                                    .arg(nameOf(letter))
                                    .arg(start.x())
                                    .arg(start.y())
                                    .arg(top)
                                    .arg(line);
        qInfo("%s", qPrintable(figures));
        QVERIFY2(std::abs(start.y() - line) <= 2 && std::abs(top - line) <= 1, qPrintable(figures));
    } else if (rule == "a join into the first stroke without a knot") {
        // The join meets the upstroke a few units from where it comes in,
        // nearly in its direction: handles longer than that way tie a knot,
        // and so does a join brought down to a stroke begun under it (е's).
        for (const Form form : {Medial, Final}) {
            const ModelStroke first =
                committedModels.find(QString::fromLatin1(fileOf(form)), letter)->strokes.first();
            ModelStroke entry;
            for (const ModelElement &element : first)
                if (element.name == "entry")
                    entry.append(element);
            QList<QPointF> line = sampledStroke(entry);
            const QList<QPointF> after = sampledStroke(ModelStroke{first[entry.size()]});
            for (QPointF p : after)
                if (std::hypot(p.x() - line.last().x(), p.y() - line.last().y()) <= 3)
                    line.append(p);
            const QList<QPointF> corners = fontmeasures::kinks(line);
            QVERIFY2(corners.isEmpty(),
                     qPrintable(QString("%1 form: the join turns sharply at %2,%3")
                                    .arg(form == Medial ? "medial" : "final")
                                    .arg(corners.value(0).x(), 0, 'f', 1)
                                    .arg(corners.value(0).y(), 0, 'f', 1)));
        }
    } else if (rule == "rising in an arc from the baseline to the top") {
        // From its start on the baseline to its top, where the stem comes
        // down, the first element bows up to the left of the straight way
        // between them: along the line and up at the end, it lies flat.
        const QList<QPointF> line = sampledStroke(
            committedModels.find(QString::fromLatin1(fileOf(Isolated)), letter)->strokes.first());
        const auto top = std::min_element(line.begin(), line.end(),
                                          [](QPointF a, QPointF b) { return a.y() < b.y(); });
        const auto foot =
            std::max_element(line.begin(), top, [](QPointF a, QPointF b) { return a.y() < b.y(); });
        QVERIFY2(foot->y() >= 73 && line.first().y() >= 70,
                 qPrintable(QString("begun at y %1, down to y %2 before the top")
                                .arg(line.first().y(), 0, 'f', 1)
                                .arg(foot->y(), 0, 'f', 1)));
        // Halfway up, how far left of the chord the line passes.
        const double half = (foot->y() + top->y()) / 2;
        const auto middle = std::find_if(foot, top, [half](QPointF p) { return p.y() <= half; });
        const double chordX =
            foot->x() + (top->x() - foot->x()) * (foot->y() - half) / (foot->y() - top->y());
        const QString figures =
            QString("from %1,%2 to the top at %3,%4 the line passes halfway up %5 units left of "
                    "the straight way")
                .arg(foot->x(), 0, 'f', 1)
                .arg(foot->y(), 0, 'f', 1)
                .arg(top->x(), 0, 'f', 1)
                .arg(top->y(), 0, 'f', 1)
                .arg(chordX - middle->x(), 0, 'f', 1);
        qInfo("%s: %s", nameOf(letter).constData(), qPrintable(figures));
        QVERIFY2(chordX - middle->x() >= 1.5, qPrintable(figures));
    } else if (rule.startsWith("a join from")) {
        // Coming down from high above, a join that falls straight hooks up
        // into the join height at a corner; from б's flag it reads as the
        // arch of п unless the pen first goes on over to the right.
        const ModelLetter *model =
            committedModels.find(QString::fromLatin1(fileOf(Initial)), letter);
        ModelStroke exit;
        for (const ModelStroke &stroke : model->strokes)
            for (const ModelElement &element : stroke)
                if (element.name == "exit")
                    exit.append(element);
        const QList<QPointF> line = sampledStroke(exit);
        QVERIFY(line.size() > 1);
        const QList<QPointF> corners = fontmeasures::kinks(line);
        double fall = 0;
        for (QPointF p : line)
            if (p.x() <= line.first().x() + 10)
                fall = std::max(fall, p.y() - line.first().y());
        const QString figures =
            QString("the join leaves at %1,%2, falls %3 units in its first 10 to the right and "
                    "turns sharply %4 times%5")
                .arg(line.first().x(), 0, 'f', 1)
                .arg(line.first().y(), 0, 'f', 1)
                .arg(fall, 0, 'f', 1)
                .arg(corners.size())
                .arg(corners.isEmpty() ? QString()
                                       : QString(", first at %1,%2")
                                             .arg(corners.first().x(), 0, 'f', 1)
                                             .arg(corners.first().y(), 0, 'f', 1));
        qInfo("%s: %s", nameOf(letter).constData(), qPrintable(figures));
        QVERIFY2(corners.isEmpty(), qPrintable(figures));
        if (rule.contains("arched"))
            QVERIFY2(fall <= 10, qPrintable(figures));
    } else {
        QFAIL("unknown rule");
    }
}

// The program draws and judges the models it was built with: the committed
// ones, each the model of its record.
void TestFontData::modelsAreBuiltIn()
{
    QFile committed(modelFile), builtIn(QStringLiteral(":/letters/letters.txt"));
    QVERIFY(committed.open(QIODevice::ReadOnly));
    QVERIFY(builtIn.open(QIODevice::ReadOnly));
    QCOMPARE(builtIn.readAll(), committed.readAll());
    for (std::size_t f = 0; f < 4; ++f)
        for (quint8 c : capitals() + smallLetters())
            QVERIFY2(modelOf(letterFonts[f], c) ==
                         LetterModels::shipped().find(QString::fromLatin1(fileOf(f)), c),
                     qPrintable(QString("%1 %2").arg(cp1251::toUnicode(c)).arg(formNames[f])));
    // A font of other letters has no model: its dots are the model.
    QCOMPARE(modelOf(StrokeFont::fromBytes(
                         "Velisk stroke font AnimSans.pol, x\r\n\r\n`\xE0`\r\n9\r\n2\r\n"
                         "1 1 2 2 \r\n"),
                     0xE0),
             nullptr);
}

void TestFontData::models_data()
{
    QTest::addColumn<quint8>("letter");
    QTest::addColumn<int>("form");
    for (quint8 c : capitals() + smallLetters())
        for (int f = 0; f < 4; ++f)
            QTest::addRow("%s %s", nameOf(c).constData(), formNames[std::size_t(f)]) << c << f;
}

void TestFontData::models()
{
    QFETCH(quint8, letter);
    QFETCH(int, form);
    const ModelLetter *model =
        committedModels.find(QString::fromLatin1(fileOf(std::size_t(form))), letter);
    QVERIFY(model);
    const auto record = readLetter(letterFonts[std::size_t(form)], letter);
    QCOMPARE(model->width, record->width);
    // Every element is named, by the school's names; joins only where the
    // form joins.
    static const QStringList names = {
        "entry", "exit",     "stem", "stem with hook",    "oval", "loop",
        "arch",  "upstroke", "hook", "connecting stroke", "tail", "dot"};
    const bool entry = form == Final || form == Medial, exit = form == Initial || form == Medial;
    int entries = 0, exits = 0;
    QList<QPointF> curve;
    for (const ModelStroke &stroke : model->strokes) {
        QVERIFY(!stroke.isEmpty());
        for (const ModelElement &element : stroke) {
            QVERIFY2(names.contains(element.name), qPrintable(element.name));
            entries += element.name == "entry";
            exits += element.name == "exit";
        }
        curve += sampledStroke(stroke);
    }
    QVERIFY2(entry ? entries > 0 : entries == 0, qPrintable(QString("%1 entries").arg(entries)));
    QVERIFY2(exit ? exits > 0 : exits == 0, qPrintable(QString("%1 exits").arg(exits)));
    QVERIFY(model->strokes.first().first().name ==
            (entry ? "entry" : model->strokes.first().first().name));
    // The record's dots are drawn from the curves: each on them, and the
    // curves nowhere without a dot (one dropped at the tip of a cusp, where
    // the line is kept one dot thin, leaves the tip a dot and a half away).
    for (QPoint p : record->dots)
        QVERIFY2(distanceTo(QPointF(p), curve) <= 1.0,
                 qPrintable(QString("dot %1,%2 is %3 units off the curve")
                                .arg(p.x())
                                .arg(p.y())
                                .arg(distanceTo(QPointF(p), curve))));
    QList<QPointF> dots;
    for (QPoint p : record->dots)
        dots.append(QPointF(p));
    for (QPointF p : curve)
        QVERIFY2(distanceTo(p, dots) <= 1.6,
                 qPrintable(QString("the curve at %1,%2 has no dot").arg(p.x()).arg(p.y())));
    // Smooth: the line turns sharply only where the pen turns back on purpose.
    const QList<QPointF> cusps = cuspsOf(*model);
    for (const ModelStroke &stroke : model->strokes) {
        if (stroke.size() == 1 && stroke.first().name == "dot")
            continue;
        const QList<QPointF> off = kinksOffCusps(sampledStroke(stroke), cusps);
        QVERIFY2(
            off.isEmpty(),
            qPrintable(
                QString("a kink at %1,%2 is no cusp").arg(off.value(0).x()).arg(off.value(0).y())));
    }
}

// The school hand turns back on purpose only where its letters do: the feet
// and tops of the stems, the start of an oval. Everywhere else the line has
// no turn sharper than 35 degrees within a unit, where the records' dots,
// joined, have some 4,000.
void TestFontData::smoothness()
{
    int cusps = 0, kinks = 0, dotKinks = 0;
    const QString file = QString::fromLatin1(fileOf(Isolated));
    for (quint8 c : capitals() + smallLetters()) {
        const ModelLetter *model = committedModels.find(file, c);
        QVERIFY(model);
        cusps += int(cuspsOf(*model).size());
        for (const ModelStroke &stroke : model->strokes)
            if (stroke.first().name != "dot")
                kinks += int(fontmeasures::kinks(sampledStroke(stroke)).size());
        for (const Stroke &stroke : strokesOf(readLetter(letterFonts[Isolated], c)->dots))
            dotKinks += int(fontmeasures::kinks(stroke).size());
    }
    qInfo("66 letters: %d kinks on the curves, %d cusps marked; %d kinks on the dots", kinks, cusps,
          dotKinks);
    QVERIFY2(cusps <= 250, qPrintable(QString("%1 cusps").arg(cusps)));
    QVERIFY(dotKinks > 10 * kinks);
}

// The school slant over the whole alphabet: the median down-stroke of the
// models within half a degree of 25 from the vertical.
void TestFontData::modelSlant()
{
    const QString file = QString::fromLatin1(fileOf(Isolated));
    // Straight runs down that are no stems: the sides of Ю's oval, the tails
    // of Щ and щ rounding into their loops.
    const QString curves = QStringLiteral("ЮЩщ");
    std::vector<double> all;
    QStringList off;
    for (quint8 c : capitals() + smallLetters())
        for (const ModelStroke &stroke : committedModels.find(file, c)->strokes)
            for (auto [lean, drop] : fontmeasures::downStrokeLeans(sampledStroke(stroke))) {
                all.push_back(lean);
                if (std::abs(lean - 25) > 2 && !curves.contains(cp1251::toUnicode(c)))
                    off << QString("%1 %2").arg(nameOf(c)).arg(lean, 0, 'f', 1);
            }
    QVERIFY2(off.isEmpty(), qPrintable("down-strokes off the slant: " + off.join(", ")));
    QVERIFY(all.size() > 60);
    std::sort(all.begin(), all.end());
    const double median = all[all.size() / 2];
    const auto within =
        std::count_if(all.begin(), all.end(), [](double lean) { return std::abs(lean - 25) <= 2; });
    qInfo("%d down-strokes, median %.2f degrees, %d within 2 of 25, from %.1f to %.1f",
          int(all.size()), median, int(within), all.front(), all.back());
    QVERIFY2(std::abs(median - 25) <= 0.5, qPrintable(QString("median %1").arg(median)));
}

void TestFontData::stemFeet_data()
{
    QTest::addColumn<quint8>("letter");
    for (quint8 c : capitals() + smallLetters())
        QTest::newRow(nameOf(c).constData()) << c;
}

// A stem, a down-stroke from the letter's top to its lower part that ends
// where the pen turns back or lifts, ends on the baseline or goes on well
// below it in a tail; one that stops short of the line stands in the air,
// one a little past it reads as a slip of the pen. (A down-stroke that rounds
// into a bowl or a cup, as in У, or an arc, as in Ж, is no stem.)
void TestFontData::stemFeet()
{
    QFETCH(quint8, letter);
    const ModelLetter *model = committedModels.find(QString::fromLatin1(fileOf(Isolated)), letter);
    QVERIFY(model);
    const QList<QPointF> cusps = cuspsOf(*model);
    const double top = alphabet::isCapital(letter) ? 35 : 53;
    QString stops;
    for (const ModelStroke &stroke : model->strokes) {
        const QList<QPointF> line = sampledStroke(stroke);
        for (QPointF foot : fontmeasures::downStrokeFeet(line)) {
            // The run's top: the highest point before its foot since the
            // line last came up.
            qsizetype at = line.indexOf(foot);
            double runTop = foot.y();
            for (qsizetype k = at; k > 0 && line[k - 1].y() <= runTop + 0.5; --k)
                if (line[k - 1].y() < runTop) {
                    runTop = line[k - 1].y();
                    at = k - 1;
                }
            const auto near = [foot](QPointF p) {
                return std::hypot(p.x() - foot.x(), p.y() - foot.y()) <= 2;
            };
            // Straight over its middle, off its chord by under a pen's width
            // and a half: an arc coming down to the middle of Ж is no stem.
            const qsizetype end = line.indexOf(foot);
            const QPointF a = line[at], d = foot - a;
            double bend = 0;
            for (qsizetype k = at + (end - at) / 5; k <= end - (end - at) / 5; ++k)
                bend = std::max(
                    bend, std::abs(d.x() * (line[k].y() - a.y()) - d.y() * (line[k].x() - a.x())) /
                              std::hypot(d.x(), d.y()));
            const bool stem = runTop <= top && foot.y() >= 60 && bend <= 2.8 &&
                              (near(line.last()) || std::any_of(cusps.begin(), cusps.end(), near));
            if (stem && !(foot.y() >= 72.5 && foot.y() <= 77) && foot.y() < 84)
                stops += QString(" %1,%2").arg(foot.x(), 0, 'f', 1).arg(foot.y(), 0, 'f', 1);
        }
    }
    QVERIFY2(stops.isEmpty(), qPrintable("stems stop at" + stops));
}

void TestFontData::entriesClear_data()
{
    QTest::addColumn<quint8>("letter");
    for (const char *l : {"а", "д", "о", "с", "ф", "я", "б"})
        QTest::newRow(l) << code(l);
}

// A letter begun at the top right of its oval is reached there, by a line
// that keeps clear of the oval's own or lies on it (the way up its side, which
// the pen comes back down): running beside it, as a join rising inside the
// oval along its upper side does, it leaves a double line. No stretch of the
// entry lies between 0.6 and 2.5 units of the letter's line (the pen is 1.9
// wide) for longer than a crossing at 50 degrees does (5 units).
void TestFontData::entriesClear()
{
    QFETCH(quint8, letter);
    for (Form f : {Final, Medial}) {
        const ModelLetter *model = committedModels.find(QString::fromLatin1(fileOf(f)), letter);
        QVERIFY(model);
        const ModelStroke &first = model->strokes.first();
        qsizetype entries = 0;
        while (entries < first.size() && first[entries].name == "entry")
            ++entries;
        QVERIFY(entries > 0);
        const QList<QPointF> entry = sampledStroke(first.mid(0, entries));
        const QList<QPointF> rest = sampledStroke(first.mid(entries));
        double beside = 0, run = 0;
        for (qsizetype i = 1; i < entry.size(); ++i) {
            const double d = distanceTo(entry[i], rest);
            run = d >= 0.6 && d < 2.5 ? run + std::hypot(entry[i].x() - entry[i - 1].x(),
                                                         entry[i].y() - entry[i - 1].y())
                                      : 0;
            beside = std::max(beside, run);
        }
        // Nor does it cut across the letter on its way, as into б's oval from
        // the left, which reads as θ: once on the line, it stays there.
        QPointF crossed(-1, -1);
        bool on = false;
        for (QPointF p : entry) {
            const double d = distanceTo(p, rest);
            if (d < 0.6)
                on = true;
            else if (on && d > 1.5 && crossed.x() < 0)
                crossed = p;
        }
        QVERIFY2(crossed.x() < 0, qPrintable(QString("%1: the entry crosses the letter near %2,%3")
                                                 .arg(formNames[f])
                                                 .arg(crossed.x(), 0, 'f', 1)
                                                 .arg(crossed.y(), 0, 'f', 1)));
        qInfo("%s %s: the entry runs %.1f units beside the letter's line",
              nameOf(letter).constData(), formNames[f], beside);
        QVERIFY2(beside <= 5,
                 qPrintable(QString("%1: the entry runs %2 units beside the letter's line")
                                .arg(formNames[f])
                                .arg(beside, 0, 'f', 1)));
    }
}

void TestFontData::legOfYa_data()
{
    QTest::addColumn<int>("form");
    for (int f = 0; f < 4; ++f)
        QTest::newRow(formNames[std::size_t(f)]) << f;
}

// я stands on its leg in every form: from the bowl the leg goes down to the
// left, its foot on the baseline left of the bowl's middle, leaning like the
// letters' other strokes, not lying along the line. A join that took the
// leg's place came in flat under the bowl.
void TestFontData::legOfYa()
{
    QFETCH(int, form);
    const ModelLetter *model =
        committedModels.find(QString::fromLatin1(fileOf(std::size_t(form))), code("я"));
    QVERIFY(model);
    QList<QPointF> line;
    for (const ModelElement &element : model->strokes.first())
        if (element.name != "entry" && element.name != "exit")
            line += sampledStroke(ModelStroke{element});
    QRectF bowl;
    for (QPointF p : line)
        if (p.y() < 68)
            bowl = bowl.united(QRectF(p, QSizeF(1e-9, 1e-9)));
    const auto foot = std::min_element(line.begin(), line.end(), [](QPointF a, QPointF b) {
        return (a.y() >= 72 ? a.x() : 1e9) < (b.y() >= 72 ? b.x() : 1e9);
    });
    QVERIFY2(foot->y() >= 72 && foot->x() < bowl.center().x(),
             qPrintable(QString("the lowest left point is %1,%2, the bowl's middle at x %3")
                            .arg(foot->x(), 0, 'f', 1)
                            .arg(foot->y(), 0, 'f', 1)
                            .arg(bowl.center().x(), 0, 'f', 1)));
    // The leg: the line on from the foot, 8 units along it.
    auto it = foot;
    double length = 0;
    while (it + 1 != line.end() && length < 8) {
        length += std::hypot((it + 1)->x() - it->x(), (it + 1)->y() - it->y());
        ++it;
    }
    const double rise =
        std::atan2(foot->y() - it->y(), it->x() - foot->x()) * 180 / std::numbers::pi;
    qInfo("the leg's foot at %.1f,%.1f, rising at %.1f degrees", foot->x(), foot->y(), rise);
    QVERIFY2(rise >= 20 && rise <= 60,
             qPrintable(QString("the leg rises at %1 degrees to the line").arg(rise, 0, 'f', 1)));
}

QTEST_GUILESS_MAIN(TestFontData)
#include "tst_fontdata.moc"
