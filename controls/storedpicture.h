// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QString>

// A picture the build stored decoded (velisk_storepicture, "name.argb"),
// shown without a PNG decoder: the image reads its pixels in place from the
// resource, in the program's memory. Null when there is no such picture or
// the file is not one.
QImage storedPicture(const QString &path);
