// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/copybookcommand.h"

#include "copybook/copybookpages.h"
#include "copybook/pagesize.h"
#include "core/alphabet.h"
#include "core/cp1251.h"
#include "core/errors.h"
#include "core/fontset.h"
#include "core/strokes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <variant>

namespace {

constexpr int badArguments = 2;
constexpr int fontsMissing = 1;
constexpr qsizetype longestText = 26;

const QString helpText = QStringLiteral(
    "Utilisation : velisk\n"
    "              velisk --copybook FICHIER.pdf [--size 4|6|8] TEXTE...\n"
    "\n"
    "Sans argument, Velisk ouvre le tableau des lettres ; s'il est déjà ouvert,\n"
    "il passe au premier plan.\n"
    "\n"
    "  --copybook FICHIER.pdf  écrit dans FICHIER.pdf les pages de cahier de chaque\n"
    "                          TEXTE (une lettre ou un mot russe) : le modèle, des\n"
    "                          lignes à repasser et des lignes à recopier. Aucune\n"
    "                          fenêtre ne s'ouvre et aucun écran n'est nécessaire ;\n"
    "                          ce n'est pas un second lancement de Velisk : un\n"
    "                          Velisk déjà ouvert n'est pas dérangé.\n"
    "  --size 4|6|8            hauteur des minuscules en millimètres (8 par défaut)\n"
    "  --help                  affiche cette aide\n"
    "  --version               affiche la version\n"
    "\n"
    "Codes de sortie : 0 réussite, 1 polices absentes, 2 argument incorrect.\n");

void print(std::FILE *stream, const QString &text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
}

struct Request
{
    QString output;
    int size = 8;
    QStringList texts;
    bool help = false;
    bool version = false;
};

using Parsed = std::variant<Request, QString>;

bool isOurs(const QStringList &arguments)
{
    return std::any_of(arguments.begin(), arguments.end(),
                       [](const QString &a) { return a.startsWith(QLatin1String("--")); });
}

// An option's value: the next argument, or what follows "=".
std::optional<QString> valueOf(const QStringList &arguments, qsizetype &i, const QString &name)
{
    const QString &argument = arguments[i];
    if (argument.startsWith(name + '='))
        return argument.mid(name.size() + 1);
    if (i + 1 >= arguments.size())
        return std::nullopt;
    return arguments[++i];
}

Parsed parse(const QStringList &arguments)
{
    Request request;
    bool optionsEnded = false;
    bool sizeGiven = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        const QString name = argument.section('=', 0, 0);
        if (optionsEnded || !argument.startsWith('-') || argument == QLatin1String("-")) {
            request.texts.append(argument);
        } else if (argument == QLatin1String("--")) {
            optionsEnded = true;
        } else if (argument == QLatin1String("--help") || argument == QLatin1String("-h")) {
            request.help = true;
        } else if (argument == QLatin1String("--version")) {
            request.version = true;
        } else if (name == QLatin1String("--copybook")) {
            const auto value = valueOf(arguments, i, name);
            if (!value || value->isEmpty())
                return QStringLiteral("--copybook attend le nom du fichier PDF à écrire.");
            request.output = *value;
        } else if (name == QLatin1String("--size")) {
            const auto value = valueOf(arguments, i, name);
            const QString text = value.value_or(QString());
            const auto size = std::find_if(pageXHeights.begin(), pageXHeights.end(),
                                           [&](int mm) { return text == QString::number(mm); });
            if (size == pageXHeights.end())
                return QStringLiteral("--size attend 4, 6 ou 8 (millimètres), pas « %1 ».")
                    .arg(text);
            request.size = *size;
            sizeGiven = true;
        } else {
            return QStringLiteral("option inconnue : %1").arg(argument);
        }
    }
    if (request.help || request.version)
        return request;
    if (request.output.isEmpty()) {
        if (sizeGiven || !request.texts.isEmpty())
            return QStringLiteral("il manque --copybook FICHIER.pdf.");
    } else if (request.texts.isEmpty()) {
        return QStringLiteral("aucun texte à écrire : donnez une lettre ou un mot.");
    }
    return request;
}

// The bytes of a text the fonts can write, or the reason it cannot be written.
std::variant<QByteArray, QString> checked(const QString &text, const FontFiles &fonts)
{
    if (text.isEmpty())
        return QStringLiteral("texte vide : donnez une lettre ou un mot.");
    if (text.size() > longestText)
        return QStringLiteral("« %1 » est trop long : %2 caractères au plus.")
            .arg(text)
            .arg(longestText);
    const auto bytes = cp1251::fromUnicode(text);
    const auto codeAt = [&](qsizetype i) { return bytes ? quint8(bytes->at(i)) : quint8(0); };
    bool anyLetter = false;
    for (qsizetype i = 0; i < text.size(); ++i)
        anyLetter = anyLetter || alphabet::isLetter(codeAt(i));
    if (!anyLetter)
        return QStringLiteral("« %1 » ne contient aucune lettre cyrillique.").arg(text);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const quint8 code = codeAt(i);
        if (!bytes || !(alphabet::isLetter(code) || code == ' ' || fonts.ponctu.find(code)))
            return QStringLiteral("Velisk ne sait pas écrire « %1 » dans « %2 ».")
                .arg(text.at(i))
                .arg(text);
    }
    return *bytes;
}

int fail(const QString &message)
{
    print(stderr, QStringLiteral("velisk : %1\nEssayez « velisk --help ».\n").arg(message));
    return badArguments;
}

int writePages(const Request &request, int &argc, char **argv)
{
    // Pages need fonts and a painter but never a screen: whatever display the
    // console has, it is left alone.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The console shows Velisk's own messages only, not the toolkit's remarks
    // on a desktop session it does not use (no runtime directory, no screen).
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &message) {
        if (type == QtCriticalMsg || type == QtFatalMsg)
            print(stderr, message + '\n');
    });
    QGuiApplication application(argc, argv);

    const FontFiles fonts = loadFontFiles(QCoreApplication::applicationDirPath() + '/');
    if (!fonts.complete) {
        print(stderr,
              QStringLiteral("Un fichier important (polices) est absent. Programme interrompu.\n"));
        return fontsMissing;
    }

    QList<PageModel> models;
    try {
        for (const QString &text : request.texts) {
            const auto bytes = checked(text, fonts);
            if (const QString *reason = std::get_if<QString>(&bytes))
                return fail(*reason);
            models.append({text, wordStrokes(fonts, std::get<QByteArray>(bytes))});
        }
    } catch (const VeliskError &error) {
        print(stderr, QStringLiteral("velisk : %1\n").arg(error.message()));
        return fontsMissing;
    }

    QFile file(request.output);
    if (QFileInfo(request.output).isDir() || !file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return fail(QStringLiteral("impossible d'écrire le fichier %1.")
                        .arg(QDir::toNativeSeparators(request.output)));
    PageOptions options;
    options.xHeightMm = request.size;
    const CopybookRuling ruling = copybookRuling(fonts.sans);
    if (!writeCopybookPdf(file, paperFor(QLocale::system()), models, ruling, options) ||
        !file.flush())
        return fail(QStringLiteral("impossible d'écrire le fichier %1.")
                        .arg(QDir::toNativeSeparators(request.output)));
    return 0;
}

} // namespace

std::optional<int> runCommandLine(int &argc, char **argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    // Single-dash arguments are the toolkit's own (-platform, -style) and start the windows.
    if (!isOurs(arguments))
        return std::nullopt;

    const Parsed parsed = parse(arguments);
    if (const QString *error = std::get_if<QString>(&parsed))
        return fail(*error);
    const Request &request = std::get<Request>(parsed);
    if (request.help) {
        print(stdout, helpText);
        return 0;
    }
    if (request.version) {
        print(stdout, QStringLiteral("Velisk " VELISK_VERSION "\n"));
        return 0;
    }
    return writePages(request, argc, argv);
}
