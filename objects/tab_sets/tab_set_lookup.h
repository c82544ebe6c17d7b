#pragma once
// Finding a tab set of the project in the store's tab-set table: nine lines
// per set, the name line "name:width|colour" and eight tab lines
// "caption|target".
#include <string>

// False when the table is empty or holds no set of that name; otherwise the
// set's width and colour and the index of its first tab line.
bool FindTabSet(const std::string& name, int& width, int& color, int& firstTabLine);
