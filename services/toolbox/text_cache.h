#pragma once
// The in-memory text cache: texts kept under the digest of a key text, so that
// a reader can skip reading again what it read before (the other projects'
// topic lists and title maps are cached under "GLTP." and "GNIP." followed by
// the project file's path).
//
// Declared here with the least the readers need: no cache exists yet, so
// every look-up misses and every store is dropped, which makes the readers
// read their files each time. The per-topic properties will give it its list
// (keyed by the key's MD5 digest, CR LF kept as "%13%10"), created at start-up.
#include <string>

// The text cached under the key; '' when absent or while there is no cache.
std::string GetCachedText(const std::string& key);
// Stores the text under the key, replacing an earlier one; nothing while there is no cache.
void PutCachedText(const std::string& key, const std::string& text);
// Empties the cache.
void ClearTextCache();
