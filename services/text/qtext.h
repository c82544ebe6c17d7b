#pragma once
// The crossing between the core's Windows-1252 texts and Qt's QString. Every
// text handed to a widget or read back from one goes through these two.
#include <QString>
#include <string>
#include <string_view>

QString AnsiToQString(std::string_view ansi);
// The same for a text shown in a widget: its CR LF and lone CR line breaks
// become the LF at which Qt breaks lines (a CR would show as a stray glyph).
QString AnsiToDisplayQString(std::string_view ansi);
// Characters outside the code page become `replacement`.
std::string QStringToAnsi(const QString& text, char replacement = '?');
