/*
 * Memoises button glyphs in one function-local static map keyed by the name followed by the
 * decimal number: GetGlyphBitmap fills it on a miss from GetButtonGlyph, ClearGlyphCache empties
 * it, and GlyphCacheCount reports how many images it holds.
 */
#include "publish/engine/glyph_cache.h"

#include <map>

#include "topic/display/object_params.h"

namespace {

std::map<std::string, QImage>& Cache() {
  static std::map<std::string, QImage> cache;
  return cache;
}

}  // namespace

QImage GetGlyphBitmap(const std::string& name, int number) {
  if (number < 1) return {};
  const std::string key = name + std::to_string(number);
  const auto it = Cache().find(key);
  if (it != Cache().end()) return it->second;
  QImage glyph = GetButtonGlyph(number);
  if (!glyph.isNull()) Cache().emplace(key, glyph);
  return glyph;
}

void ClearGlyphCache() { Cache().clear(); }

int GlyphCacheCount() { return static_cast<int>(Cache().size()); }
