/*
 * Checks what Velisk's sound player really sends out, by playing into a private PulseAudio server
 * and measuring the recording. initTestCase makes the test tones, starts the server and points
 * PULSE_SERVER at it, so it must succeed before any test can run. Each playback test passes its
 * play() calls to record(), which captures the sink's monitor with parec and hands the raw data to
 * audible(), where sox trims the silence and reports length and level. The lengths are then
 * compared with the source file or with a computed time, within tolerances for delays.
 */
#include "board/sound.h"

#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

// The real sound path: Velisk's player into a private PulseAudio server whose
// only sink is a null sink; the sink's monitor is recorded and measured.
class TestSoundOutput : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void opensOutputAtFirstRequest();
    void playsTheFileAsked_data();
    void playsTheFileAsked();
    void newRequestCutsThePlayingOne_data();
    void newRequestCutsThePlayingOne();

private:
    struct Measure
    {
        double seconds = 0; // from the first to the last audible sample
        // Level of the trimmed sound; close to 0 when nothing was heard.
        double rms = 0;
    };

    QString run(const QString &program, const QStringList &arguments);
    Measure record(const std::function<void()> &during, int milliseconds);
    // From the first to the last sample above 1 % of full scale.
    Measure audible(const QStringList &input);
    int countOf(const QString &what);

    QTemporaryDir dir_;
    QString program_;
    QProcess server_;
    QString socket_;
};

QString TestSoundOutput::run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    // sox writes its stat report to standard error, so both channels are read as one.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    // A failure is a warning and does not stop the test. The warning uses up the output, so the
    // caller then gets an empty string, which counts as 0 items or measures as 0 seconds.
    if (!process.waitForFinished(20000) || process.exitCode() != 0)
        qWarning("%s failed: %s", qPrintable(program), process.readAll().constData());
    return QString::fromLocal8Bit(process.readAll());
}

void TestSoundOutput::initTestCase()
{
    // QFAIL in initTestCase keeps the other tests from running, so a missing tool is named once
    // instead of causing odd failures later.
    for (const char *tool : {"pulseaudio", "parec", "pactl", "sox"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            QFAIL(qPrintable(
                QStringLiteral("%1 is missing: run scripts/setup-debian.sh test").arg(tool)));
    }
    QVERIFY(dir_.isValid());
    // The closing slash matters: file names are appended directly to this string.
    program_ = dir_.filePath(QStringLiteral("programme")) + QLatin1Char('/');
    QVERIFY(QDir().mkpath(program_));
    // Steady tones tell apart how long each request sounded.
    run(QStringLiteral("sox"),
        {QStringLiteral("-n"), QStringLiteral("-r"), QStringLiteral("22050"), QStringLiteral("-c"),
         QStringLiteral("1"), QStringLiteral("-b"), QStringLiteral("16"),
         program_ + QStringLiteral("192.wav"), QStringLiteral("synth"), QStringLiteral("2.0"),
         QStringLiteral("sine"), QStringLiteral("440"), QStringLiteral("vol"),
         QStringLiteral("0.5")});
    run(QStringLiteral("sox"),
        {QStringLiteral("-n"), QStringLiteral("-r"), QStringLiteral("22050"), QStringLiteral("-c"),
         QStringLiteral("1"), QStringLiteral("-b"), QStringLiteral("16"),
         program_ + QStringLiteral("193.wav"), QStringLiteral("synth"), QStringLiteral("0.6"),
         QStringLiteral("sine"), QStringLiteral("880"), QStringLiteral("vol"),
         QStringLiteral("0.5")});
    // 0.6 s at 22050 samples of 2 bytes is 26460 bytes, so a smaller file means that sox did not
    // write the tone.
    QVERIFY(QFileInfo(program_ + QStringLiteral("193.wav")).size() > 20000);
    // Starts like a WAV file but holds no sound, for the row that expects the chime instead.
    QFile notSound(program_ + QStringLiteral("195.wav"));
    QVERIFY(notSound.open(QIODevice::WriteOnly) && notSound.write("RIFF, mais pas un son") > 0);
    notSound.close();

    const QString home = dir_.filePath(QStringLiteral("pulse"));
    QVERIFY(QDir().mkpath(home));
    socket_ = home + QStringLiteral("/native");
    // The server gets a home and runtime directory of its own and no PULSE_SERVER, which keeps it
    // apart from a sound server of the session.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home);
    environment.insert(QStringLiteral("PULSE_RUNTIME_PATH"), home + QStringLiteral("/run"));
    environment.remove(QStringLiteral("PULSE_SERVER"));
    environment.remove(QStringLiteral("DISPLAY"));
    server_.setProcessEnvironment(environment);
    server_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // -n skips the default configuration, so just the two modules named here are loaded. Without
    // daemonizing, the server stays a child process that cleanupTestCase can end, and the idle
    // time of -1 keeps it alive while no client is connected.
    server_.start(
        QStringLiteral("pulseaudio"),
        {QStringLiteral("-n"), QStringLiteral("--daemonize=no"),
         QStringLiteral("--exit-idle-time=-1"), QStringLiteral("--use-pid-file=no"),
         QStringLiteral("--disable-shm=yes"), QStringLiteral("--log-level=error"),
         QStringLiteral(
             "-L"), // No rewinds: a stream cut short must not take back what the monitor heard.
         QStringLiteral("module-null-sink sink_name=velisk rate=22050 channels=1 norewinds=1"),
         QStringLiteral("-L"),
         QStringLiteral("module-native-protocol-unix auth-anonymous=1 socket=") + socket_});
    QVERIFY2(server_.waitForStarted(5000), "pulseaudio did not start");
    // A started process isn't yet listening; clients can connect once the socket file exists.
    QVERIFY2(QTest::qWaitFor([&] { return QFileInfo::exists(socket_); }, 10000),
             "pulseaudio opened no socket");
    // Set in the test's own environment, so it applies to the player in this process and to pactl
    // and parec, which inherit it.
    qputenv("PULSE_SERVER", ("unix:" + socket_).toLocal8Bit());
    // The voices are not looked up where the test runs from.
    QVERIFY(QDir::setCurrent(dir_.path()));
}

void TestSoundOutput::cleanupTestCase()
{
    server_.terminate();
    if (!server_.waitForFinished(5000))
        server_.kill();
}

int TestSoundOutput::countOf(const QString &what)
{
    // The short listing has one line per object, so the number of lines that aren't empty is the
    // count. For clients it can include pactl's own connection, which is why that count is
    // compared with an earlier one and not with 0.
    const QString listing =
        run(QStringLiteral("pactl"), {QStringLiteral("list"), QStringLiteral("short"), what});
    return int(listing.split(QLatin1Char('\n'), Qt::SkipEmptyParts).size());
}

TestSoundOutput::Measure TestSoundOutput::record(const std::function<void()> &during,
                                                 int milliseconds)
{
    const QString raw = dir_.filePath(QStringLiteral("monitor.raw"));
    QProcess recorder;
    recorder.setStandardOutputFile(raw);
    recorder.start(QStringLiteral("parec"),
                   {QStringLiteral("--device=velisk.monitor"), QStringLiteral("--raw"),
                    QStringLiteral("--format=s16le"), QStringLiteral("--rate=22050"),
                    QStringLiteral("--channels=1"), QStringLiteral("--latency-msec=20")});
    // The QTest check macros return without a value, which doesn't fit a function that returns a
    // Measure, so a failure here aborts the program.
    if (!recorder.waitForStarted(5000))
        qFatal("parec did not start");
    // The recording must be under way before the sound starts.
    if (!QTest::qWaitFor([&] { return countOf(QStringLiteral("source-outputs")) > 0; }, 5000))
        qFatal("parec did not connect");
    QTest::qWait(200);
    during();
    // Runs the event loop while the sound plays. The time counts from the end of during(), and
    // must cover what is still to be heard then.
    QTest::qWait(milliseconds);
    // parec writes what it has got when it is interrupted.
    ::kill(pid_t(recorder.processId()), SIGINT);
    if (!recorder.waitForFinished(5000))
        recorder.kill();

    // Raw samples carry no header, so sox is told the format, which must match the one parec was
    // given above.
    return audible({QStringLiteral("-t"), QStringLiteral("raw"), QStringLiteral("-r"),
                    QStringLiteral("22050"), QStringLiteral("-e"), QStringLiteral("signed"),
                    QStringLiteral("-b"), QStringLiteral("16"), QStringLiteral("-c"),
                    QStringLiteral("1"), raw});
}

TestSoundOutput::Measure TestSoundOutput::audible(const QStringList &input)
{
    // The silence effect trims the start alone, up to the first 5 ms above 1 %. The sound is
    // therefore trimmed, reversed, trimmed again and turned back. Pauses within the sound stay and
    // count towards its length.
    const QString report =
        run(QStringLiteral("sox"),
            input + QStringList{QStringLiteral("-n"), QStringLiteral("silence"),
                                QStringLiteral("1"), QStringLiteral("0.005"), QStringLiteral("1%"),
                                QStringLiteral("reverse"), QStringLiteral("silence"),
                                QStringLiteral("1"), QStringLiteral("0.005"), QStringLiteral("1%"),
                                QStringLiteral("reverse"), QStringLiteral("stat")});
    auto field = [&](const QString &name) {
        // Escaped because "Length (seconds)" contains parentheses. A field that isn't in the
        // report gives 0.
        const QRegularExpression line(QRegularExpression::escape(name) +
                                      QStringLiteral(":\\s+([-0-9.e]+)"));
        return line.match(report).captured(1).toDouble();
    };
    return {field(QStringLiteral("Length (seconds)")), field(QStringLiteral("RMS     amplitude"))};
}

void TestSoundOutput::opensOutputAtFirstRequest()
{
    const int clientsBefore = countOf(QStringLiteral("clients"));
    auto player = makeSoundPlayer(program_);
    // Gives an unwanted early connection time to show up before the counts are checked.
    QTest::qWait(300);
    QCOMPARE(countOf(QStringLiteral("clients")), clientsBefore);
    QCOMPARE(countOf(QStringLiteral("sink-inputs")), 0);

    player->play(QByteArray("193.wav"));
    QVERIFY(QTest::qWaitFor([&] { return countOf(QStringLiteral("sink-inputs")) == 1; }, 3000));
    QVERIFY(countOf(QStringLiteral("clients")) > clientsBefore);
}

void TestSoundOutput::playsTheFileAsked_data()
{
    QTest::addColumn<QString>("directory");
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QString>("file");

    const QString voices = QStringLiteral(VELISK_SOURCE_DIR "/data/sounds/");
    QTest::newRow("woman's voice")
        << voices << QByteArray("192.wav") << voices + QStringLiteral("192.wav");
    QTest::newRow("man's voice") << voices << QByteArray("218_.wav")
                                 << voices + QStringLiteral("218_.wav");
    QTest::newRow("no letter chosen: the chime") << voices << QByteArray() << defaultChime();
    // initTestCase writes no 194.wav, so the name is well formed but leads nowhere.
    QTest::newRow("no such file: the chime") << program_ << QByteArray("194.wav") << defaultChime();
    QTest::newRow("a file that is no sound: the chime")
        << program_ << QByteArray("195.wav") << defaultChime();
}

void TestSoundOutput::playsTheFileAsked()
{
    QFETCH(QString, directory);
    QFETCH(QByteArray, name);
    QFETCH(QString, file);

    // The chime is compiled in; sox measures a copy of it.
    QString measured = file;
    if (file.startsWith(QLatin1Char(':'))) {
        measured = dir_.filePath(QStringLiteral("chime.wav"));
        // QFile::copy doesn't overwrite, and several rows use the chime.
        QFile::remove(measured);
        QVERIFY(QFile::copy(file, measured));
    }
    // Measured in the same way as the recording, so silence at either end of the file doesn't
    // count in the comparison.
    const double length = audible({measured}).seconds;
    QVERIFY(length > 0.2);

    auto player = makeSoundPlayer(directory);
    // The extra 600 ms leaves room for the output to start: a 1 s sound is recorded for 1600 ms.
    const Measure heard = record([&] { player->play(name); }, int(length * 1000) + 600);
    QVERIFY2(heard.rms > 0.01, qPrintable(QStringLiteral("silent (RMS %1)").arg(heard.rms)));
    // A 1 s file passes when between 0.75 s and 1.15 s are heard, so a wrong sound passes only if
    // it is about as long.
    QVERIFY2(
        heard.seconds > length - 0.25 && heard.seconds < length + 0.15,
        qPrintable(QStringLiteral("heard %1 s of a %2 s file").arg(heard.seconds).arg(length)));
}

void TestSoundOutput::newRequestCutsThePlayingOne_data()
{
    QTest::addColumn<QByteArray>("second");
    QTest::addColumn<double>("expected");

    // The 2 s tone is cut after 0.5 s.
    QTest::newRow("another sound") << QByteArray("193.wav") << 0.5 + 0.6;
    QTest::newRow("the same sound again, from its start") << QByteArray("192.wav") << 0.5 + 2.0;
}

void TestSoundOutput::newRequestCutsThePlayingOne()
{
    QFETCH(QByteArray, second);
    QFETCH(double, expected);

    auto player = makeSoundPlayer(program_);
    const Measure heard = record(
        [&] {
            // The player handles events during the half second of waiting, so the first tone is
            // sounding when the second request comes.
            player->play(QByteArray("192.wav"));
            QTest::qWait(500);
            player->play(second);
        },
        3000);
    QVERIFY(heard.rms > 0.01);
    // The tolerance of 0.25 s tells the outcomes apart. With 193.wav a proper cut gives 1.1 s, an
    // ignored request 2.0 s and a queued one 2.6 s. Repeating 192.wav gives 2.5 s, against 2.0 s
    // if the request were ignored.
    QVERIFY2(
        qAbs(heard.seconds - expected) < 0.25,
        qPrintable(QStringLiteral("heard %1 s, expected %2 s").arg(heard.seconds).arg(expected)));
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    TestSoundOutput test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_soundoutput.moc"
