// SPDX-License-Identifier: GPL-3.0-or-later
// The core's texts a learner reads, its errors and the board's key names:
// exactly the French they are written in, and each through translation.
#include "core/boardkeys.h"
#include "core/errors.h"

#include <QCoreApplication>
#include <QTest>
#include <QTranslator>

#include <functional>

Q_DECLARE_METATYPE(std::function<QString()>)

namespace {

// Marks every text it is asked for with its context, so that a text shown
// unmarked never went through translation.
class MarkingTranslator final : public QTranslator
{
public:
    bool isEmpty() const override { return false; }
    QString translate(const char *context, const char *source, const char *, int) const override
    {
        return QStringLiteral("[%1] %2").arg(QLatin1String(context), QString::fromUtf8(source));
    }
};

} // namespace

class TestCoreTexts : public QObject
{
    Q_OBJECT

private slots:
    void exactAndTranslated_data();
    void exactAndTranslated();
};

void TestCoreTexts::exactAndTranslated_data()
{
    using Text = std::function<QString()>;
    QTest::addColumn<Text>("text");
    QTest::addColumn<QString>("context");
    QTest::addColumn<QString>("french");

    QTest::newRow("a number that is none")
        << Text([] { return ConversionError("1x").message(); }) << "ConversionError"
        << "'1x' n'est pas une valeur entière correcte";
    QTest::newRow("a line past the end")
        << Text([] { return ListIndexError(7).message(); }) << "ListIndexError"
        << "Indice de liste hors limites (7)";
    QTest::newRow("a file that does not open")
        << Text([] { return FileOpenError(QStringLiteral("/tmp/é.fnt")).message(); })
        << "FileOpenError"
        << "Impossible d'ouvrir le fichier /tmp/é.fnt";
    QTest::newRow("a note that is no bitmap")
        << Text([] { return InvalidBitmapError().message(); }) << "InvalidBitmapError"
        << "Image bitmap incorrecte";
    QTest::newRow("progress not written")
        << Text([] { return ProgressWriteError(QStringLiteral("/p.json")).message(); })
        << "ProgressWriteError"
        << "Impossible d'enregistrer la progression dans /p.json";

    const std::pair<BoardAction, const char *> keys[] = {
        {BoardAction::SpeedSlow, "1"},   {BoardAction::SpeedNormal, "2"},
        {BoardAction::SpeedFast, "3"},   {BoardAction::Stop, "Échap"},
        {BoardAction::VoiceWoman, "F3"}, {BoardAction::VoiceMan, "F4"},
        {BoardAction::Replay, "F5"},     {BoardAction::HideNote, "F6"},
        {BoardAction::WordSheet, "F7"},  {BoardAction::Minimise, "Ctrl+M"},
        {BoardAction::Close, "Ctrl+Q"}};
    for (const auto &key : keys) {
        const BoardAction action = key.first;
        QTest::addRow("key %s", key.second) << Text([action] { return boardKeyName(action); })
                                            << "BoardKeys" << QString::fromUtf8(key.second);
    }
}

void TestCoreTexts::exactAndTranslated()
{
    QFETCH(std::function<QString()>, text);
    QFETCH(QString, context);
    QFETCH(QString, french);
    QCOMPARE(text(), french);
    MarkingTranslator marking;
    QVERIFY(QCoreApplication::installTranslator(&marking));
    const QString translated = text();
    QCoreApplication::removeTranslator(&marking);
    QCOMPARE(translated, QStringLiteral("[%1] %2").arg(context, french));
}

QTEST_GUILESS_MAIN(TestCoreTexts)
#include "tst_coretexts.moc"
