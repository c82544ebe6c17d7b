#pragma once
// The visual editor's icon numbers of the markup's object kinds.
#include <string>

// The editor's icon number for an object kind; 26 for the kinds it does not list.
// Stand-in: every kind gives 26 until the visual editor's table is built.
int ObjectKindToIconIndex(const std::string& kind);
