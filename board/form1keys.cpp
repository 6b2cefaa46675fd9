// SPDX-License-Identifier: GPL-3.0-or-later
// The main window from the keyboard: each key does what a click on its
// control does, through that control, so the mouse and the keys never differ.
#include "board/Unit1.h"

#include "controls/errorguard.h"
#include "controls/image.h"
#include "controls/panel.h"
#include "core/boardkeys.h"

#include <QKeyEvent>

void TForm1::keyPressEvent(QKeyEvent *event)
{
    const BoardKey key =
        boardKeyFor(event->key(), event->modifiers(), event->text(), event->nativeScanCode());
    // A key held down repeats: the letter would start again each time its
    // tracing ends, and the word sheet open again once closed.
    if (key.action == BoardAction::None || event->isAutoRepeat()) {
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    guarded([&] {
        switch (key.action) {
        case BoardAction::Letter:
            if (auto *image = findChild<TImage *>(QStringLiteral("_%1").arg(key.letter)))
                image->activate();
            break;
        case BoardAction::Replay:
            if (!CodeLettre.isEmpty())
                findChild<TImage *>(QLatin1Char('_') + QString::fromLatin1(CodeLettre))->activate();
            break;
        case BoardAction::SpeedSlow:
            PanelEscargot->activate();
            break;
        case BoardAction::SpeedNormal:
            PanelPlume->activate();
            break;
        case BoardAction::SpeedFast:
            PanelFusee->activate();
            break;
        case BoardAction::Stop:
            Stop->activate();
            break;
        case BoardAction::VoiceWoman:
            EntendreFemme->activate();
            break;
        case BoardAction::VoiceMan:
            EntendreHomme->activate();
            break;
        case BoardAction::HideNote:
            if (PanelInfo->isVisible())
                BoutonCacher->activate();
            break;
        case BoardAction::WordSheet:
            ImageMot->activate();
            break;
        case BoardAction::Minimise:
            BoutonReduire->activate();
            break;
        case BoardAction::Close:
            BoutonFermer->activate();
            break;
        case BoardAction::None:
            break;
        }
    });
}

bool TForm1::focusNextPrevChild(bool next)
{
    // Qt gives the first control the focus unseen when the window opens: the
    // first Tab shows it there rather than passing that control over.
    QWidget *focused = focusWidget();
    const auto *image = qobject_cast<TImage *>(focused);
    const auto *panel = qobject_cast<TPanel *>(focused);
    if (next && ((image && !image->focusShown()) || (panel && !panel->focusShown()))) {
        focused->clearFocus();
        focused->setFocus(Qt::TabFocusReason);
        return true;
    }
    return QWidget::focusNextPrevChild(next);
}

QString TForm1::withKey(const QString &tip, BoardAction action)
{
    return tr("%1 (%2)").arg(tip, boardKeyName(action));
}
