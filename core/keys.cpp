// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/keys.h"

// Letter captions are the Windows-1251 bytes of the small letters the keys type.
const std::array<KeyDefinition, 55> keyboardKeys = {{
    {"Bouton1", 13, 17, 25, 20, 192, "\xB8", KeyGlyph::None, KeyAction::Type}, // ё
    {"Bouton2", 38, 17, 25, 20, 49, "1", KeyGlyph::None, KeyAction::Disabled},
    {"Bouton3", 63, 17, 25, 20, 50, "2", KeyGlyph::None, KeyAction::Disabled},
    {"Bouton4", 88, 17, 25, 20, 51, "3", KeyGlyph::None, KeyAction::Disabled},
    {"Bouton5", 113, 17, 25, 20, 52, "4", KeyGlyph::None, KeyAction::Disabled},
    {"Bouton6", 138, 17, 25, 20, 53, "5", KeyGlyph::None, KeyAction::Disabled},
    {"Bouton7", 163, 17, 25, 20, 54, "6", KeyGlyph::None, KeyAction::Disabled},
    {"Bouton8", 188, 17, 25, 20, 55, "7", KeyGlyph::None, KeyAction::Disabled},
    {"Bouton9", 213, 17, 25, 20, 56, "8", KeyGlyph::None, KeyAction::Disabled},
    {"Bouton10", 238, 17, 25, 20, 57, "9", KeyGlyph::None, KeyAction::Disabled},
    {"Bouton11", 263, 17, 25, 20, 48, "0", KeyGlyph::None, KeyAction::Disabled},
    {"Bouton12", 288, 17, 25, 20, 109, "-", KeyGlyph::None, KeyAction::Disabled},
    {"Bouton13", 313, 17, 25, 20, 187, "=", KeyGlyph::None, KeyAction::Disabled},
    {"ButtonEffacementArriere", 338, 17, 58, 20, 8, "       ", KeyGlyph::Backspace,
     KeyAction::Type},
    {"ToucheTab", 13, 39, 39, 20, 9, "", KeyGlyph::Tab, KeyAction::Disabled},
    {"Bouton14", 52, 39, 25, 20, 81, "\xE9", KeyGlyph::None, KeyAction::Type},   // й
    {"Bouton15", 77, 39, 25, 20, 87, "\xF6", KeyGlyph::None, KeyAction::Type},   // ц
    {"Bouton16", 102, 39, 25, 20, 69, "\xF3", KeyGlyph::None, KeyAction::Type},  // у
    {"Bouton17", 127, 39, 25, 20, 82, "\xEA", KeyGlyph::None, KeyAction::Type},  // к
    {"Bouton18", 152, 39, 25, 20, 84, "\xE5", KeyGlyph::None, KeyAction::Type},  // е
    {"Bouton19", 177, 39, 25, 20, 89, "\xED", KeyGlyph::None, KeyAction::Type},  // н
    {"Bouton20", 202, 39, 25, 20, 85, "\xE3", KeyGlyph::None, KeyAction::Type},  // г
    {"Bouton21", 227, 39, 25, 20, 73, "\xF8", KeyGlyph::None, KeyAction::Type},  // ш
    {"Bouton22", 252, 39, 25, 20, 79, "\xF9", KeyGlyph::None, KeyAction::Type},  // щ
    {"Bouton23", 277, 39, 25, 20, 80, "\xE7", KeyGlyph::None, KeyAction::Type},  // з
    {"Bouton24", 302, 39, 25, 20, 219, "\xF5", KeyGlyph::None, KeyAction::Type}, // х
    {"Bouton25", 327, 39, 25, 20, 221, "\xFA", KeyGlyph::None, KeyAction::Type}, // ъ
    {"BoutonReturn", 360, 39, 36, 42, 13, "", KeyGlyph::None, KeyAction::Disabled},
    {"BoutonCaps", 13, 61, 46, 20, 0, "", KeyGlyph::CapsLock, KeyAction::Inert},
    {"Bouton26", 59, 61, 25, 20, 65, "\xF4", KeyGlyph::None, KeyAction::Type},   // ф
    {"Bouton27", 84, 61, 25, 20, 83, "\xFB", KeyGlyph::None, KeyAction::Type},   // ы
    {"Bouton28", 109, 61, 25, 20, 68, "\xE2", KeyGlyph::None, KeyAction::Type},  // в
    {"Bouton29", 134, 61, 25, 20, 70, "\xE0", KeyGlyph::None, KeyAction::Type},  // а
    {"Bouton30", 159, 61, 25, 20, 71, "\xEF", KeyGlyph::None, KeyAction::Type},  // п
    {"Bouton31", 184, 61, 25, 20, 72, "\xF0", KeyGlyph::None, KeyAction::Type},  // р
    {"Bouton32", 209, 61, 25, 20, 74, "\xEE", KeyGlyph::None, KeyAction::Type},  // о
    {"Bouton33", 234, 61, 25, 20, 75, "\xEB", KeyGlyph::None, KeyAction::Type},  // л
    {"Bouton34", 259, 61, 25, 20, 76, "\xE4", KeyGlyph::None, KeyAction::Type},  // д
    {"Bouton35", 284, 61, 25, 20, 186, "\xE6", KeyGlyph::None, KeyAction::Type}, // ж
    {"Bouton36", 309, 61, 25, 20, 222, "\xFD", KeyGlyph::None, KeyAction::Type}, // э
    {"Bouton37", 334, 61, 25, 20, 220, "\\", KeyGlyph::None, KeyAction::Disabled},
    {"BoutonShift", 13, 83, 29, 20, 0, "", KeyGlyph::Shift, KeyAction::Shift},
    {"Bouton38", 42, 83, 25, 20, 220, "\\", KeyGlyph::None, KeyAction::Disabled},
    {"Bouton39", 67, 83, 25, 20, 90, "\xFF", KeyGlyph::None, KeyAction::Type},   // я
    {"Bouton40", 92, 83, 25, 20, 88, "\xF7", KeyGlyph::None, KeyAction::Type},   // ч
    {"Bouton41", 117, 83, 25, 20, 67, "\xF1", KeyGlyph::None, KeyAction::Type},  // с
    {"Bouton42", 142, 83, 25, 20, 86, "\xEC", KeyGlyph::None, KeyAction::Type},  // м
    {"Bouton43", 167, 83, 25, 20, 66, "\xE8", KeyGlyph::None, KeyAction::Type},  // и
    {"Bouton44", 192, 83, 25, 20, 78, "\xF2", KeyGlyph::None, KeyAction::Type},  // т
    {"Bouton45", 217, 83, 25, 20, 77, "\xFC", KeyGlyph::None, KeyAction::Type},  // ь
    {"Bouton46", 242, 83, 25, 20, 188, "\xE1", KeyGlyph::None, KeyAction::Type}, // б
    {"Bouton47", 267, 83, 25, 20, 190, "\xFE", KeyGlyph::None, KeyAction::Type}, // ю
    {"Bouton48", 292, 83, 25, 20, 191, ".", KeyGlyph::None, KeyAction::Disabled},
    {"BoutonShiftDroit", 317, 83, 79, 20, 0, "", KeyGlyph::Shift, KeyAction::Shift},
    {"SpeedButton37", 108, 106, 198, 20, 32, " ", KeyGlyph::None, KeyAction::Type},
}};
