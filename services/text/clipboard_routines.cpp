#include "services/text/clipboard_routines.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "platform/vcl/sysutils.h"
#include "services/text/encoding.h"
#include "services/text/string_routines.h"

namespace {
// The clipboard's data, or nullptr when the program has no clipboard (no GUI
// application) or the clipboard is empty.
const QMimeData* ClipboardData() {
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) return nullptr;
  return QGuiApplication::clipboard()->mimeData();
}

// The 8-bit readers stop at the first zero byte, as the texts they feed do.
std::string CutAtZero(std::string s) {
  const std::size_t z = s.find('\0');
  if (z != std::string::npos) s.resize(z);
  return s;
}

std::u16string ToU16(const QString& s) {
  return std::u16string(reinterpret_cast<const char16_t*>(s.utf16()), static_cast<std::size_t>(s.size()));
}
}  // namespace

std::string GetClipboardText() {
  const QMimeData* data = ClipboardData();
  if (data == nullptr || !data->hasText()) return {};
  return CutAtZero(WideToSpanEntities(ToU16(data->text())));
}

std::string GetClipboardAnsiText() {
  const QMimeData* data = ClipboardData();
  if (data == nullptr || !data->hasText()) return {};
  return CutAtZero(Utf16ToAnsi(ToU16(data->text())));
}

std::string GetClipboardFormatText() {
  const QMimeData* data = ClipboardData();
  if (data == nullptr) return {};
  // Word processors on this platform offer RTF under one of these names.
  for (const char* mime : {"text/rtf", "application/rtf", "text/richtext"}) {
    const QString type = QString::fromLatin1(mime);
    if (data->hasFormat(type)) {
      const QByteArray bytes = data->data(type);
      return CutAtZero(std::string(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    }
  }
  return {};
}

std::u16string GetClipboardUnicodeText() {
  const QMimeData* data = ClipboardData();
  if (data == nullptr || !data->hasText()) return {};
  return ToU16(data->text());
}

void SetClipboardUnicodeText(std::u16string_view text) {
  if (text.empty()) return;
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr)
    throw Exception("Impossible d'ouvrir le presse-papiers"_a);
  QGuiApplication::clipboard()->setText(
      QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size())));
}
