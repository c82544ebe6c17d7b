#pragma once
// Finding a picture, or a link of the link list, in a list of names.
#include <string>

class TStringList;

// The index of the first entry matching `name`: when the name has a picture
// extension (".GIF", ".PNG", ".JP...", ".BMP", ".WMF", ".EMF", ".SHG", ".ICO"),
// the entry whose file-name part equals the name's, without regard to case;
// otherwise the first entry that holds the name, without regard to case. -1
// when none matches or the list is empty.
int IndexOfImageFile(const TStringList& list, const std::string& name);
