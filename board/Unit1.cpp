#include "board/Unit1.h"

#include "app/title.h"
#include "board/paintbox.h"
#include "board/windowshape.h"
#include "fonts/fontset.h"

#include <QCoreApplication>

TForm1 *Form1 = nullptr;

namespace {
constexpr quint32 boardColor = 400907;
} // namespace

TForm1::TForm1(const QString &directory, QWidget *parent) : QWidget(parent), Repertoire(directory)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(applicationTitle());
    setWindowFlag(Qt::FramelessWindowHint);
    setFixedSize(632, 446);
    PaintBox1 = new TPaintBox(boardColor, this);
    PaintBox1->setObjectName(QStringLiteral("PaintBox1"));
    FormCreate();
}

TForm1::~TForm1() = default;

QString TForm1::programDirectory()
{
    return QCoreApplication::applicationDirPath() + QLatin1Char('/');
}

void TForm1::FormCreate()
{
    applyRoundedShape(*this);

    FontFiles fonts = loadFontFiles(Repertoire);
    if (!fonts.complete)
        throw MissingFontsError();
    PoliceSans = fonts.sans;
    PoliceSans1 = fonts.sans1;
    PoliceSans2 = fonts.sans2;
    PoliceAvec = fonts.avec;
    PolicePonctu = fonts.ponctu;

    PoliceCourante = PoliceSans;
    Delai = 1;
    Pret = true;
    PaintBox1->setPenColor(0xFFFFFF);
    SonFemme.clear();
    SonHomme.clear();
}

void TForm1::TracerLettre(int decalageX, quint8 code)
{
    PaintBoxTracing world(*PaintBox1, [this] {
        PaintBox1->setPenColor(0x808000);
        PaintBox1->moveTo(5, 100);
        PaintBox1->lineTo(165, 100);
    });
    TracingLayout layout;
    layout.originX = decalageX;
    layout.dotYOffset = 25;
    layout.drawsBaseline = true;
    traceLetter(PoliceCourante, code, layout, {Delai, NbPoints, Arret, Pret}, world);
}
