// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/damagedmodule.h"
#include "controls/sound.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

// The file a voice is played from, and the player on a machine with no audio.
class TestSound : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void looksInCurrentThenProgramDirectory_data();
    void looksInCurrentThenProgramDirectory();
    void onlyAPlayableVoiceReachesThePlayer_data();
    void onlyAPlayableVoiceReachesThePlayer();
    void defaultChimeIsShipped();
    void withoutAudioDeviceNothingIsShown();
    void withoutAudioModuleItSaysSoOnce_data();
    void withoutAudioModuleItSaysSoOnce();

private:
    QTemporaryDir dir_;
    QString current_;
    QString program_;
    QString startDirectory_ = QDir::currentPath();
};

void TestSound::initTestCase()
{
    QVERIFY(dir_.isValid());
    current_ = dir_.filePath(QStringLiteral("ailleurs"));
    program_ = dir_.filePath(QStringLiteral("programme")) + QLatin1Char('/');
    QVERIFY(QDir().mkpath(current_));
    QVERIFY(QDir().mkpath(program_));
    auto touch = [](const QString &path) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write("RIFF") == 4;
    };
    QVERIFY(touch(current_ + QStringLiteral("/192.wav")));
    QVERIFY(touch(program_ + QStringLiteral("192.wav")));
    QVERIFY(touch(program_ + QStringLiteral("192_.wav")));
    QVERIFY(touch(current_ + QStringLiteral("/193.wav")));
    QVERIFY(touch(program_ + QStringLiteral("194.wav")));
    // A directory bearing a sound's name is no sound.
    QVERIFY(QDir().mkpath(current_ + QStringLiteral("/195.wav")));
    QVERIFY(touch(program_ + QStringLiteral("195.wav")));
    QVERIFY(QDir().mkpath(current_ + QStringLiteral("/196.wav")));
}

void TestSound::cleanup()
{
    QDir::setCurrent(startDirectory_);
}

void TestSound::looksInCurrentThenProgramDirectory_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QString>("where");

    QTest::newRow("in both: the current directory wins") << QByteArray("192.wav") << "current";
    QTest::newRow("man's voice beside the program") << QByteArray("192_.wav") << "program";
    QTest::newRow("only in the current directory") << QByteArray("193.wav") << "current";
    QTest::newRow("only beside the program") << QByteArray("194.wav") << "program";
    QTest::newRow("a directory in the way") << QByteArray("195.wav") << "program";
    QTest::newRow("only a directory") << QByteArray("196.wav") << "chime";
    QTest::newRow("nowhere") << QByteArray("197.wav") << "chime";
    QTest::newRow("no letter chosen yet") << QByteArray() << "chime";
}

void TestSound::looksInCurrentThenProgramDirectory()
{
    QFETCH(QByteArray, name);
    QFETCH(QString, where);
    QVERIFY(QDir::setCurrent(current_));

    QString expected;
    if (where == QLatin1String("current"))
        expected = QDir(current_).absoluteFilePath(QString::fromLatin1(name));
    else if (where == QLatin1String("program"))
        expected = QDir(program_).absoluteFilePath(QString::fromLatin1(name));
    else
        expected = defaultChime();
    QCOMPARE(resolveSound(name, program_), expected);
}

void TestSound::onlyAPlayableVoiceReachesThePlayer_data()
{
    // The player's decoder believes the sizes it reads: a file that lies
    // about them gets the chime, as a missing one does.
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("played");
    QTest::newRow("a tenth of a second of PCM") << "tenth-of-a-second.wav" << true;
    QTest::newRow("a chunk before the format") << "list-chunk-first.wav" << true;
    QTest::newRow("144 bytes whose data claims 4 GiB") << "data-claims-4-GiB.wav" << false;
    QTest::newRow("RIFF size beyond the file") << "riff-claims-more.wav" << false;
    QTest::newRow("longer than any voice") << "thirty-one-seconds.wav" << false;
    QTest::newRow("data before its format") << "data-before-format.wav" << false;
    QTest::newRow("compressed") << "compressed.wav" << false;
    QTest::newRow("four bytes") << "192.wav" << false;
}

void TestSound::onlyAPlayableVoiceReachesThePlayer()
{
    QFETCH(QString, file);
    QFETCH(bool, played);
    const QString sounds = QStringLiteral(VELISK_TEST_DATA "/sounds/");
    const QString directory = file == QLatin1String("192.wav") ? program_ : sounds;
    QVERIFY(QDir::setCurrent(dir_.path()));
    const QString expected = played ? QDir(directory).absoluteFilePath(file) : defaultChime();
    QCOMPARE(soundToPlay(file.toLatin1(), directory), expected);
}

void TestSound::defaultChimeIsShipped()
{
    QFile chime(defaultChime());
    QVERIFY2(chime.open(QIODevice::ReadOnly), "the chime is not compiled in");
    const QByteArray header = chime.read(12);
    QCOMPARE(header.left(4), QByteArray("RIFF"));
    QCOMPARE(header.mid(8, 4), QByteArray("WAVE"));
    QVERIFY(chime.size() > 22050);
}

void TestSound::withoutAudioDeviceNothingIsShown()
{
    // PULSE_SERVER names no server (see main): the machine has no audio output.
    auto player = makeSoundPlayer(program_, QStringLiteral(VELISK_AUDIO_MODULE));
    player->play(QByteArray("192.wav"));
    player->play(QByteArray());
    player->play(QByteArray("197.wav"));
    QTest::qWait(200);
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
}

void TestSound::withoutAudioModuleItSaysSoOnce_data()
{
    QTest::addColumn<QString>("module");
    QTest::addColumn<QString>("reason");

    const auto damaged = [&](const char *name, damagedmodule::Damage damage) {
        return damagedmodule::copy(QStringLiteral(VELISK_AUDIO_MODULE), dir_.path(),
                                   QString::fromLatin1(name), damage);
    };
    QTest::newRow("no such file") << dir_.filePath(QStringLiteral("velisk-audio.so"))
                                  << "le fichier est introuvable";
    // Only the file named is taken, never one the library path finds.
    QTest::newRow("a library by a bare name")
        << QStringLiteral("libz.so.1") << "le fichier est introuvable";
    QTest::newRow("not a library")
        << program_ + QStringLiteral("192.wav")
        << "son fichier de contrôle 192.wav.check manque ou est illisible";
    // Mapped, it would fault at the first sound.
    QTest::newRow("head -c 4000")
        << damaged("velisk-audio-tronque.so", damagedmodule::Damage::Truncated)
        << "il fait 4000 octets au lieu de \\d+ : il est tronqué ou abîmé";
    QTest::newRow("a byte flipped")
        << damaged("velisk-audio-altere.so", damagedmodule::Damage::ByteFlipped)
        << "son contenu ne correspond pas à sa somme de contrôle : il est altéré";
    QTest::newRow("another version")
        << QStringLiteral(VELISK_FIXTURE_MODULES "/velisk-audio-next.so")
        << "il est de la version \\d+ de « velisk-audio », ce Velisk attend la version \\d+";
}

void TestSound::withoutAudioModuleItSaysSoOnce()
{
    QFETCH(QString, module);
    QFETCH(QString, reason);
    QVERIFY(!module.isEmpty());

    auto player = makeSoundPlayer(program_, module);
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("^Velisk : pas de son, le module ") +
                                            QRegularExpression::escape(module) +
                                            QStringLiteral(" ne se charge pas : ") + reason +
                                            QLatin1Char('$')));
    player->play(QByteArray("192.wav"));
    // Told once; later sounds are not tried again, and the program goes on.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
    player->play(QByteArray("192.wav"));
    player->play(QByteArray());
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
}

int main(int argc, char **argv)
{
    // Set before anything reaches the sound service.
    qputenv("PULSE_SERVER", "unix:/nonexistent/velisk-no-sound");
    QApplication app(argc, argv);
    TestSound test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_sound.moc"
