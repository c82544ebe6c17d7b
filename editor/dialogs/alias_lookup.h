#pragma once
// Object aliases: a short name that a topic writes as a code ("<<" name ">>")
// in place of a whole piece of markup. The project's aliases live in one list
// of entries "name|markup"; the topic model, the publication and the main
// window look a name up here.
#include <algorithm>
#include <string>
#include <string_view>

// The alias list is the store's list of object aliases (the "bullets" of the
// project file); this is the number of its entries in use, which the project
// file's reader sets with the list and the alias editor changes.
extern int ObjectAliasCount;

// The markup of an alias: the text after the first "|" of the first entry that
// holds the trimmed name followed by "|" (anywhere in the entry). Empty when
// the name holds "(" (it is a code, not an alias) or when no entry matches.
std::string GetAliasMarkup(std::string_view name);
// The index of that entry, -1 when none.
int IndexOfAlias(std::string_view name);
