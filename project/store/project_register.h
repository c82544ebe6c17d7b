#pragma once
// The register of known projects in the application INI (section "Projets":
// "Nombre de Projets" and "P0", "P1", ...; one section per project with
// "Date de creation" and "Répertoire du projet"), and the deletion of a
// project's files.
#include <string>

#include "platform/vcl/classes.h"

class TIniFile32;

// The non-empty names of "P0" to "P" + (count - 1), trimmed, in order.
void ReadRegisteredProjects(TIniFile32& ini, TStringList& names);
// Section "Projets" rewritten: erased, then "Nombre de Projets" and "P0",
// "P1", ... with the names; the INI written once.
void WriteRegisteredProjects(TIniFile32& ini, const TStringList& names);

// Registers the project `name` of the folder: false, and nothing written,
// when its section already has "Date de creation"; otherwise the count raised
// by one, "Date de creation" (today's date and "hh:mm"), "Répertoire du
// projet" (the folder, with a final separator) and the next "P" key written.
bool RegisterProjectEntry(TIniFile32& ini, const std::string& folder, const std::string& name);
// The project's section erased and its name taken out of "Projets", which is
// rebuilt from the names the INI holds.
void UnregisterProject(TIniFile32& ini, const std::string& name);
// Keeps in "Projets" the listed names for which `exists` answers true and
// erases the sections of the others; the number kept.
int CompactProjectRegister(TIniFile32& ini, const TStringList& names, bool (*exists)(const std::string& name));

// The project's folder as registered ("Répertoire du projet", default the
// work folder + name), with a final separator.
std::string RegisteredProjectFolder(TIniFile32& ini, const std::string& name, const std::string& workFolder);
// True when the folder holds the project file name + ".tbx" (any letter case).
bool FolderHoldsProject(const std::string& folder, const std::string& name);

// Sends the project's files to the desktop's trash: every file of the
// sub-folders the system makes in a project ("RESTAURATION.VRN", "LOG.VRN",
// "backup", "distrib", "hlp16", "hlp32", "images.vrn", "modeles.vrn", "rtf",
// "txt", "pdf", "database.vrn", "html", "htmlhelp", "script", with their own
// sub-folders), and in the folder itself "obj*.bmp", "*.rtf", "*.txt",
// "*.css", "*.dat" and name + ".*"; a file whose name begins with "zoom" stays
// unless it lies in a "pdf" folder. Then the sub-folders and the folder are
// removed when empty. Nothing at all when the folder (of more than three
// characters) does not hold this project's ".tbx". The number of files sent
// to the trash; -1 when the folder was refused.
int DeleteProjectFiles(const std::string& folder, const std::string& name);
