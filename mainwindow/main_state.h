#pragma once
// The values that are the program's, not one window's: read under these
// names for the whole run. What belongs to the window (the project and topic
// on show, the markup editor that insertions target, the compile-state INI)
// is a member of the main form.
#include <string>

#include "services/files/work_folder.h"
#include "platform/vcl/classes.h"

class QFont;
class TIniFile32;

// The work folder, WorkFolder() (ending with '/'): data folders, lists and
// settings live under it.
// True when a command-line argument is exactly "-p".
inline bool PortableMode = false;

// "composants.ini" and "Biblioth.ini" of the work folder's "SYSTEM.VRN", and
// "modules.ini" of the work folder.
inline TIniFile32* ComponentsIni = nullptr;
inline TIniFile32* LibraryIni = nullptr;
inline TIniFile32* ModulesIni = nullptr;
// The font given to dialogs.
inline QFont* DialogFont = nullptr;
// "Nombre de Projets" of the section "Projets", read at start.
inline int KnownProjectCount = 0;
// Set while an object is built for the object library.
inline bool LibraryObjectMode = false;

// The earlier product's WinHelp extension library, looked for in the system
// folder (there is none on this system: the folder stays empty).
inline std::string WindowsFolder;
inline std::string ExtensionDllPath;

// Component captions that received a shortcut key, each with the key as object.
inline TStringList ShortcutComponents;

// Twips per pixel of the screen (1440 divided by its dots per inch).
inline int TwipsPerPixel = 15;
