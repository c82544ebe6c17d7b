#pragma once
// The symbol font of symbol objects has no free equivalent on this system:
// each code of that font is drawn as the Unicode symbol nearest to it, in any
// installed font that has it. Codes without a known symbol are drawn as the
// Windows-1252 character of the same code.
#include <QString>

QString WingDingsToUnicode(int code);
