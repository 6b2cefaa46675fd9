// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "copybook/copybookpainter.h"
#include "copybook/modelanimation.h"
#include "copybook/pagegeometry.h"
#include "core/strokes.h"

#include <QColor>
#include <QPixmap>
#include <QWidget>

// The copybook page: the ruling, the model's cell and the learner's cell
// beside it. The learner writes in their cell with a mouse, a finger or a
// pen; each press-move-release is one stroke, kept in font units in the
// frame of the model, so the two can be laid over each other.
class CopybookPage : public QWidget
{
    Q_OBJECT

public:
    // What the model's cell shows, and whether the learner's cell carries it faint.
    enum class Model
    {
        Hidden,
        Animated, // as far as the animation has written it
        Whole
    };
    // How a learner's stroke is painted; a checker marks them.
    enum class StrokeState
    {
        Written,
        Accepted,
        Rejected
    };

    static constexpr double penWidth = 3; // logical pixels

    CopybookPage(const CopybookRuling &ruling, ModelAnimation &animation,
                 QWidget *parent = nullptr);
    ~CopybookPage() override;

    // Whether Qt hands on every move of the pointer, the finger and the pen,
    // unmerged: so while a page is shown, and as before once none is.
    static bool capturesEveryMove();

    // The animation's strokes are the model.
    void modelChanged();
    void setModelShown(Model shown);
    Model modelShown() const { return shown_; }
    void setGuideInLearnerCell(bool guide);

    const PageGeometry &geometry() const { return geometry_; }
    const CopybookRuling &ruling() const { return ruling_; }

    const StrokeList &learnerStrokes() const { return learner_; }
    StrokeState strokeState(qsizetype index) const { return states_.value(index); }
    void setStrokeState(qsizetype index, StrokeState state);
    // Writes one model stroke again in orange over the learner's cell, with its
    // start mark and arrow: a hint, gone when the learner writes again.
    void playHint(qsizetype stroke);
    void stopHint();
    qsizetype hintStroke() const { return hintStroke_; } // -1: none
    ModelAnimation &hintAnimation() { return hint_; }
    void takeBackStroke();
    void clearStrokes();
    // A finished stroke written for the learner, after theirs; its index.
    qsizetype addStroke(const Stroke &stroke);

    // What a checker shows over the writing: a stroke fading away, the
    // guide's marker on the stroke expected next and growing as it pulses,
    // the whole letter flashing.
    void setStrokeOpacity(qsizetype index, double opacity);
    void removeStroke(qsizetype index);
    void setNextStroke(qsizetype stroke); // -1: the one after the last written
    void setMarkerGrowth(double growth);  // 1 at rest
    void setFlash(bool on);

signals:
    void strokeStarted(int index);
    void strokeFinished(int index);
    void strokeTakenBack(int index);
    void strokesCleared();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void tabletEvent(QTabletEvent *event) override;
    bool event(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void relayout();
    void paintRuling(QPainter &painter) const;
    CopybookPainter painterOn(QPainter &painter) const;
    void paintModel(QPainter &painter, QPointF origin, const QColor &colour, bool animated) const;
    void paintStroke(QPainter &painter, qsizetype stroke) const;
    void paintStrokeInProgress(QPainter &painter, const QRectF &dirty) const;
    QColor colourOf(qsizetype stroke) const;
    double widthOf(qsizetype stroke) const;
    QRect boxOf(qsizetype stroke);
    void paintLayer();
    void redrawLayer();
    void settleStrokes();
    void unsettleFrom(qsizetype stroke);
    void paintImages(QPainter &painter, const QRect &dirty);
    QRect inkStrokeInProgress(const QRect &box);
    void penDown(QPointF at);
    void penMove(QPointF at);
    void penUp(QPointF at);
    void capture(bool on);
    void printPlace() const;
    void printStroke(qsizetype index) const;

    CopybookRuling ruling_;
    ModelAnimation &animation_;
    PageGeometry geometry_;
    // Paper, ruling, the model when it stands still and the settled strokes,
    // at the screen's pixel ratio: a move repaints its own small box from it.
    QPixmap layer_;
    bool layerStale_ = true;
    // The strokes before this one are in the layer, for good: written,
    // accepted, at full strength. The others (a red one, about to fade, and
    // those after it) each keep an image of their own, laid over the layer
    // as faint as they are, so a fade repaints its stroke's box alone and
    // draws no stroke again.
    qsizetype settled_ = 0;
    struct StrokeImage
    {
        QRect box;    // what the stroke may cover, bold or not; null: not known yet
        QImage image; // null: not drawn yet
        QPointF at;   // where its top left corner goes, on a device pixel
        QColor colour;
        double width = 0;
    };
    QList<StrokeImage> images_;
    // The stroke being written as its moves drew it, in device pixels: each
    // move draws again, here, the pieces of it that cross its own small box,
    // so no repaint, however large, draws the stroke again.
    QImage writingImage_;
    QRect writingBox_; // what it has drawn on since last cleared, in logical pixels
    Model shown_ = Model::Animated;
    bool guide_ = false;
    StrokeList learner_;
    QList<StrokeState> states_;
    QList<double> opacities_;
    bool writing_ = false;
    qsizetype nextStroke_ = -1;
    double markerGrowth_ = 1;
    bool flash_ = false;
    ModelAnimation hint_;
    qsizetype hintStroke_ = -1;
    bool capturing_ = false;
};
