#pragma once
// What a deleted topic leaves behind in the tab sets.
#include <string>

// Removes every "|" + title from the nine-line tab-set groups, moving the
// following lines of the group up and ending the group with "|".
// Stand-in: nothing; no tab-set table is kept, so no title is removed.
void RemoveTopicReferences(const std::string& title);
