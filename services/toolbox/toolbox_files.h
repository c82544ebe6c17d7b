#pragma once
// Folders, short paths, whole-text files, INI sections as lists and the
// program's own short texts.
#include <string>

class TIniFile32;
class TStringList;

// Creates each folder of the path after its first component (the root or the
// first folder is never created); errors such as an existing folder are
// ignored. The path is trimmed and a closing "/" dropped; false for an empty
// path, true otherwise.
bool CreateDirectoryPath(const std::string& path);
// The short form of a path. Names are not shortened here: the path itself when
// every component exists (found without regard to letter case, written as on
// disk); empty when a component is missing.
std::string GetShortPathName(const std::string& path);
// The whole text of a file, read as lines (line ends become CR LF, a last
// line gets one). EFOpenError when it cannot be read.
std::string LoadTextFromFile(const std::string& fileName);
// Clears the list and fills it with key=value lines of one section, each
// value read with the default "0".
void ReadIniSectionValues(TIniFile32& ini, const std::string& section, TStringList& list);
// The program's short text number n (11 "Ce modèle existe déjà - Ecraser ?",
// 12 "Nom de projet incorrect") in the interface language (through the
// language file), at most 255 characters; empty for an unknown number.
std::string LoadResourceText(int number);
