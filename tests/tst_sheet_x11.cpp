// The real program with its real fonts under an X server: the word sheet
// opened from the word image, a word typed with real clicks on the on-screen
// keys, Enter, and the joined word on the screen.
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

const QStringList fontNames = {"AnimSans.pol", "AnimSans1.pol", "AnimSans2.pol", "AnimAvec.pol",
                               "AnimPonctu.pol"};

// Windows are told apart by exact size: the main window and the sheet differ by 7 pixels in height
// alone, so a change to either layout must be carried over here.
const QSize mainSize(632, 446);
const QSize sheetSize(632, 453);
// Positions here are relative to their window; click() adds the window's place on the screen.
const QPoint wordImage(286 + 30, 10 + 20);
const QPoint keyboard(107, 76);                   // Panel5, in the sheet
const QRect boardArea(12 + 6, 302 + 6, 596, 127); // PaintBox1, in the sheet
// Leaves out a 4-pixel margin on each side: 417 by 49 becomes 409 by 41, or 16769 pixels.
const QRect fieldArea(103 + 4, 18 + 4, 417 - 8, 49 - 8);
const QRgb boardGreen = qRgb(1, 61, 20);
const QRgb cream = qRgb(255, 251, 225);

// Blocks for up to 10 seconds and returns standard output alone. A program that can't be started
// gives an empty string, which callers see as no result.
QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(10000);
    return QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
}

// Polls about every 50 ms, with the event loop running in between. The condition may store what it
// finds, as the window searches below do. It is tried once more after the time is up, so a slow
// last round still counts.
template <typename Condition> bool waitUntil(Condition condition, int timeoutMs = 15000)
{
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < timeoutMs) {
        if (condition())
            return true;
        QTest::qWait(50);
    }
    return condition();
}

QImage screenshot()
{
    QProcess import;
    import.start("import", {"-window", "root", "png:-"});
    import.waitForFinished(10000);
    // RGB32 makes the pixels opaque, so they compare equal to qRgb values. A failed capture gives
    // a null image.
    return QImage::fromData(import.readAllStandardOutput(), "PNG")
        .convertToFormat(QImage::Format_RGB32);
}

int pixelsOf(const QImage &image, const QRect &area, QRgb colour)
{
    int n = 0;
    // QRect's bottom and right are the last row and column inside it, hence the inclusive bounds.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += image.pixel(x, y) == colour;
    return n;
}

// The leftmost and rightmost columns of an area that hold a white pixel.
std::pair<int, int> whiteColumns(const QImage &image, const QRect &area)
{
    // Both stay -1 when the area holds no white pixel.
    int first = -1, last = -1;
    for (int x = area.left(); x <= area.right(); ++x) {
        for (int y = area.top(); y <= area.bottom(); ++y) {
            if (image.pixel(x, y) == qRgb(255, 255, 255)) {
                if (first < 0)
                    first = x;
                last = x;
                // One white pixel is enough to count the column.
                break;
            }
        }
    }
    return {first, last};
}

struct Window
{
    QString id;
    QPoint origin;
};

// The program's visible window of the given size, once it is mapped.
std::optional<Window> findWindow(qint64 pid, QSize size)
{
    // One id per line. A process can own several visible windows, so each is measured until one
    // has the wanted size.
    const QString ids = run("xdotool", {"search", "--onlyvisible", "--pid", QString::number(pid)});
    for (const QString &id : ids.split('\n', Qt::SkipEmptyParts)) {
        QMap<QString, int> values;
        for (const QString &line :
             run("xdotool", {"getwindowgeometry", "--shell", id}).split('\n')) {
            // With --shell the geometry comes as KEY=value lines, such as WIDTH=632; other lines
            // are passed over.
            const QStringList pair = line.split('=');
            if (pair.size() == 2)
                values[pair[0]] = pair[1].toInt();
        }
        if (values.value("WIDTH") == size.width() && values.value("HEIGHT") == size.height())
            return Window{id, {values.value("X"), values.value("Y")}};
    }
    return std::nullopt;
}

void click(const Window &window, QPoint at)
{
    const QPoint screen = window.origin + at;
    run("xdotool", {"mousemove", "--sync", QString::number(screen.x()), QString::number(screen.y()),
                    "click", "1"});
}

// The centre of an on-screen key, from its place in the keyboard panel.
QPoint key(int left, int top)
{
    // key(142, 83) gives (107 + 142 + 12, 76 + 83 + 10) = (261, 169) in the sheet.
    return keyboard + QPoint(left + 12, top + 10);
}

} // namespace

class TestSheetX11 : public QObject
{
    Q_OBJECT

private slots:
    void typedWordIsWrittenJoinedUp();
};

void TestSheetX11::typedWordIsWrittenJoinedUp()
{
    QVERIFY2(!qEnvironmentVariableIsEmpty("DISPLAY"), "needs an X server");
    for (const QString &name : fontNames) {
        QVERIFY2(QFile::exists(QStringLiteral(VELISK_BIN_DIR "/") + name),
                 "the stroke fonts must stand beside the program");
    }
    // The program runs from a copy, with its working directory elsewhere, so the fonts can be
    // found beside the program but not through the current directory. The directories are declared
    // before the process and so outlive it.
    QTemporaryDir installed, runtime, elsewhere;
    QVERIFY(QFile::copy(QStringLiteral(VELISK_BIN_DIR "/velisk"), installed.filePath("velisk")));
    for (const QString &name : fontNames)
        QVERIFY(QFile::copy(QStringLiteral(VELISK_BIN_DIR "/") + name, installed.filePath(name)));

    QProcess velisk;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // A runtime directory of its own keeps this run apart from a Velisk already open in the
    // session.
    environment.insert("XDG_RUNTIME_DIR", runtime.path());
    environment.insert("QT_QPA_PLATFORM", "xcb");
    velisk.setProcessEnvironment(environment);
    velisk.setWorkingDirectory(elsewhere.path());
    velisk.start(installed.filePath("velisk"), {});
    QVERIFY(velisk.waitForStarted());
    // A failed QVERIFY returns from the function at once; the guard still ends the program, before
    // its QProcess and the directories are destroyed.
    auto stop = qScopeGuard([&velisk] {
        velisk.kill();
        velisk.waitForFinished(5000);
    });

    std::optional<Window> main;
    // The condition also assigns: main holds the window as soon as one is found, and is empty
    // after each failed try.
    QVERIFY(waitUntil([&] { return bool(main = findWindow(velisk.processId(), mainSize)); }));
    QTest::qWait(300);
    click(*main, wordImage);

    std::optional<Window> sheet;
    QVERIFY(waitUntil([&] { return bool(sheet = findWindow(velisk.processId(), sheetSize)); }));
    QCOMPARE(run("xdotool", {"getwindowname", sheet->id}), QString("Tramon 1.0 - Velisk"));
    // Takes a new picture of the whole screen at each call and cuts out the sheet. The origin was
    // read once, so the sheet must not move during the test.
    auto sheetShot = [&] { return screenshot().copy(QRect(sheet->origin, sheetSize)); };
    // The green shows that the board has been painted. Counting white before that would say
    // nothing about an empty board.
    QVERIFY(waitUntil([&] { return pixelsOf(sheetShot(), boardArea, boardGreen) > 0; }));
    QCOMPARE(pixelsOf(sheetShot(), boardArea, qRgb(255, 255, 255)), 0);

    const QPoint m = key(142, 83), a = key(134, 61); // Bouton42 м, Bouton29 а
    for (const QPoint &at : {m, a, m, a})
        click(*sheet, at);
    // Four letters in the field: its cream gives way to their black strokes.
    QVERIFY(waitUntil([&] {
        // The field has 16769 pixels, so this waits until more than 100 of them are no longer
        // cream.
        const QImage shot = sheetShot();
        return pixelsOf(shot, fieldArea, cream) < fieldArea.width() * fieldArea.height() - 100;
    }));

    // The key goes to the window that has the focus, so the sheet must have it before Return is
    // sent.
    run("xdotool", {"windowfocus", "--sync", sheet->id});
    run("xdotool", {"key", "Return"});

    // The word counts as finished when two pictures at least 300 ms apart hold the same number of
    // white pixels, above zero. Counts of 0, 120, 340, 340 would settle at the fourth; starting
    // from -1 keeps the first picture from matching.
    int last = -1;
    QVERIFY(waitUntil([&] {
        QTest::qWait(300);
        const int now = pixelsOf(sheetShot(), boardArea, qRgb(255, 255, 255));
        const bool settled = now > 0 && now == last;
        last = now;
        return settled;
    }));
    const QImage shot = sheetShot();
    // The word starts near the pen's start and runs on unbroken for four letters.
    const auto [first, lastColumn] = whiteColumns(shot, boardArea);
    QVERIFY(first - boardArea.left() < 20);
    QVERIFY(lastColumn - first > 40);
    // A column without white between the two ends would be a gap, meaning that the letters are not
    // joined.
    for (int x = first; x <= lastColumn; ++x)
        QVERIFY2(pixelsOf(shot, QRect(x, boardArea.top(), 1, boardArea.height()),
                          qRgb(255, 255, 255)) > 0,
                 qPrintable(QString("no dot in column %1").arg(x - boardArea.left())));

    // Keeps the picture for a person to look at when the variable names a file.
    const QString saveTo = qEnvironmentVariable("VELISK_SHEET_SCREENSHOT");
    if (!saveTo.isEmpty())
        QVERIFY(shot.save(saveTo, "PNG"));
}

// The test draws nothing itself, so it needs no GUI application object; the windows belong to the
// separate program.
QTEST_GUILESS_MAIN(TestSheetX11)
#include "tst_sheet_x11.moc"
