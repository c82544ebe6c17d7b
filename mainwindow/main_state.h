#pragma once
// The main window's shared state: one value each, living for the whole run,
// read under these names by the main window, the topic editor, the project
// object and the publication. The main form sets them while it starts and as
// projects and topics are shown.
#include <cstdint>
#include <memory>
#include <string>

#include "services/files/work_folder.h"
#include "platform/vcl/classes.h"

class QFont;
class QsciScintilla;
class TIniFile32;
class TImageTopic;

// The work folder, WorkFolder() (ending with '/'): data folders, lists and
// settings live under it.
// True when a command-line argument is exactly "-p".
inline bool PortableMode = false;

// The project shown in the main window: its file (empty when none), its
// folder (ending with '/'), its file name without extension in upper case
// (also the name of its section in the application INI).
inline std::string ProjectFile;
inline std::string ProjectFolder;
inline std::string ProjectName;
inline bool ProjectIsOpen = false;
// The title of the topic shown in the editor.
inline std::string CurrentTopicTitle;
// Protection state of the current topic; 1 means protected.
inline std::int16_t TopicProtected = 0;
// 1 when the current tree entry's record could not be loaded, else 0.
inline int TopicIndexBad = 0;
// False while a topic is being loaded into the editor, True otherwise.
inline bool TopicLoadReady = true;
inline std::string HomePageName;

// The main window's own in-memory topic (preview page and editing grid).
inline TImageTopic* MainTopic = nullptr;
// The project's ".vri" file while a project is shown.
inline TIniFile32* ProjectCompileIni = nullptr;
// "composants.ini" and "Biblioth.ini" of the work folder's "SYSTEM.VRN", and
// "modules.ini" of the work folder.
inline TIniFile32* ComponentsIni = nullptr;
inline TIniFile32* LibraryIni = nullptr;
inline TIniFile32* ModulesIni = nullptr;
// The font given to dialogs.
inline QFont* DialogFont = nullptr;
// "Nombre de Projets" of the section "Projets", read at start.
inline int KnownProjectCount = 0;
// The markup editor that insertions and numbered commands work on: the
// source editor unless another markup editor made itself the target.
inline QsciScintilla* CurrentMarkupEditor = nullptr;
// Set while an object is built for the object library.
inline bool LibraryObjectMode = false;

// The earlier product's WinHelp extension library, looked for in the system
// folder (there is none on this system: the folder stays empty).
inline std::string WindowsFolder;
inline std::string ExtensionDllPath;

// Component captions that received a shortcut key, each with the key as object.
inline TStringList ShortcutComponents;
// Key names and values of the current topic's footnote section.
inline TStringList NotesKeys;
inline TStringList NotesValues;

// Twips per pixel of the screen (1440 divided by its dots per inch).
inline int TwipsPerPixel = 15;
