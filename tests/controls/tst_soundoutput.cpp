// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/sound.h"
#include "support/pulseserver.h"

#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <optional>

#include <sys/resource.h>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VELISK_HAS_ASAN 1
#endif
#endif
#ifndef VELISK_HAS_ASAN
#define VELISK_HAS_ASAN 0
#endif

// The real sound path: Velisk's player into a private PulseAudio server whose
// only sink is a null sink; the sink's monitor is recorded and measured.
// The address space held at a little above what the process uses. The
// address sanitizer reserves terabytes of its own, so it is left alone there.
class AddressSpaceLimit
{
public:
    AddressSpaceLimit()
    {
#if !defined(__SANITIZE_ADDRESS__) && !VELISK_HAS_ASAN
        getrlimit(RLIMIT_AS, &saved_);
        rlimit limited = saved_;
        limited.rlim_cur = rlim_t(virtualKilobytes() + 1024 * 1024) * 1024;
        setrlimit(RLIMIT_AS, &limited);
#endif
    }
    ~AddressSpaceLimit()
    {
#if !defined(__SANITIZE_ADDRESS__) && !VELISK_HAS_ASAN
        setrlimit(RLIMIT_AS, &saved_);
#endif
    }
    AddressSpaceLimit(const AddressSpaceLimit &) = delete;
    AddressSpaceLimit &operator=(const AddressSpaceLimit &) = delete;

private:
    static qint64 virtualKilobytes()
    {
        QFile status(QStringLiteral("/proc/self/status"));
        if (!status.open(QIODevice::ReadOnly))
            qFatal("no /proc/self/status");
        for (const QByteArray &line : status.readAll().split('\n'))
            if (line.startsWith("VmSize:"))
                return line.mid(7).trimmed().split(' ').first().toLongLong();
        qFatal("no VmSize");
    }

    rlimit saved_{};
};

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
    void playsAFileByItsPath_data();
    void playsAFileByItsPath();

private:
    struct Measure
    {
        double seconds = 0; // from the first to the last audible sample
        double rms = 0;
    };

    QString run(const QString &program, const QStringList &arguments);
    Measure record(const std::function<void()> &during, int milliseconds);
    // From the first to the last sample above 1 % of full scale.
    Measure audible(const QStringList &input);
    int countOf(const QString &what);

    QTemporaryDir dir_;
    QString program_;
    QString unicodeFolder_;
    std::optional<PulseServer> pulse_;
};

namespace {

QStringList words(const QString &line)
{
    return line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// Whether this process has a library of that name mapped.
bool isLoaded(const char *library)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        qFatal("no /proc/self/maps");
    return maps.readAll().contains(library);
}

} // namespace

QString TestSoundOutput::run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(20000) || process.exitCode() != 0)
        qWarning("%s failed: %s", qPrintable(program), process.readAll().constData());
    return QString::fromLocal8Bit(process.readAll());
}

void TestSoundOutput::initTestCase()
{
    for (const char *tool : {"pulseaudio", "parec", "pactl", "sox"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            QFAIL(qPrintable(
                QStringLiteral("%1 is missing: run scripts/setup-debian.sh test").arg(tool)));
    }
    QVERIFY(dir_.isValid());
    program_ = dir_.filePath(QStringLiteral("programme")) + QLatin1Char('/');
    QVERIFY(QDir().mkpath(program_));
    // Steady tones tell apart how long each request sounded.
    const auto tone = [&](const char *name, const char *seconds, const char *hertz) {
        run(QStringLiteral("sox"),
            words(QStringLiteral("-n -r 22050 -c 1 -b 16"))
                << program_ + QLatin1String(name)
                << words(QStringLiteral("synth %1 sine %2 vol 0.5")
                             .arg(QLatin1String(seconds), QLatin1String(hertz))));
    };
    tone("192.wav", "2.0", "440");
    tone("193.wav", "0.6", "880");
    QVERIFY(QFileInfo(program_ + QStringLiteral("193.wav")).size() > 20000);
    // A folder whose name Windows-1251 cannot write, as a learner's home may be.
    unicodeFolder_ = dir_.filePath(QStringLiteral("hélène-łódź")) + QLatin1Char('/');
    QVERIFY(QDir().mkpath(unicodeFolder_));
    QVERIFY(QFile::copy(program_ + QStringLiteral("193.wav"),
                        unicodeFolder_ + QStringLiteral("prise-é.wav")));
    QFile notSound(program_ + QStringLiteral("195.wav"));
    QVERIFY(notSound.open(QIODevice::WriteOnly) && notSound.write("RIFF, mais pas un son") > 0);
    notSound.close();

    pulse_.emplace();
    QVERIFY2(pulse_->isRunning(), "pulseaudio did not start or opened no socket");
    qputenv("PULSE_SERVER", pulse_->address().toLocal8Bit());
    // The voices are not looked up where the test runs from.
    QVERIFY(QDir::setCurrent(dir_.path()));
}

void TestSoundOutput::cleanupTestCase()
{
    pulse_.reset();
}

int TestSoundOutput::countOf(const QString &what)
{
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
                   words(QStringLiteral("--device=velisk.monitor --raw --format=s16le "
                                        "--rate=22050 --channels=1 --latency-msec=20")));
    if (!recorder.waitForStarted(5000))
        qFatal("parec did not start");
    // The recording must be under way before the sound starts.
    if (!QTest::qWaitFor([&] { return countOf(QStringLiteral("source-outputs")) > 0; }, 5000))
        qFatal("parec did not connect");
    QTest::qWait(200);
    during();
    QTest::qWait(milliseconds);
    // parec writes what it has got when it is interrupted.
    ::kill(pid_t(recorder.processId()), SIGINT);
    if (!recorder.waitForFinished(5000))
        recorder.kill();

    return audible(words(QStringLiteral("-t raw -r 22050 -e signed -b 16 -c 1")) << raw);
}

TestSoundOutput::Measure TestSoundOutput::audible(const QStringList &input)
{
    const QString report = run(
        QStringLiteral("sox"),
        input +
            words(QStringLiteral("-n silence 1 0.005 1% reverse silence 1 0.005 1% reverse stat")));
    auto field = [&](const QString &name) {
        const QRegularExpression line(QRegularExpression::escape(name) +
                                      QStringLiteral(":\\s+([-0-9.e]+)"));
        return line.match(report).captured(1).toDouble();
    };
    return {field(QStringLiteral("Length (seconds)")), field(QStringLiteral("RMS     amplitude"))};
}

void TestSoundOutput::opensOutputAtFirstRequest()
{
    const int clientsBefore = countOf(QStringLiteral("clients"));
    auto player = makeSoundPlayer(program_, QStringLiteral(VELISK_AUDIO_MODULE));
    QTest::qWait(300);
    QCOMPARE(countOf(QStringLiteral("clients")), clientsBefore);
    QCOMPARE(countOf(QStringLiteral("sink-inputs")), 0);
    // Nor are the sound libraries loaded before the first sound.
    QVERIFY(!isLoaded("libQt6Multimedia"));
    QVERIFY(!isLoaded("libpulse"));

    player->play(QByteArray("193.wav"));
    QVERIFY(QTest::qWaitFor([&] { return countOf(QStringLiteral("sink-inputs")) == 1; }, 3000));
    QVERIFY(countOf(QStringLiteral("clients")) > clientsBefore);
    QVERIFY(isLoaded("libQt6Multimedia"));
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
    QTest::newRow("no such file: the chime") << program_ << QByteArray("194.wav") << defaultChime();
    QTest::newRow("a file that is no sound: the chime")
        << program_ << QByteArray("195.wav") << defaultChime();
    QTest::newRow("144 bytes whose data claims 4 GiB: the chime")
        << QStringLiteral(VELISK_TEST_DATA "/sounds/") << QByteArray("data-claims-4-GiB.wav")
        << defaultChime();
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
        QFile::remove(measured);
        QVERIFY(QFile::copy(file, measured));
    }
    const double length = audible({measured}).seconds;
    QVERIFY(length > 0.2);

    auto player = makeSoundPlayer(directory, QStringLiteral(VELISK_AUDIO_MODULE));
    Measure heard;
    {
        // Where memory is limited, a decoder that believed a size it read
        // would take the program down.
        const AddressSpaceLimit limit;
        heard = record([&] { player->play(name); }, int(length * 1000) + 600);
    }
    QVERIFY2(heard.rms > 0.01, qPrintable(QStringLiteral("silent (RMS %1)").arg(heard.rms)));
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

    auto player = makeSoundPlayer(program_, QStringLiteral(VELISK_AUDIO_MODULE));
    const Measure heard = record(
        [&] {
            player->play(QByteArray("192.wav"));
            QTest::qWait(500);
            player->play(second);
        },
        3000);
    QVERIFY(heard.rms > 0.01);
    QVERIFY2(
        qAbs(heard.seconds - expected) < 0.25,
        qPrintable(QStringLiteral("heard %1 s, expected %2 s").arg(heard.seconds).arg(expected)));
}

void TestSoundOutput::playsAFileByItsPath_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("heard"); // the file whose length is heard
    QTest::newRow("in a folder with é and ł") << unicodeFolder_ + QStringLiteral("prise-é.wav")
                                              << unicodeFolder_ + QStringLiteral("prise-é.wav");
    QTest::newRow("a file that is no sound: the chime")
        << program_ + QStringLiteral("195.wav") << defaultChime();
    QTest::newRow("no such file: the chime")
        << unicodeFolder_ + QStringLiteral("absente.wav") << defaultChime();
}

void TestSoundOutput::playsAFileByItsPath()
{
    QFETCH(QString, path);
    QFETCH(QString, heard);
    QString measured = heard;
    if (heard.startsWith(QLatin1Char(':'))) {
        measured = dir_.filePath(QStringLiteral("chime.wav"));
        QFile::remove(measured);
        QVERIFY(QFile::copy(heard, measured));
    }
    const double length = audible({measured}).seconds;
    QVERIFY(length > 0.2);

    auto player = makeSoundPlayer(program_, QStringLiteral(VELISK_AUDIO_MODULE));
    const Measure sounded = record([&] { player->playFile(path); }, int(length * 1000) + 600);
    QVERIFY2(sounded.rms > 0.01, qPrintable(QStringLiteral("silent (RMS %1)").arg(sounded.rms)));
    QVERIFY2(
        sounded.seconds > length - 0.25 && sounded.seconds < length + 0.15,
        qPrintable(QStringLiteral("heard %1 s of a %2 s file").arg(sounded.seconds).arg(length)));
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    TestSoundOutput test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_soundoutput.moc"
