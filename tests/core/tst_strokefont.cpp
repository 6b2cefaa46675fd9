// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/errors.h"
#include "core/pointcursor.h"
#include "core/strokefont.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

QByteArray marker(quint8 code)
{
    return QByteArray("`") + char(code) + '`';
}

QList<QByteArray> linesOf(const StrokeFont &font)
{
    QList<QByteArray> lines;
    for (qsizetype i = 0; i < font.lineCount(); ++i)
        lines.append(font.line(i));
    return lines;
}

// A font of the given lines, each ended by CR LF.
StrokeFont fontOf(const QList<QByteArray> &lines)
{
    return StrokeFont::fromBytes(lines.join("\r\n") + "\r\n");
}

} // namespace

class TestStrokeFont : public QObject
{
    Q_OBJECT

private slots:
    void cutsLines_data();
    void cutsLines();
    void loadsFileBytesUndecoded();
    void unreadableFileRaisesOpenError();
    void lookup_data();
    void lookup();
    void readingPastTheEndRaisesListIndexError();
    void copiesShareLinesButStayFonts();
    void pointLine_data();
    void pointLine();
};

void TestStrokeFont::cutsLines_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QList<QByteArray>>("lines");

    const QList<QByteArray> abc = {"a", "b", "c"};
    QTest::newRow("CR LF") << QByteArray("a\r\nb\r\nc\r\n") << abc;
    QTest::newRow("lone CR") << QByteArray("a\rb\rc\r") << abc;
    QTest::newRow("lone LF") << QByteArray("a\nb\nc\n") << abc;
    QTest::newRow("mixed ends") << QByteArray("a\rb\nc\r\n") << abc;
    QTest::newRow("last line without end") << QByteArray("a\r\nb\r\nc") << abc;
    QTest::newRow("LF CR is two ends") << QByteArray("a\n\rb") << QList<QByteArray>{"a", "", "b"};
    QTest::newRow("empty line in the middle")
        << QByteArray("a\r\n\r\nb\r\n") << QList<QByteArray>{"a", "", "b"};
    QTest::newRow("empty lines at the end") << QByteArray("a\n\n") << QList<QByteArray>{"a", ""};
    QTest::newRow("NUL ends the text")
        << QByteArray("a\r\nb\0c\r\nd", 9) << QList<QByteArray>{"a", "b"};
    QTest::newRow("empty file") << QByteArray() << QList<QByteArray>{};
    QTest::newRow("only a line end") << QByteArray("\r\n") << QList<QByteArray>{""};
    QTest::newRow("spaces kept") << QByteArray(" 1 2 \n") << QList<QByteArray>{" 1 2 "};
}

void TestStrokeFont::cutsLines()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QList<QByteArray>, lines);
    QCOMPARE(linesOf(StrokeFont::fromBytes(bytes)), lines);
}

void TestStrokeFont::loadsFileBytesUndecoded()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("f.pol"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    const QByteArray bytes("head\r\n\xC0\xFF\xB8\r\n`\xC0`\n20");
    file.write(bytes);
    file.close();

    const StrokeFont font = StrokeFont::load(path);
    QCOMPARE(linesOf(font), (QList<QByteArray>{"head", "\xC0\xFF\xB8", "`\xC0`", "20"}));
}

void TestStrokeFont::unreadableFileRaisesOpenError()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("absent.pol"));
    try {
        StrokeFont::load(path);
        QFAIL("no error raised");
    } catch (const FileOpenError &error) {
        QCOMPARE(error.message(), QStringLiteral("Impossible d'ouvrir le fichier ") + path);
    }
}

void TestStrokeFont::lookup_data()
{
    QTest::addColumn<QList<QByteArray>>("lines");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("found"); // -1: not found

    const QByteArray a = marker(0xC0);
    QTest::newRow("record after the header")
        << QList<QByteArray>{"h", "h", a, "20", "1", "0 0 "} << 0xC0 << 2;
    QTest::newRow("marker on line 0")
        << QList<QByteArray>{a, "h", "x", "20", "1", "0 0 "} << 0xC0 << -1;
    QTest::newRow("marker on line 1")
        << QList<QByteArray>{"h", a, "x", "20", "1", "0 0 "} << 0xC0 << -1;
    QTest::newRow("marker on line n-3")
        << QList<QByteArray>{"h", "h", "x", a, "1", "0 0 "} << 0xC0 << 3;
    QTest::newRow("marker on line n-2")
        << QList<QByteArray>{"h", "h", "x", "y", a, "0 0 "} << 0xC0 << 4;
    QTest::newRow("marker on the last line")
        << QList<QByteArray>{"h", "h", "x", "y", "z", a} << 0xC0 << -1;
    QTest::newRow("three lines") << QList<QByteArray>{"h", "h", a} << 0xC0 << -1;
    QTest::newRow("four lines, marker on line 2")
        << QList<QByteArray>{"h", "h", a, "1"} << 0xC0 << 2;
    QTest::newRow("empty font") << QList<QByteArray>{} << 0xC0 << -1;
    QTest::newRow("first of two records wins")
        << QList<QByteArray>{"h", "h", a, "20", "1", "0 0 ", a, "30", "1", "1 1 "} << 0xC0 << 2;
    QTest::newRow("off the four-line grid")
        << QList<QByteArray>{"h", "h", "extra", a, "1", "2", ""} << 0xC0 << 3;
    QTest::newRow("marker followed by a space")
        << QList<QByteArray>{"h", "h", a + ' ', "20", "1", "0 0 "} << 0xC0 << -1;
    QTest::newRow("another letter")
        << QList<QByteArray>{"h", "h", a, "20", "1", "0 0 "} << 0xC1 << -1;
    QTest::newRow("backquote letter")
        << QList<QByteArray>{"h", "h", "```", "20", "1", "0 0 "} << 0x60 << 2;
    QTest::newRow("Yo") << QList<QByteArray>{"h", "h", marker(168), "20", "1", "0 0 "} << 168 << 2;
}

void TestStrokeFont::lookup()
{
    QFETCH(QList<QByteArray>, lines);
    QFETCH(int, code);
    QFETCH(int, found);
    const auto index = fontOf(lines).find(quint8(code));
    QCOMPARE(index.has_value() ? int(*index) : -1, found);
}

void TestStrokeFont::readingPastTheEndRaisesListIndexError()
{
    const StrokeFont font = fontOf({"h", "h", "x", "y", marker(0xC0), "5"});
    const auto m = font.find(0xC0);
    QVERIFY(m);
    QCOMPARE(font.line(*m + 1), QByteArray("5"));
    try {
        font.line(*m + 2);
        QFAIL("no error raised");
    } catch (const ListIndexError &error) {
        QCOMPARE(error.message(), QStringLiteral("Indice de liste hors limites (6)"));
    }
    QVERIFY_THROWS_EXCEPTION(ListIndexError, font.line(-1));
}

void TestStrokeFont::copiesShareLinesButStayFonts()
{
    const StrokeFont isolated = fontOf({"h", "h", marker(0xC0), "20", "1", "0 0 "});
    const StrokeFont medial = fontOf({"h", "h", marker(0xC1), "10", "1", "1 1 "});
    StrokeFont current = isolated;
    QCOMPARE(current, isolated);
    QCOMPARE(&current.line(2), &isolated.line(2));
    current = medial;
    QCOMPARE(current, medial);
    QVERIFY(!(current == isolated));
    QCOMPARE(isolated.line(2), marker(0xC0));
}

void TestStrokeFont::pointLine_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<int>("reads");
    QTest::addColumn<QList<int>>("numbers"); // read before the error, if any
    QTest::addColumn<bool>("fails");
    QTest::addColumn<QString>("message");

    const QString emptyText = QStringLiteral("'' n'est pas une valeur entière correcte");
    QTest::newRow("two dots") << QByteArray("10 20 30 40 ") << 4 << QList<int>{10, 20, 30, 40}
                              << false << QString();
    QTest::newRow("a third dot the line lacks")
        << QByteArray("10 20 30 40 ") << 6 << QList<int>{10, 20, 30, 40} << true << emptyText;
    QTest::newRow("two spaces") << QByteArray("10  20 ") << 2 << QList<int>{10} << true
                                << emptyText;
    QTest::newRow("space at the start")
        << QByteArray(" 10 20 ") << 1 << QList<int>{} << true << emptyText;
    QTest::newRow("negative x") << QByteArray("-5 7 ") << 2 << QList<int>{-5, 7} << false
                                << QString();
    QTest::newRow("last number without a space is read whole")
        << QByteArray("10 20 30 40") << 4 << QList<int>{10, 20, 30, 40} << false << QString();
    QTest::newRow("empty line") << QByteArray() << 1 << QList<int>{} << true << emptyText;
    QTest::newRow("malformed number")
        << QByteArray("1 2 3x 4 ") << 4 << QList<int>{1, 2} << true
        << QStringLiteral("'3x' n'est pas une valeur entière correcte");
    QTest::newRow("tab is no separator")
        << QByteArray("1\t2 ") << 1 << QList<int>{} << true
        << QStringLiteral("'1\t2' n'est pas une valeur entière correcte");
}

void TestStrokeFont::pointLine()
{
    QFETCH(QByteArray, line);
    QFETCH(int, reads);
    QFETCH(QList<int>, numbers);
    QFETCH(bool, fails);
    QFETCH(QString, message);

    PointCursor cursor(line);
    QList<int> read;
    QString raised;
    try {
        for (int i = 0; i < reads; ++i)
            read.append(cursor.next());
    } catch (const ConversionError &error) {
        raised = error.message();
    }
    QCOMPARE(read, numbers);
    QCOMPARE(!raised.isEmpty(), fails);
    QCOMPARE(raised, message);
}

QTEST_GUILESS_MAIN(TestStrokeFont)
#include "tst_strokefont.moc"
