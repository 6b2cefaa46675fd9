// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

// Plays the voices of the letter board and the course's takes. Tests put a
// recording player in its place.
class SoundPlayer
{
public:
    virtual ~SoundPlayer() = default;

    // name: a bare sound name ("192.wav", "192_.wav") or empty. Returns at
    // once; the sound plays in the background and a new request cuts the one
    // playing. A name that no file answers to plays the default chime.
    virtual void play(const QByteArray &name) = 0;
    // A file by its whole path, as the course's takes are found: its folders
    // may hold any character (a learner's home, say), where a name is
    // Windows-1251. Plays as play does; a file that is no voice the player
    // can take plays the default chime.
    virtual void playFile(const QString &path) = 0;
};

// The player over the machine's audio output, which audioModule (a file path)
// gives at the first sound. programDirectory ends with its separator; a name
// is looked up in the current directory first, then there.
std::unique_ptr<SoundPlayer> makeSoundPlayer(const QString &programDirectory,
                                             const QString &audioModule);

// The file a name is played from: in the current directory, else in the
// program's directory, else the default chime (a resource path).
QString resolveSound(const QByteArray &name, const QString &programDirectory);

// What the player is given for a name: the file resolveSound finds when it is
// a voice the player can take (wavefile::isPlayable), else the chime.
QString soundToPlay(const QByteArray &name, const QString &programDirectory);
// The same for a file given by its path.
QString fileToPlay(const QString &path);

// The chime played when no file answers to a name.
QString defaultChime();
