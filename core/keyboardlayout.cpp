// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/keyboardlayout.h"

#include "core/cp1251.h"

#include <algorithm>
#include <array>

namespace {

// X11 keycodes (evdev + 8), row by row from the key left of 1.
// clang-format off
constexpr std::array<LayoutKey, 49> russian = {{
    {49, u'ё', u'Ё'},
    {10, u'1', u'!'}, {11, u'2', u'"'}, {12, u'3', u'№'}, {13, u'4', u';'}, {14, u'5', u'%'},
    {15, u'6', u':'}, {16, u'7', u'?'}, {17, u'8', u'*'}, {18, u'9', u'('}, {19, u'0', u')'},
    {20, u'-', u'_'}, {21, u'=', u'+'},
    {24, u'й', u'Й'}, {25, u'ц', u'Ц'}, {26, u'у', u'У'}, {27, u'к', u'К'}, {28, u'е', u'Е'},
    {29, u'н', u'Н'}, {30, u'г', u'Г'}, {31, u'ш', u'Ш'}, {32, u'щ', u'Щ'}, {33, u'з', u'З'},
    {34, u'х', u'Х'}, {35, u'ъ', u'Ъ'},
    {38, u'ф', u'Ф'}, {39, u'ы', u'Ы'}, {40, u'в', u'В'}, {41, u'а', u'А'}, {42, u'п', u'П'},
    {43, u'р', u'Р'}, {44, u'о', u'О'}, {45, u'л', u'Л'}, {46, u'д', u'Д'}, {47, u'ж', u'Ж'},
    {48, u'э', u'Э'}, {51, u'\\', u'/'},
    {94, u'\\', u'/'},
    {52, u'я', u'Я'}, {53, u'ч', u'Ч'}, {54, u'с', u'С'}, {55, u'м', u'М'}, {56, u'и', u'И'},
    {57, u'т', u'Т'}, {58, u'ь', u'Ь'}, {59, u'б', u'Б'}, {60, u'ю', u'Ю'}, {61, u'.', u','},
    {65, u' ', u' '},
}};
// clang-format on

struct VirtualKey
{
    quint32 code;
    quint32 scanCode;
};

// The keys that the on-screen keyboard sends, at their places on a standard keyboard.
constexpr std::array<VirtualKey, 35> virtualKeys = {{
    {8, 22},  {32, 65}, {192, 49}, {81, 24}, {87, 25},  {69, 26},  {82, 27},  {84, 28},  {89, 29},
    {85, 30}, {73, 31}, {79, 32},  {80, 33}, {219, 34}, {221, 35}, {65, 38},  {83, 39},  {68, 40},
    {70, 41}, {71, 42}, {72, 43},  {74, 44}, {75, 45},  {76, 46},  {186, 47}, {222, 48}, {90, 52},
    {88, 53}, {67, 54}, {86, 55},  {66, 56}, {78, 57},  {77, 58},  {188, 59}, {190, 60},
}};

} // namespace

std::optional<InputLayout> layoutNamed(QByteArrayView name)
{
    if (name == "00000419")
        return InputLayout::Russian;
    if (name == "0000040C")
        return InputLayout::French;
    return std::nullopt;
}

std::span<const LayoutKey> layoutKeys(InputLayout layout)
{
    switch (layout) {
    case InputLayout::Russian:
        return russian;
    case InputLayout::French:
    case InputLayout::System:
        break;
    }
    return {};
}

const LayoutKey *findLayoutKey(InputLayout layout, quint32 scanCode)
{
    const auto keys = layoutKeys(layout);
    const auto key = std::find_if(keys.begin(), keys.end(), [scanCode](const LayoutKey &k) {
        return k.scanCode == scanCode;
    });
    return key == keys.end() ? nullptr : &*key;
}

bool capsLockAffects(const LayoutKey &key)
{
    return QChar(key.unshifted).isLetter();
}

std::optional<quint8> typedByte(const LayoutKey &key, bool shifted, bool capsLock)
{
    if (capsLock && capsLockAffects(key))
        shifted = !shifted;
    const char16_t character = shifted ? key.shifted : key.unshifted;
    if (character == 0)
        return std::nullopt;
    return cp1251::fromUnicode(QChar(character));
}

std::optional<quint32> scanCodeOfVirtualKey(quint32 virtualKey)
{
    const auto key =
        std::find_if(virtualKeys.begin(), virtualKeys.end(),
                     [virtualKey](const VirtualKey &k) { return k.code == virtualKey; });
    if (key == virtualKeys.end())
        return std::nullopt;
    return key->scanCode;
}

bool holdsLatinLetters(QStringView text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) {
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
    });
}
