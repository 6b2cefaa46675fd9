// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/audiooutput.h"
#include "controls/damagedmodule.h"
#include "copybook/pageprinter.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using damagedmodule::Damage;

// The loader of modules: the modules the build makes are taken; a damaged
// one is refused before anything of it is mapped, one of another build after
// its description is read and before any entry point is called.
class TestModule : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void takesTheModulesOfItsBuild();
    void refusesAModuleItCannotTrust_data();
    void refusesAModuleItCannotTrust();

private:
    QTemporaryDir dir_;
};

namespace {

const QString fixtures = QStringLiteral(VELISK_FIXTURE_MODULES "/");

bool isMapped(const QString &path)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        qFatal("no /proc/self/maps");
    return maps.readAll().contains(path.toUtf8() + '\n');
}

} // namespace

void TestModule::initTestCase()
{
    QVERIFY(dir_.isValid());
}

void TestModule::takesTheModulesOfItsBuild()
{
    QString error;
    QVERIFY(moduleFunction(QStringLiteral(VELISK_AUDIO_MODULE), openAudioOutputSymbol, error));
    QCOMPARE(error, QString());
    QVERIFY(moduleFunction(QStringLiteral(VELISK_PRINT_MODULE), printWithDialogSymbol, error));
    QCOMPARE(error, QString());
    // A copy with its check file is as good as the original.
    const QString copy = damagedmodule::copy(QStringLiteral(VELISK_AUDIO_MODULE), dir_.path(),
                                             QStringLiteral("copie.so"), Damage::None);
    QVERIFY(!copy.isEmpty());
    QVERIFY(moduleFunction(copy, openAudioOutputSymbol, error));
    QCOMPARE(error, QString());
    QVERIFY(isMapped(copy));
}

void TestModule::refusesAModuleItCannotTrust_data()
{
    QTest::addColumn<QString>("module");
    QTest::addColumn<QString>("reason");
    // Whether the file is a sound library whose description must be read.
    QTest::addColumn<bool>("opened");

    const QString audio = QStringLiteral(VELISK_AUDIO_MODULE);
    const auto damaged = [&](const char *name, Damage damage) {
        return damagedmodule::copy(audio, dir_.path(), QString::fromLatin1(name), damage);
    };
    QTest::newRow("no such file") << dir_.filePath(QStringLiteral("absent.so"))
                                  << "le fichier est introuvable" << false;
    QTest::newRow("a directory") << dir_.path() << "ce n'est pas un fichier" << false;
    QTest::newRow("head -c 4000") << damaged("tronque.so", Damage::Truncated)
                                  << "il fait 4000 octets au lieu de \\d+ : il est tronqué ou abîmé"
                                  << false;
    QTest::newRow("head -c 4000, its check written again")
        << damaged("tronque-verifie.so", Damage::TruncatedAndChecked)
        << "ce n'est pas une bibliothèque entière pour cette machine" << false;
    QTest::newRow("longer than built")
        << damaged("allonge.so", Damage::Longer)
        << "il fait \\d+ octets au lieu de \\d+ : il est tronqué ou abîmé" << false;
    QTest::newRow("a byte flipped")
        << damaged("altere.so", Damage::ByteFlipped)
        << "son contenu ne correspond pas à sa somme de contrôle : il est altéré" << false;
    QTest::newRow("not ELF, its check matching")
        << damaged("texte.so", Damage::NotElf)
        << "ce n'est pas une bibliothèque entière pour cette machine" << false;
    QTest::newRow("another machine, its check matching")
        << damaged("autre-machine.so", Damage::OtherMachine)
        << "ce n'est pas une bibliothèque entière pour cette machine" << false;
    QTest::newRow("no check file")
        << damaged("sans-controle.so", Damage::NoCheck)
        << "son fichier de contrôle sans-controle.so.check manque ou est illisible" << false;
    QTest::newRow("a garbled check file")
        << damaged("controle-illisible.so", Damage::GarbledCheck)
        << "son fichier de contrôle controle-illisible.so.check manque ou est illisible" << false;
    QTest::newRow("another version of the interface")
        << fixtures + QStringLiteral("velisk-audio-next.so")
        << QStringLiteral("il est de la version %1 de « velisk-audio », ce Velisk attend la "
                          "version %2")
               .arg(audioInterface.version + 1)
               .arg(audioInterface.version)
        << true;
    QTest::newRow("another layout of the description")
        << fixtures + QStringLiteral("velisk-audio-layout.so")
        << "sa description est d'un format inconnu : il vient d'une autre version de Velisk"
        << true;
    QTest::newRow("a bare function, as before modules described themselves")
        << fixtures + QStringLiteral("velisk-audio-bare.so")
        << "il ne se décrit pas : ce n'est pas un module de Velisk" << true;
    QTest::newRow("the entry point missing")
        << fixtures + QStringLiteral("velisk-audio-noentry.so")
        << "il n'a pas le point d'entrée « openAudioOutput »" << true;
    QTest::newRow("the print module in the audio module's place")
        << QStringLiteral(VELISK_PRINT_MODULE)
        << "c'est le module « velisk-print », non « velisk-audio »" << true;
}

void TestModule::refusesAModuleItCannotTrust()
{
    QFETCH(QString, module);
    QFETCH(QString, reason);
    QFETCH(bool, opened);
    QVERIFY(!module.isEmpty());

    QString error;
    // The fixtures abort if an entry point of theirs is ever called.
    QVERIFY(!moduleFunction(module, openAudioOutputSymbol, error));
    QVERIFY2(QRegularExpression(QStringLiteral("^") + reason + QStringLiteral("$"))
                 .match(error)
                 .hasMatch(),
             qPrintable(error));
    if (!opened)
        QVERIFY2(!isMapped(module), "a refused file was mapped");
    // Refused again, the same way, at the next call.
    QString again;
    QVERIFY(!moduleFunction(module, openAudioOutputSymbol, again));
    QCOMPARE(again, error);
}

QTEST_GUILESS_MAIN(TestModule)
#include "tst_module.moc"
