// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <exception>

// Every error a learner can meet carries the French message it is shown with.
// The error guard is the one place that shows them.
class VeliskError : public std::exception
{
public:
    explicit VeliskError(QString message);
    const QString &message() const noexcept { return message_; }
    const char *what() const noexcept override { return utf8_.constData(); }

private:
    QString message_;
    QByteArray utf8_;
};

// A number of a stroke font that is not a valid signed 32-bit integer.
class ConversionError : public VeliskError
{
public:
    explicit ConversionError(const QByteArray &text);
};

// A line read past the end of a stroke font (a record cut short).
class ListIndexError : public VeliskError
{
public:
    explicit ListIndexError(qsizetype index);
};

class FileOpenError : public VeliskError
{
public:
    explicit FileOpenError(const QString &path);
};

// A note picture that is not a bitmap (no "BM" signature, or cut short).
class InvalidBitmapError : public VeliskError
{
public:
    InvalidBitmapError();
};

// The learner's progress could not be written; the file is as it was.
// reason: why, as the learner is told (« le disque est plein »).
class ProgressWriteError : public VeliskError
{
public:
    explicit ProgressWriteError(const QString &path, const QString &reason = {});
};
