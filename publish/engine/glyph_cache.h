#pragma once
// The numbered button glyphs that RTF and web output draw, kept once per run
// and preview under a name and the glyph's number.
#include <string>

#include <QImage>

// The glyph `number` (1 to 99: the first glyph list, from 100: the second),
// cached under `name` followed by the number; a null image for a number below
// 1 or a glyph the lists do not have, which is not cached.
QImage GetGlyphBitmap(const std::string& name, int number);
// Forgets the cached glyphs (start of a run or a preview).
void ClearGlyphCache();
int GlyphCacheCount();
