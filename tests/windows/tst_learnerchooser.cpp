// SPDX-License-Identifier: GPL-3.0-or-later
// Who is writing: asked only once two or more learners share the progress,
// the one chosen last listed first; learners added, renamed and removed
// (after a question) there, each change written at once; the copybook's
// progress view shows the chosen learner's stars and saves the report.
#include "copybook/learnerchooser.h"
#include "copybook/progressview.h"
#include "core/cp1251.h"
#include "core/progress.h"
#include "support/fixturefont.h"
#include "windows/copybookfixture.h"

#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>

using namespace copybook;

namespace {

using fixture::code;

QStringList shownNames(LearnerChooser &chooser)
{
    QStringList names;
    auto *list = chooser.findChild<QListWidget *>(QStringLiteral("Eleves"));
    for (int i = 0; i < list->count(); ++i)
        names << list->item(i)->text();
    return names;
}

// Runs then on the modal dialog of that type once it is shown.
template <typename Dialog> void whenShown(std::function<void(Dialog &)> then)
{
    QMetaObject::invokeMethod(
        qApp,
        [then] {
            auto *dialog = qobject_cast<Dialog *>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            then(*dialog);
        },
        Qt::QueuedConnection);
}

} // namespace

class TestLearnerChooser : public QObject
{
    Q_OBJECT

    QTemporaryDir folder;
    int files = 0;
    QString path() const { return folder.filePath(QStringLiteral("p%1.json").arg(files)); }

private slots:
    void init() { ++files; }

    void oneLearnerIsNotAsked()
    {
        Progress progress(path());
        QVERIFY(progress.record(code("а"), Level::Trace, 2, QDate(2027, 1, 1)));
        // Returns at once: no question is shown that would wait for an answer.
        QVERIFY(askWhoIsWriting(nullptr, progress));
        QVERIFY(!QApplication::activeModalWidget());
        QCOMPARE(progress.chosenLearner(), 0);
    }

    void severalAreAsked()
    {
        Progress progress(path());
        QCOMPARE(progress.addLearner(QStringLiteral("Léa"), 1), 0);
        QCOMPARE(progress.addLearner(QStringLiteral("Tom"), 2), 1);
        QCOMPARE(progress.addLearner(QStringLiteral("Inès"), 3), 2);
        progress.chooseLearner(2);
        progress.save();
        Progress again(path());
        QStringList listed;
        whenShown<LearnerChooser>([&listed](LearnerChooser &chooser) {
            listed = shownNames(chooser);
            auto *list = chooser.findChild<QListWidget *>(QStringLiteral("Eleves"));
            list->setCurrentRow(2); // Tom
            chooser.findChild<QPushButton *>(QStringLiteral("CestMoi"))->click();
        });
        QVERIFY(askWhoIsWriting(nullptr, again));
        QCOMPARE(listed, (QStringList{"Inès", "Léa", "Tom"}));
        QCOMPARE(again.chosenLearner(), 1);
    }

    void addRenameRemove()
    {
        Progress progress(path());
        QCOMPARE(progress.addLearner(QStringLiteral("Léa"), 1), 0);
        QVERIFY(progress.record(code("а"), Level::Trace, 3, QDate(2027, 1, 1)));
        LearnerChooser chooser(progress);
        QString typed = QStringLiteral("Tom");
        chooser.setAsk([&typed](QString &name, int &picture) {
            name = typed;
            picture = 5;
            return true;
        });
        bool answer = false;
        QString asked;
        chooser.setConfirm([&](const QString &name) {
            asked = name;
            return answer;
        });
        chooser.addLearner();
        QCOMPARE(Progress(path()).learners().size(), 2);
        QCOMPARE(chooser.chosen(), 1);
        typed = QStringLiteral("Thomas");
        chooser.renameLearner();
        QCOMPARE(Progress(path()).learners().value(1).name, QStringLiteral("Thomas"));
        QCOMPARE(Progress(path()).learners().value(1).picture, 5);
        // Removing asks first; no is no.
        chooser.removeLearner();
        QCOMPARE(asked, QStringLiteral("Thomas"));
        QCOMPARE(Progress(path()).learners().size(), 2);
        answer = true;
        chooser.removeLearner();
        Progress left(path());
        QCOMPARE(left.learners(), (QList<Progress::Learner>{{QStringLiteral("Léa"), 1}}));
        QCOMPARE(left.best(code("а"), Level::Trace).stars, 3);
        QCOMPARE(shownNames(chooser), QStringList{"Léa"});
    }

    // The toolbar's button opens the chosen learner's page: their stars in
    // the copybook's orange; the report is saved from there.
    void progressView()
    {
        Progress progress(path());
        QCOMPARE(progress.addLearner(QStringLiteral("Léa"), 1), 0);
        QCOMPARE(progress.addLearner(QStringLiteral("Tom"), 2), 1);
        progress.chooseLearner(1);
        QVERIFY(progress.record(code("а"), Level::Trace, 3, QDate(2027, 1, 1)));
        Window w;
        w.window.setProgress(&progress);
        auto *button = w.window.findChild<QToolButton *>(QStringLiteral("BoutonProgression"));
        QVERIFY(button);
        int orange = 0;
        whenShown<ProgressView>([&orange](ProgressView &view) {
            QWidget *page = view.findChild<QWidget *>(QStringLiteral("PageProgression"));
            const QImage image = shot(*page);
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    orange += isOrange(image.pixel(x, y));
            view.accept();
        });
        button->click();
        // Three stars, and the chart's line for the day.
        QVERIFY2(orange > 30, qPrintable(QString::number(orange)));

        ProgressView view(progress, {});
        const QWidget *page = view.findChild<QWidget *>(QStringLiteral("PageProgression"));
        QCOMPARE(page->accessibleName(), QStringLiteral("Progression de Tom"));
        QCOMPARE(page->accessibleDescription(),
                 QStringLiteral("3 étoiles sur 594, 0 essais. Lettres à retravailler : aucune."));
        const QString pdf = folder.filePath("rapport.pdf"), csv = folder.filePath("rapport.csv");
        view.saveReport(pdf);
        view.saveReport(csv);
        QFile pdfFile(pdf), csvFile(csv);
        QVERIFY(pdfFile.open(QIODevice::ReadOnly) && csvFile.open(QIODevice::ReadOnly));
        QVERIFY(pdfFile.readAll().startsWith("%PDF"));
        QVERIFY(csvFile.readAll().contains("Tom;а;Repasser;3;2027-01-01;0;"));
    }
};

QTEST_MAIN(TestLearnerChooser)
#include "tst_learnerchooser.moc"
