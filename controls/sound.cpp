// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/sound.h"

#include "core/cp1251.h"
#include "core/wavefile.h"

#include <QAudioDevice>
#include <QDir>
#include <QFileInfo>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>

namespace {

QUrl chimeUrl()
{
    return QUrl(QLatin1String("qrc") + defaultChime());
}

class EffectPlayer final : public SoundPlayer
{
public:
    explicit EffectPlayer(QString programDirectory) : programDirectory_(std::move(programDirectory))
    {
    }

    void play(const QByteArray &name) override
    {
        // The audio output is opened at the first request, so a learner who
        // never listens pays nothing for it at start-up.
        if (!effect_) {
            if (QMediaDevices::defaultAudioOutput().isNull())
                return;
            effect_ = std::make_unique<QSoundEffect>();
            // A file that is there but holds no playable sound gets the chime,
            // as a name that no file answers to does.
            QObject::connect(effect_.get(), &QSoundEffect::statusChanged, effect_.get(), [this] {
                if (effect_->status() == QSoundEffect::Error && effect_->source() != chimeUrl()) {
                    effect_->setSource(chimeUrl());
                    effect_->play();
                }
            });
        }
        const QString file = soundToPlay(name, programDirectory_);
        const QUrl source = file == defaultChime() ? chimeUrl() : QUrl::fromLocalFile(file);
        effect_->stop();
        if (effect_->source() != source)
            effect_->setSource(source);
        effect_->play();
    }

private:
    QString programDirectory_;
    std::unique_ptr<QSoundEffect> effect_;
};

} // namespace

QString defaultChime()
{
    return QStringLiteral(":/velisk/sounds/carillon.wav");
}

QString resolveSound(const QByteArray &name, const QString &programDirectory)
{
    if (name.isEmpty())
        return defaultChime();
    const QString bare = cp1251::toUnicode(name);
    const QFileInfo here(QDir::current(), bare);
    if (here.isFile())
        return here.absoluteFilePath();
    const QFileInfo beside(programDirectory + bare);
    if (beside.isFile())
        return beside.absoluteFilePath();
    return defaultChime();
}

QString soundToPlay(const QByteArray &name, const QString &programDirectory)
{
    const QString file = resolveSound(name, programDirectory);
    if (file == defaultChime() || wavefile::isPlayableFile(file))
        return file;
    return defaultChime();
}

std::unique_ptr<SoundPlayer> makeSoundPlayer(const QString &programDirectory)
{
    return std::make_unique<EffectPlayer>(programDirectory);
}
