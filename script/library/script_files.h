#pragma once
// The one gate through which scripts reach files. A script may read and
// write only inside the open project's folder, the program's work folder and
// the publication root; every built-in that takes a file or folder name
// resolves it here.
#include <string>

struct TNativeCall;

// The path of a name given to a built-in:
// - an empty name gives an empty path (no file);
// - a name holding ".." is refused;
// - a relative name ("data.txt", "SCRIPT\menu.spr") is taken under the
//   publication root;
// - an absolute name stays as it is;
// and the result, symbolic links followed, must lie inside one of the three
// folders. A refusal ends the script with "<built-in> : accès refusé hors du
// projet : <name>".
std::string ScriptFilePath(const TNativeCall& call, const std::string& name);

// The same test without a script: true with the path when allowed.
bool ResolveScriptFileName(const std::string& name, std::string& path);
// True when an absolute path lies, links followed, inside one of the folders.
bool IsInsideScriptFolders(const std::string& path);
