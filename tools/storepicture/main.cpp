// SPDX-License-Identifier: GPL-3.0-or-later
// velisk_storepicture <picture.png> <stored>: writes the picture's pixels as
// controls/storedpicture.h reads them, 32-bit ARGB rows after a small header.
#include <QCoreApplication>
#include <QImage>
#include <QSaveFile>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    QTextStream errors(stderr);
    if (arguments.size() != 3) {
        errors << "usage: velisk_storepicture <picture.png> <stored>\n";
        return 2;
    }
    const QImage picture = QImage(arguments[1]).convertToFormat(QImage::Format_ARGB32);
    if (picture.isNull()) {
        errors << arguments[1] << ": not a picture\n";
        return 1;
    }
    // Four fields of 32 bits in the machine's order (the build's machine is
    // the one that runs the program): magic, width, height, and a spare one
    // that keeps the rows on a 16-byte boundary.
    const quint32 header[4] = {0x50524c56u, quint32(picture.width()), quint32(picture.height()), 0};
    QByteArray bytes(reinterpret_cast<const char *>(header), sizeof header);
    for (int y = 0; y < picture.height(); ++y)
        bytes.append(reinterpret_cast<const char *>(picture.constScanLine(y)),
                     qsizetype(picture.width()) * 4);
    QSaveFile out(arguments[2]);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit()) {
        errors << arguments[2] << ": " << out.errorString() << "\n";
        return 1;
    }
    return 0;
}
