#pragma once
// QScintilla's lexer base for lexers of our own, through the same keyword
// guard as platform/scintilla/qscintilla.h.
#define signals Q_SIGNALS
#define slots Q_SLOTS
#include <Qsci/qscilexercustom.h>
#include <Qsci/qsciscintilla.h>
#undef signals
#undef slots
