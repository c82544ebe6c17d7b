#pragma once
// QScintilla's headers use the words `signals` and `slots`, which the build
// turns off (QT_NO_KEYWORDS) for every other header: include the editor
// through this file.
#define signals Q_SIGNALS
#define slots Q_SLOTS
#include <Qsci/qsciscintilla.h>
#undef signals
#undef slots
