#pragma once
// The user string fields of a project and the named ranges of the character
// table: what the field dialog and the character table compute, without
// widgets.
//
// User fields: one "name=value" line each. A field bound to a topic is kept
// under the topic's name followed by "@" and the field name ("accueil@PRODUIT");
// the markup "[#$@PRODUIT]" then takes the value of the topic on show or of its
// nearest ancestor that has one.
#include <string>
#include <vector>

class TIniFile32;
class TStringList;

// The names the dialog lists: each key cut to the part from its "@" on, every
// name once, in the order of the list.
std::vector<std::string> UserFieldNames(const TStringList& values);

struct TUserFieldValue {
  std::string Value;
  bool Linked = false;  // a topic (the current one or an ancestor) gave the value
};
// The value shown for a chosen name. A name beginning with "@" is tried under
// each topic of `topicChain` (the current topic's name first, then each
// parent's); the first non-empty value wins. Nothing found: an empty value,
// not linked. A plain name reads its own line.
TUserFieldValue LookUpUserField(const TStringList& values, const std::string& name,
                                const std::vector<std::string>& topicChain);

// The key a name is stored under: the current topic's name before a name
// that begins with "@", the name itself otherwise.
std::string UserFieldKey(const std::string& name, const std::string& currentTopic);

// Stores the value under the key; `replace` removes the old line first, so the
// field moves to the end of the list. Returns '' or the French reason for a
// refusal (no name; a line break, which would break the one-line-a-field list).
std::string StoreUserField(TStringList& values, const std::string& key, const std::string& value, bool replace);
void DeleteUserField(TStringList& values, const std::string& key);

// The markup of a user field: "[#$" + the name from its "@" on + "]".
std::string UserFieldMarkup(const std::string& name);

// ---- the character table's ranges (application INI section "Unicode Map")
inline constexpr const char* kUnicodeMapSection = "Unicode Map";
inline constexpr int kLastCodePoint = 0x10FFFF;

struct TUnicodeRange {
  std::string Name;
  int Start = 1;
};
// The fourteen ranges offered while the section is empty.
const std::vector<TUnicodeRange>& DefaultUnicodeRanges();
// The ranges of the section, or the defaults when it holds none that can be
// used. A line whose
// start is below 1 or beyond the last code point, or whose name could not be
// read back as a key, is skipped.
std::vector<TUnicodeRange> ReadUnicodeRanges(TIniFile32& ini);
// Erases the section and writes every range back (name = first code point).
void WriteUnicodeRanges(TIniFile32& ini, const std::vector<TUnicodeRange>& ranges);
// A name that can be stored as a key: not empty once trimmed, and none of
// "=", ";", "[", "]" nor a line break.
bool IsUnicodeRangeName(const std::string& name);
