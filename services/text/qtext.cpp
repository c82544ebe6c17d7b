/*
 * Conversions between Windows-1252 bytes and QString, each going through the UTF-16 routines of
 * encoding.h.
 */
#include "services/text/qtext.h"

#include "services/text/encoding.h"

QString AnsiToQString(std::string_view ansi) {
  const std::u16string wide = AnsiToUtf16(ansi);
  return QString::fromUtf16(wide.data(), static_cast<qsizetype>(wide.size()));
}

QString AnsiToDisplayQString(std::string_view ansi) {
  QString s = AnsiToQString(ansi);
  // CR LF is replaced first, so a pair becomes one LF rather than two.
  s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return s;
}

std::string QStringToAnsi(const QString& text, char replacement) {
  return Utf16ToAnsi(std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()),
                                         static_cast<std::size_t>(text.size())),
                     replacement);
}
