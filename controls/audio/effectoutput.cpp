// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/audiooutput.h"

#include <QAudioDevice>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>

#include <memory>
#include <type_traits>

namespace {

QUrl urlOf(const QString &file)
{
    return file.startsWith(QLatin1Char(':')) ? QUrl(QLatin1String("qrc") + file)
                                             : QUrl::fromLocalFile(file);
}

class EffectOutput final : public AudioOutput
{
public:
    EffectOutput()
    {
        // A file that is there but holds no playable sound gets the
        // fallback, as a name that no file answers to does.
        QObject::connect(&effect_, &QSoundEffect::statusChanged, &effect_, [this] {
            if (effect_.status() == QSoundEffect::Error && effect_.source() != fallback_) {
                effect_.setSource(fallback_);
                effect_.play();
            }
        });
    }

    void play(const QString &file, const QString &fallback) override
    {
        const QUrl source = urlOf(file);
        fallback_ = urlOf(fallback);
        effect_.stop();
        if (effect_.source() != source)
            effect_.setSource(source);
        effect_.play();
    }

private:
    QSoundEffect effect_;
    QUrl fallback_;
};

AudioOutput *openAudioOutput()
{
    if (QMediaDevices::defaultAudioOutput().isNull())
        return nullptr;
    return new EffectOutput;
}

} // namespace

extern "C" Q_DECL_EXPORT const ModuleDescription *veliskModule()
{
    static_assert(std::is_same_v<decltype(veliskModule), DescribeModule>);
    static const ModuleEntry entries[] = {moduleEntry(openAudioOutputSymbol, &openAudioOutput)};
    static const ModuleDescription description = describeModule(audioInterface, entries);
    return &description;
}
