// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/notepicture.h"
#include "core/alphabet.h"
#include "core/errors.h"
#include "core/wavefile.h"
#include "tools/voices/wave.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <QtEndian>

#include <cmath>

namespace {

using voices::readWave;

const QString soundDir = QStringLiteral(VELISK_SOURCE_DIR "/data/sounds/");
const QString noteDir = QStringLiteral(VELISK_SOURCE_DIR "/data/notes/");

QList<int> letterCodes()
{
    return {alphabet::capitals.begin(), alphabet::capitals.end()};
}

// The line pitch of a note's body text, in pixels: the shift at which the
// count of dark pixels per row best matches itself (the lines repeat at that
// step). The text below the rule at y 42 is laid out at its pixel size plus
// about 2: 11 for 9-pixel text, 12 for 10.
int bodyLinePitch(const QImage &picture)
{
    QList<double> ink;
    for (int y = 45; y < picture.height() - 3; ++y) {
        int dark = 0;
        for (int x = 6; x < picture.width() - 6; ++x)
            dark += qGray(picture.pixel(x, y)) < 100;
        ink << dark;
    }
    double mean = 0;
    for (double v : ink)
        mean += v;
    mean /= double(ink.size());
    int best = 0;
    double bestScore = -1e300;
    for (int lag = 9; lag <= 16; ++lag) {
        double score = 0;
        for (qsizetype i = 0; i + lag < ink.size(); ++i)
            score += (ink[i] - mean) * (ink[i + lag] - mean);
        score /= double(ink.size() - lag);
        if (score > bestScore) {
            bestScore = score;
            best = lag;
        }
    }
    return best;
}

} // namespace

// The voices and notes that stand beside the program, as committed.
class TestVoiceData : public QObject
{
    Q_OBJECT

private slots:
    void voices_data();
    void voices();
    void chime();
    void registers_data();
    void registers();
    void stretch();
    void notes_data();
    void notes();

private:
    void checkWave(const QString &path, double shortest, double longest);
};

void TestVoiceData::checkWave(const QString &path, double shortest, double longest)
{
    QVERIFY2(wavefile::isPlayableFile(path),
             qPrintable(path + QStringLiteral(" would not be given to the player")));
    const auto wave = readWave(path);
    QVERIFY2(wave, qPrintable(path + QStringLiteral(" is no 16-bit PCM WAVE file")));
    QCOMPARE(wave->channels, quint16(1));
    QCOMPARE(wave->rate, quint32(22050));
    const double seconds = double(wave->samples.size()) / wave->rate;
    QVERIFY2(seconds >= shortest && seconds <= longest,
             qPrintable(QStringLiteral("%1 lasts %2 s").arg(path).arg(seconds)));

    double sum = 0;
    int peak = 0;
    for (qint16 sample : wave->samples) {
        sum += double(sample) * sample;
        peak = std::max(peak, std::abs(int(sample)));
    }
    const double rms = std::sqrt(sum / double(wave->samples.size())) / 32768.0;
    // Every sound about as loud as the others (-16 to -18 dBFS on average),
    // none clipped.
    QVERIFY2(peak > 8000 && peak < 32767,
             qPrintable(QStringLiteral("%1 peaks at %2").arg(path).arg(peak)));
    QVERIFY2(rms > 0.1 && rms < 0.2,
             qPrintable(QStringLiteral("%1 has a mean level of %2").arg(path).arg(rms)));
}

void TestVoiceData::voices_data()
{
    QTest::addColumn<QString>("path");
    for (int code : letterCodes()) {
        for (const char *voice : {"", "_"}) {
            const QString name = QStringLiteral("%1%2.wav").arg(code).arg(QLatin1String(voice));
            QTest::newRow(qPrintable(name)) << soundDir + name;
        }
    }
}

void TestVoiceData::voices()
{
    QFETCH(QString, path);
    checkWave(path, 0.3, 2.5);
}

void TestVoiceData::chime()
{
    checkWave(soundDir + QStringLiteral("carillon.wav"), 0.3, 2.5);
}

void TestVoiceData::registers_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::newRow("woman") << QString();
    QTest::newRow("man") << QStringLiteral("_");
}

void TestVoiceData::registers()
{
    QFETCH(QString, suffix);
    // Each voice keeps its own register on every letter: a take far from its
    // voice's usual pitch sounds like someone else.
    QMap<int, double> pitch;
    for (int code : letterCodes()) {
        const QString path = soundDir + QStringLiteral("%1%2.wav").arg(code).arg(suffix);
        const auto wave = readWave(path);
        QVERIFY2(wave, qPrintable(path));
        const auto median = voices::medianPitch(*wave);
        QVERIFY2(median, qPrintable(path + QStringLiteral(" has no voiced sound")));
        pitch[code] = *median;
    }
    QList<double> sorted = pitch.values();
    std::sort(sorted.begin(), sorted.end());
    const double voice = sorted[sorted.size() / 2];
    qInfo("median pitch %.0f Hz, from %.0f to %.0f Hz", voice, sorted.first(), sorted.last());
    for (auto it = pitch.cbegin(); it != pitch.cend(); ++it)
        QVERIFY2(std::abs(it.value() - voice) <= voice * 0.25,
                 qPrintable(QStringLiteral("%1%2.wav at %3 Hz, the voice at %4 Hz")
                                .arg(it.key())
                                .arg(suffix)
                                .arg(it.value(), 0, 'f', 0)
                                .arg(voice, 0, 'f', 0)));
}

void TestVoiceData::stretch()
{
    // The generator lists each take's length as spoken, SoX's tempo and the
    // pitch shift; the file is that take slowed by the tempo, with its
    // padding of 0.13 s, and no take is moved more than a fifth (700 cents).
    QFile list(soundDir + QStringLiteral("takes.tsv"));
    QVERIFY(list.open(QIODevice::ReadOnly | QIODevice::Text));
    int takes = 0;
    while (!list.atEnd()) {
        const QString line = QString::fromUtf8(list.readLine()).trimmed();
        if (line.startsWith('#') || line.isEmpty())
            continue;
        const QStringList fields = line.split('\t');
        QCOMPARE(fields.size(), 4);
        QVERIFY2(std::abs(fields[3].toInt()) <= 700,
                 qPrintable(QStringLiteral("%1 moved %2 cents").arg(fields[0], fields[3])));
        const double spoken = fields[1].toDouble(), tempo = fields[2].toDouble();
        QVERIFY2(tempo >= 1 / 1.3 - 1e-3 && tempo <= 1,
                 qPrintable(QStringLiteral("%1 slowed %2 times").arg(fields[0]).arg(1 / tempo)));
        const auto wave = readWave(soundDir + fields[0]);
        QVERIFY2(wave, qPrintable(fields[0]));
        const double seconds = double(wave->samples.size()) / wave->rate;
        QVERIFY2(std::abs(seconds - (spoken / tempo + 0.13)) < 0.02,
                 qPrintable(QStringLiteral("%1 lasts %2 s, not %3 s slowed to %4")
                                .arg(fields[0])
                                .arg(seconds)
                                .arg(spoken)
                                .arg(tempo)));
        ++takes;
    }
    QCOMPARE(takes, 2 * int(letterCodes().size()));
}

void TestVoiceData::notes_data()
{
    QTest::addColumn<QString>("path");
    for (int code : letterCodes())
        QTest::newRow(qPrintable(QString::number(code)))
            << noteDir + QStringLiteral("%1.bmp").arg(code);
}

void TestVoiceData::notes()
{
    QFETCH(QString, path);
    QImage picture;
    try {
        picture = loadNotePicture(path);
    } catch (const VeliskError &error) {
        QFAIL(qPrintable(error.message()));
    }
    QVERIFY(!picture.isNull());
    QVERIFY(picture.width() <= 309 && picture.height() <= 115);
    // A note says something: it is not one flat colour.
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    int differing = 0;
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x)
            differing += rgb.pixel(x, y) != rgb.pixel(0, 0);
    QVERIFY2(differing > 500, qPrintable(QStringLiteral("%1 is nearly blank").arg(path)));
    // Legible at its real size: no body text under 10 pixels.
    const int pitch = bodyLinePitch(rgb);
    QVERIFY2(pitch >= 12,
             qPrintable(QStringLiteral("%1: body lines %2 pixels apart, text of about %3")
                            .arg(path)
                            .arg(pitch)
                            .arg(pitch - 2)));
}

QTEST_GUILESS_MAIN(TestVoiceData)
#include "tst_voicedata.moc"
