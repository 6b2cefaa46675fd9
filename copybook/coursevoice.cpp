// SPDX-License-Identifier: GPL-3.0-or-later
#include "copybook/coursevoice.h"

#include "controls/sound.h"
#include "copybook/tracelines.h"

#include <QCoreApplication>

CourseVoice::CourseVoice(SoundPlayer *player, QString folder)
    : player_(player),
      folder_(folder.isEmpty()
                  ? coursesounds::folderBeside(QCoreApplication::applicationDirPath() + '/')
                  : std::move(folder))
{
}

bool CourseVoice::sayLetter(quint8 code) const
{
    return play(coursesounds::letterSoundPath(code, voice_, folder_));
}

bool CourseVoice::sayWord(const QString &word) const
{
    return play(coursesounds::wordSoundPath(word, voice_, folder_));
}

// By its path, never as a board's name: no folder on the way goes through
// Windows-1251, which lacks most of the characters a home's name may hold.
bool CourseVoice::play(const QString &path) const
{
    if (!player_ || path.isEmpty())
        return false;
    player_->playFile(path);
    printTraceLine("say", path);
    return true;
}
