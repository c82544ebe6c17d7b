#pragma once
// What a deleted topic leaves behind in the tab sets.
#include <string>

// Removes every "|" + title from the nine-line tab-set groups, moving the
// following lines of the group up and ending the group with "|".
// Least behaviour for now: nothing, since nothing fills the tab-set table yet;
// the tab sets' own code completes it.
void RemoveTopicReferences(const std::string& title);
