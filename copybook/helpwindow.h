// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

class QTextBrowser;

// « Aide - Velisk »: the copybook's help page (data/help/aide.html, built
// in), shown in Velisk itself; a link leaving the page opens nothing.
class HelpWindow : public QDialog
{
    Q_OBJECT

public:
    explicit HelpWindow(QWidget *parent = nullptr);

    QTextBrowser &browser() const { return *browser_; }

    static QUrl pageUrl();

private:
    QTextBrowser *browser_ = nullptr;
};
