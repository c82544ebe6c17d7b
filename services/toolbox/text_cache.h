#pragma once
// The in-memory text cache: texts kept under the digest of a key text, so that
// a reader can skip reading again what it read before (the other projects'
// topic lists and title maps are cached under "GLTP." and "GNIP." followed by
// the project file's path and stamp, FileCacheStamp). It lives as long as the
// program; the project object empties it with its other caches.
#include <string>

// The cached text, line breaks restored; empty when the key was never stored.
std::string GetCachedText(const std::string& key);
// Stores the text under the key, replacing an earlier one.
void PutCachedText(const std::string& key, const std::string& text);
// Empties the cache.
void ClearTextCache();
// The name a key is kept under: its MD5 digest as 32 upper-case hexadecimal digits.
std::string TextCacheKey(const std::string& key);
