#pragma once
// Object aliases: a short name that a topic writes as a code ("<<" name ">>")
// in place of a whole piece of markup. The project's aliases are the entries
// "name|markup" of the store's list of object aliases (the "bullets" of the
// project file); the publication and the main window look a name up here, the
// topic model through its context (project/object/project_topic_context.h).
#include <string>
#include <string_view>

// The markup of an alias: the text after the first "|" of the first entry
// whose name (its text before the first "|", trimmed) is the trimmed name;
// when none is, of the first entry that starts with the trimmed name followed
// by "|" (a name holding "|"). Empty when
// the name holds "(" (it is a code, not an alias) or when no entry matches.
std::string GetAliasMarkup(std::string_view name);
// The index of that entry, -1 when none.
int IndexOfAlias(std::string_view name);
