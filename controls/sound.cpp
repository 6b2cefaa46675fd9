// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/sound.h"

#include "controls/audiooutput.h"
#include "controls/module.h"

#include "core/cp1251.h"
#include "core/wavefile.h"

#include <QDir>
#include <QFileInfo>

namespace {

class ModulePlayer final : public SoundPlayer
{
public:
    ModulePlayer(QString programDirectory, QString audioModule)
        : programDirectory_(std::move(programDirectory)), audioModule_(std::move(audioModule))
    {
    }

    void play(const QByteArray &name) override
    {
        if (!output_ && !(output_ = openOutput()))
            return;
        output_->play(soundToPlay(name, programDirectory_), defaultChime());
    }

    void playFile(const QString &path) override
    {
        if (!output_ && !(output_ = openOutput()))
            return;
        output_->play(fileToPlay(path), defaultChime());
    }

private:
    // The module is loaded once and stays: the outputs it made live in it.
    // A machine without audio output is asked again at the next sound, for
    // a device may have been plugged in since.
    std::unique_ptr<AudioOutput> openOutput()
    {
        if (!open_ && !moduleMissing_) {
            QString error;
            open_ = moduleFunction<OpenAudioOutput>(audioModule_, openAudioOutputSymbol, error);
            if (!open_) {
                moduleMissing_ = true;
                qWarning("Velisk : pas de son, le module %s ne se charge pas : %s",
                         qUtf8Printable(audioModule_), qUtf8Printable(error));
            }
        }
        return std::unique_ptr<AudioOutput>(open_ ? open_() : nullptr);
    }

    QString programDirectory_;
    QString audioModule_;
    OpenAudioOutput *open_ = nullptr;
    bool moduleMissing_ = false;
    std::unique_ptr<AudioOutput> output_;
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
    return fileToPlay(resolveSound(name, programDirectory));
}

QString fileToPlay(const QString &path)
{
    if (path == defaultChime() || (!path.isEmpty() && wavefile::isPlayableFile(path)))
        return path;
    return defaultChime();
}

std::unique_ptr<SoundPlayer> makeSoundPlayer(const QString &programDirectory,
                                             const QString &audioModule)
{
    return std::make_unique<ModulePlayer>(programDirectory, audioModule);
}
