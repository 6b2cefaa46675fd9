// SPDX-License-Identifier: GPL-3.0-or-later
// The word sheet on a screen of a given size: under 700 pixels wide it covers
// the screen, its board at the bottom and widened; otherwise it keeps its size.
// Run as: tst_sheet_screen <screen WxH> <expected sheet WxH>.
#include "windows/sheetfixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryFile>

namespace {

QSize screenSize;
QSize expectedSize;

QSize parseSize(const char *text)
{
    const QList<QByteArray> parts = QByteArray(text).split('x');
    return parts.size() == 2 ? QSize(parts[0].toInt(), parts[1].toInt()) : QSize();
}

} // namespace

class TestSheetScreen : public QObject
{
    Q_OBJECT

private slots:
    void sheetFitsTheScreen();
};

void TestSheetScreen::sheetFitsTheScreen()
{
    QCOMPARE(QGuiApplication::primaryScreen()->geometry().size(), screenSize);
    fixture::Sheet sheet;
    sheet.show();
    TFicheMot &window = sheet.window();

    QCOMPARE(window.size(), expectedSize);
    const int width = expectedSize.width();
    const int height = expectedSize.height();
    QCOMPARE(sheet.control("Panel1").geometry(), QRect(QPoint(0, 0), expectedSize));
    QCOMPARE(sheet.control("Panel3").geometry(), QRect(12, height - 12 - 139, width - 24, 139));
    const int boardWidth = width - 36;
    QCOMPARE(sheet.board().size(), QSize(boardWidth, 127));
    QCOMPARE(sheet.board().image().size(), QSize(boardWidth, 127));
    QCOMPARE(sheet.board().pixel(boardWidth - 3, 85), fixture::bgrColour::teal);
    QCOMPARE(sheet.board().pixel(boardWidth - 2, 85), fixture::bgrColour::wordBoardGreen);

    // A word composed on the widened board clears all of it.
    sheet.board().plot(boardWidth - 1, 10, fixture::bgrColour::white);
    sheet.setText("мама");
    QTest::keyClick(&sheet.field(), Qt::Key_Return);
    QCOMPARE(sheet.board().pixel(boardWidth - 1, 10), fixture::bgrColour::wordBoardGreen);
    QCOMPARE(sheet.board().pixel(boardWidth - 3, 85), fixture::bgrColour::teal);

    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    QCOMPARE(window.geometry().center(), screen.center());
}

int main(int argc, char *argv[])
{
    if (argc < 3) {
        qCritical("usage: %s <screen WxH> <expected sheet WxH>", argv[0]);
        return 2;
    }
    screenSize = parseSize(argv[1]);
    expectedSize = parseSize(argv[2]);

    QTemporaryFile config;
    if (!config.open())
        return 2;
    const QJsonObject screen{{"name", "screen"},
                             {"x", 0},
                             {"y", 0},
                             {"width", screenSize.width()},
                             {"height", screenSize.height()},
                             {"logicalDpi", 96},
                             {"logicalBaseDpi", 96},
                             {"dpr", 1}};
    config.write(QJsonDocument(QJsonObject{{"screens", QJsonArray{screen}}}).toJson());
    config.flush();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.fileName().toLocal8Bit());

    QApplication application(argc, argv);
    TestSheetScreen test;
    return QTest::qExec(&test, 1, argv);
}

#include "tst_sheet_screen.moc"
