// SPDX-License-Identifier: GPL-3.0-or-later
#include "copybook/copybookicons.h"

#include "core/errors.h"

#include <QIconEngine>
#include <QPainter>
#include <QSvgRenderer>

namespace {

// Drawn from the SVG at each size and density asked for, so a picture is
// sharp on a dense screen too; no icon plugin is needed.
class SvgIconEngine : public QIconEngine
{
public:
    explicit SvgIconEngine(const QString &path) : path_(path), renderer_(path) {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State) override
    {
        painter->save();
        if (mode == QIcon::Disabled)
            painter->setOpacity(0.35);
        renderer_.render(painter, QRectF(rect));
        painter->restore();
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        QPixmap pixmap(size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        paint(&painter, QRect(QPoint(), size), mode, state);
        return pixmap;
    }
    QIconEngine *clone() const override { return new SvgIconEngine(path_); }
    QString key() const override { return QStringLiteral("velisk-svg"); }
    bool isValid() const { return renderer_.isValid(); }

private:
    QString path_;
    mutable QSvgRenderer renderer_;
};

} // namespace

QIcon copybookIcon(const QString &name)
{
    auto *engine = new SvgIconEngine(QStringLiteral(":/copybook/%1.svg").arg(name));
    if (!engine->isValid()) {
        delete engine;
        throw VeliskError(QStringLiteral("L'image %1 du cahier manque.").arg(name));
    }
    return QIcon(engine);
}
