// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/lettermodel.h"

#include "core/tracer.h"

#include <QFile>
#include <algorithm>
#include <cmath>

namespace {

double distance(QPointF a, QPointF b)
{
    return std::hypot(a.x() - b.x(), a.y() - b.y());
}

QList<double> numbersOf(const QList<QByteArray> &fields, qsizetype from, bool &ok)
{
    QList<double> out;
    for (qsizetype i = from; i < fields.size() && ok; ++i)
        out.append(fields[i].toDouble(&ok));
    return out;
}

} // namespace

QPointF ModelSegment::at(double t) const
{
    const double u = 1 - t;
    return u * u * u * p0 + 3 * u * u * t * c1 + 3 * u * t * t * c2 + t * t * t * p3;
}

LetterModels LetterModels::parse(QByteArrayView text)
{
    LetterModels models;
    QMap<quint8, ModelLetter> *form = nullptr;
    ModelLetter letter;
    bool good = false;
    const auto finish = [&] {
        if (form && good)
            form->insert(letter.code, letter);
        good = false;
    };
    for (const QByteArray &raw : text.toByteArray().split('\n')) {
        const QByteArray line = raw.trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields[0] == "form" && fields.size() == 2) {
            finish();
            form = &models.forms_[QString::fromUtf8(fields[1])];
        } else if (fields[0] == "letter" && fields.size() == 4) {
            finish();
            bool codeOk = false, widthOk = false;
            const uint code = fields[1].toUInt(&codeOk);
            letter = ModelLetter{quint8(code), fields[3].toInt(&widthOk), {}};
            good = codeOk && widthOk && code <= 255 && form;
        } else if (fields[0] == "stroke" && good) {
            letter.strokes.append(ModelStroke());
        } else if (good && !letter.strokes.isEmpty()) {
            bool ok = true;
            const QList<double> n = numbersOf(fields, 1, ok);
            if (!ok || n.size() < 8 || (n.size() - 2) % 6 != 0) {
                good = false;
                continue;
            }
            ModelElement element;
            QByteArray name = fields[0];
            element.cusp = name.endsWith('*');
            if (element.cusp)
                name.chop(1);
            element.name = QString::fromUtf8(name).replace('-', ' ');
            QPointF from(n[0], n[1]);
            for (qsizetype i = 2; i + 5 < n.size(); i += 6) {
                const QPointF to(n[i + 4], n[i + 5]);
                element.segments.append(
                    {from, QPointF(n[i], n[i + 1]), QPointF(n[i + 2], n[i + 3]), to});
                from = to;
            }
            letter.strokes.last().append(element);
        } else {
            good = false;
        }
    }
    finish();
    return models;
}

const LetterModels &LetterModels::shipped()
{
    static const LetterModels models = [] {
        QFile file(QStringLiteral(":/letters/letters.txt"));
        return file.open(QIODevice::ReadOnly) ? parse(file.readAll()) : LetterModels();
    }();
    return models;
}

const ModelLetter *LetterModels::find(const QString &fontFile, quint8 code) const
{
    const auto form = forms_.constFind(fontFile);
    if (form == forms_.constEnd())
        return nullptr;
    const auto letter = form->constFind(code);
    return letter == form->constEnd() ? nullptr : &*letter;
}

const ModelLetter *modelOf(const StrokeFont &font, quint8 code)
{
    if (font.lineCount() < 1)
        return nullptr;
    const LetterModels &models = LetterModels::shipped();
    const QString header = QString::fromLatin1(font.line(0));
    for (const QString &file : models.fontFiles()) {
        if (!header.contains(file + QLatin1Char(',')))
            continue;
        const ModelLetter *model = models.find(file, code);
        const auto record = readLetter(font, code);
        if (!model || !record || record->dots.isEmpty() || model->strokes.isEmpty() ||
            record->width != model->width)
            return nullptr;
        const ModelStroke &first = model->strokes.first(), &last = model->strokes.last();
        if (first.isEmpty() || last.isEmpty())
            return nullptr;
        const QPointF start = first.first().segments.first().p0;
        const QPointF end = last.last().segments.last().p3;
        // A dot's curve is its centre, half a unit inside its four pixels.
        const bool lastIsDot = last.size() == 1 && last.first().name == QLatin1String("dot");
        if (distance(QPointF(record->dots.first()), start) > 1 ||
            distance(QPointF(record->dots.last()), end) > (lastIsDot ? 1.5 : 1))
            return nullptr;
        return model;
    }
    return nullptr;
}

QList<QPointF> sampledStroke(const ModelStroke &stroke)
{
    // Finely along each segment, then resampled at even steps.
    QList<QPointF> fine;
    for (const ModelElement &element : stroke)
        for (const ModelSegment &s : element.segments) {
            const double rough = distance(s.p0, s.c1) + distance(s.c1, s.c2) + distance(s.c2, s.p3);
            const int count = std::max(1, int(std::ceil(rough * 16)));
            for (int i = fine.isEmpty() ? 0 : 1; i <= count; ++i)
                fine.append(s.at(double(i) / count));
        }
    QList<QPointF> out;
    if (fine.isEmpty())
        return out;
    // A dot is a small ring round its centre, as wide as a record's four
    // pixels: the pen fills it.
    if (std::all_of(fine.begin(), fine.end(), [&](QPointF p) { return p == fine.first(); })) {
        for (int i = 0; i <= 12; ++i)
            out.append(fine.first() +
                       QPointF(0.75 * std::cos(i * M_PI / 6), 0.75 * std::sin(i * M_PI / 6)));
        return out;
    }
    out.append(fine.first());
    double carried = 0;
    for (qsizetype i = 1; i < fine.size(); ++i) {
        const QPointF a = fine[i - 1], b = fine[i];
        const double l = distance(a, b);
        double at = modelSampleStep - carried;
        while (at <= l) {
            out.append(a + (b - a) * (at / l));
            at += modelSampleStep;
        }
        carried = l - (at - modelSampleStep);
    }
    if (distance(out.last(), fine.last()) < 0.05)
        out.last() = fine.last();
    else
        out.append(fine.last());
    return out;
}
