#pragma once
// Finding the script, menu and list files that components name; the script
// folders the user chose; tool paths; the project's protection flag; media
// files copied into the outputs; over-long object texts split into parts.
#include <functional>
#include <string>

// The folder of the first project opened since the program started (ending
// in "/"); the script finder searches it first. Set once: later calls with a
// non-empty folder change nothing while it is set.
const std::string& BaseProjectFolder();
void NoteBaseProjectFolder(const std::string& folder);
// Forgets it (tests; the program never does).
void ResetBaseProjectFolder();

// Splits "file:parameters" into the file, resolved, and the parameters. A file
// that exists under its very name is returned whole with no parameters and
// the cache is not touched; so is the file part of "file:parameters" when it
// exists as named. A name found in the project's path cache gives
// the cached path. A file whose folder part does not exist gives an empty
// path. Scripts, menus, templates and lists (".spr", ".mnu", ".tvr", ".lst")
// are searched in the base project's "SCRIPT/", the work folder's
// "SYSTEM.VRN/SCRIPT/", the base project folder, the project's "SCRIPT/",
// then each linked project's folder and its "SCRIPT/"; the first existing,
// non-empty file wins, else empty. Other names: the base project folder +
// the file name. A found file is cached under the name while the base
// project folder is known.
void FindScriptFile(const std::string& name, std::string& path, std::string& parameters);
// The file name alone for scripts of the project folder or its "SCRIPT/", else the path.
std::string GetScriptDisplayName(const std::string& path);
// Remembers the lower-cased folder of the script: "CONFIG"/"SCRIPT" and, once,
// in section "SCRIPT.VRN.DIR" ("D0", "D1", ...).
void AddScriptFolder(const std::string& scriptPath);

// A value of the application INI's section "system path" (external tools).
std::string ReadSystemPath(const std::string& key);
void WriteSystemPath(const std::string& key, const std::string& value);

// The "Protection" flag of a project's section of the application INI; false
// without an application INI.
bool ReadProtectionFlag(const std::string& projectName);
// Writes the flag (when there is an application INI), then RefreshProjectRootIcon.
void WriteProtectionFlag(const std::string& projectName, bool value);
// Sets the topic tree's root picture from the open project's flag (lock or
// help picture) through the installed handler.
void RefreshProjectRootIcon();
// The main window's handler for the root picture (true: the lock); the
// default, with no window, does nothing.
class TProjectRootIconHandler {
 public:
  virtual ~TProjectRootIconHandler() = default;
  virtual void ShowRootIcon(bool locked) {}
};
TProjectRootIconHandler& ProjectRootIconHandler();
// Installs the handler (nullptr puts the default back); not owned.
void SetProjectRootIconHandler(TProjectRootIconHandler* handler);

// The file dialog of ChooseMediaFile: start folder and proposed name in, the
// chosen path out (empty when cancelled). The user interface installs the
// real dialog; the default cancels.
class TMediaFileDialog {
 public:
  virtual ~TMediaFileDialog() = default;
  virtual std::string AskMediaFile(const std::string& folder, const std::string& name) { return {}; }
};
TMediaFileDialog& MediaFileDialog();
// Installs the dialog (nullptr puts the default back); not owned.
void SetMediaFileDialog(TMediaFileDialog* dialog);
// Asks for a media file (the proposed name, else the current one), copies it,
// keeping its date, into the project's (language-prefixed) "HTMLHELP/html/",
// "HTML/", "HLP16/" and "HLP32/"; the chosen file's name, or empty when cancelled.
std::string ChooseMediaFile(const std::string& startFolder, const std::string& currentName,
                            const std::string& proposedName);

// A text of at most 20480 characters comes back unchanged. A longer one is
// written as numbered part files (part id + n + ".MOJ") in the project's
// "MODELES.VRN/", each registered in the work folder's
// "MODELES.VRN/modeles.ini" section "Objet"; the result is one
// "<<ROJ(part id + n)>>" line (CR LF) per part. The part id is the id's first
// two characters and the id's CRC-16 in six hexadecimal digits; when its
// ".MOJ" files or "Objet" keys belong to another object the next free
// suffix is taken. An empty id gets the first "roj" + number not used yet.
std::string SplitLongObjectText(const std::string& text, const std::string& id);
