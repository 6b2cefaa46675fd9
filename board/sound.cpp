#include "board/sound.h"

#include "fonts/cp1251.h"

#include <QAudioDevice>
#include <QDir>
#include <QFileInfo>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>

namespace {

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
        }
        const QString file = resolveSound(name, programDirectory_);
        const QUrl source = file.startsWith(QLatin1Char(':'))
                                ? QUrl(QLatin1String("qrc") + file)
                                : QUrl::fromLocalFile(file);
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

std::unique_ptr<SoundPlayer> makeSoundPlayer(const QString &programDirectory)
{
    return std::make_unique<EffectPlayer>(programDirectory);
}
