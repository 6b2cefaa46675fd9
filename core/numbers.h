// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArrayView>

// Converts the text of a number of a stroke font: optional leading spaces, an
// optional sign, then decimal digits or a hexadecimal number written "$1F" or
// "0x1F", and nothing after. Decimal values must fit a signed 32-bit integer;
// hexadecimal ones may use all 32 bits and wrap, as fonts written for the
// Windows conversion expect. Throws ConversionError with the text otherwise.
qint32 parseInteger(QByteArrayView text);
