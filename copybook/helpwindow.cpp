// SPDX-License-Identifier: GPL-3.0-or-later
#include "copybook/helpwindow.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

QUrl HelpWindow::pageUrl()
{
    return QUrl(QStringLiteral("qrc:/help/aide.html"));
}

HelpWindow::HelpWindow(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Aide"));
    setWindowTitle(tr("Aide - Velisk"));
    setAccessibleName(tr("Aide du cahier"));
    resize(720, 640);
    auto *layout = new QVBoxLayout(this);
    browser_ = new QTextBrowser(this);
    browser_->setObjectName(QStringLiteral("PageAide"));
    browser_->setAccessibleName(tr("Page d'aide"));
    browser_->setOpenExternalLinks(false);
    browser_->setSearchPaths({QStringLiteral(":/help")});
    browser_->setSource(pageUrl());
    QFont font = browser_->font();
    font.setPointSizeF(font.pointSizeF() * 1.15);
    browser_->setFont(font);
    layout->addWidget(browser_, 1);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->button(QDialogButtonBox::Close)->setText(tr("Fermer"));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    browser_->setFocus();
}
