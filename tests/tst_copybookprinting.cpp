// SPDX-License-Identifier: GPL-3.0-or-later
// Imprimer… and Enregistrer en PDF… in the copybook: what they print and the
// dialogs they go through.
#include "copybookfixture.h"
#include "pdfpages.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QPrintDialog>
#include <QShortcut>
#include <QTimer>
#include <QToolButton>

#include <functional>

using namespace copybook;

namespace {

// Acts on the next modal dialog of a kind once its own event loop runs.
template <typename Dialog> void whenShown(std::function<void(Dialog *)> act)
{
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        if (auto *dialog = qobject_cast<Dialog *>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            act(dialog);
        }
    });
    timer->start();
}

QString titleOf(const QString &path)
{
    for (const QString &line : pdf::tool("pdfinfo", {path}).split('\n'))
        if (line.startsWith("Title:"))
            return line.mid(6).trimmed();
    return {};
}

} // namespace

class TestCopybookPrinting : public QObject
{
    Q_OBJECT

private slots:
    void savesWhatIsChosen_data();
    void savesWhatIsChosen();
    void cancelledSaveWritesNothing();
    void printOpensThePrintDialog();

private:
    QTemporaryDir dir_;
};

void TestCopybookPrinting::savesWhatIsChosen_data()
{
    QTest::addColumn<int>("letter");
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("saved");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("pages");
    QTest::newRow("capital") << 198 << ""
                             << "zhe.pdf"
                             << "zhe.pdf"
                             << "Ж, ж" << 2;
    QTest::newRow("small letter, its capital first") << 230 << ""
                                                     << "zhe-small.pdf"
                                                     << "zhe-small.pdf"
                                                     << "Ж, ж" << 2;
    QTest::newRow("ё") << 184 << ""
                       << "yo.pdf"
                       << "yo.pdf"
                       << "Ё, ё" << 2;
    QTest::newRow("the word of the field, no suffix typed") << 198 << "мама"
                                                            << "mama"
                                                            << "mama.pdf"
                                                            << "мама" << 1;
}

void TestCopybookPrinting::savesWhatIsChosen()
{
    QFETCH(int, letter);
    QFETCH(QString, word);
    QFETCH(QString, fileName);
    QFETCH(QString, saved);
    QFETCH(QString, title);
    QFETCH(int, pages);
    Window w{quint8(letter)};
    if (!word.isEmpty())
        QVERIFY(w.window.chooseWord(word));

    bool asked = false;
    whenShown<QFileDialog>([&](QFileDialog *dialog) {
        asked = dialog->acceptMode() == QFileDialog::AcceptSave;
        // Typed, as a teacher does: a selection waits for the folder's listing.
        dialog->findChild<QLineEdit *>("fileNameEdit")->setText(dir_.filePath(fileName));
        static_cast<QDialog *>(dialog)->accept();
    });
    QTest::keyClick(&w.window, Qt::Key_S, Qt::ControlModifier);
    QVERIFY(asked);
    const QString path = dir_.filePath(saved);
    QCOMPARE(pdf::info(path).pages, pages);
    QCOMPARE(titleOf(path), title);
    QVERIFY(pdf::images(path).isEmpty());
}

void TestCopybookPrinting::cancelledSaveWritesNothing()
{
    Window w;
    const QStringList before = QDir(dir_.path()).entryList(QDir::Files);
    whenShown<QFileDialog>([&](QFileDialog *dialog) {
        dialog->findChild<QLineEdit *>("fileNameEdit")->setText(dir_.filePath("cancelled.pdf"));
        dialog->reject();
    });
    w.window.findChild<QToolButton *>("EnregistrerPdf")->click();
    QCOMPARE(QDir(dir_.path()).entryList(QDir::Files), before);
}

void TestCopybookPrinting::printOpensThePrintDialog()
{
    Window w(230);
    QString title;
    whenShown<QPrintDialog>([&](QPrintDialog *dialog) {
        title = dialog->windowTitle();
        dialog->reject();
    });
    QTest::keyClick(&w.window, Qt::Key_P, Qt::ControlModifier);
    QCOMPARE(title, QStringLiteral("Imprimer des pages de cahier"));
    QCOMPARE(w.window.findChild<QToolButton *>("Imprimer")->accessibleName(),
             QStringLiteral("Imprimer des pages de cahier"));
    QVERIFY(w.window.isVisible());
}

QTEST_MAIN(TestCopybookPrinting)
#include "tst_copybookprinting.moc"
