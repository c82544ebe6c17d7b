/*
 * Keeps texts in one program-wide TValueCache, created on first use, under the upper-case MD5
 * hexadecimal digest of their key. CR LF is stored as "%13%10", so a stored value holds no raw
 * line breaks, and is turned back into CR LF on reading.
 */
#include "services/toolbox/text_cache.h"

#include <QByteArray>
#include <QCryptographicHash>

#include "services/text/string_routines.h"
#include "services/toolbox/value_cache.h"

namespace {

TValueCache& Cache() {
  static TValueCache cache;
  return cache;
}

}  // namespace

std::string TextCacheKey(const std::string& key) {
  const QByteArray digest = QCryptographicHash::hash(QByteArray::fromRawData(key.data(), static_cast<qsizetype>(key.size())),
                                                     QCryptographicHash::Md5);
  return digest.toHex().toUpper().toStdString();
}

std::string GetCachedText(const std::string& key) {
  return ReplaceAll(Cache().GetValue(TextCacheKey(key)), "%13%10", "\r\n");
}

void PutCachedText(const std::string& key, const std::string& text) {
  Cache().SetValue(TextCacheKey(key), ReplaceAll(text, "\r\n", "%13%10"));
}

void ClearTextCache() { Cache().Clear(); }
