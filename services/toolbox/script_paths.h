#pragma once
// Finding the script, menu and list files that components name.
#include <string>

// Splits "file:parameters" into the file, resolved, and the parameters. A file
// that exists under its very name is returned whole with no parameters.
// Stand-in: the project's and the work folder's script folders are not
// searched; a file that does not exist as named gives an empty path.
void FindScriptFile(const std::string& name, std::string& path, std::string& parameters);

// The "Protection" flag of a project's section of the application INI; false
// without an application INI.
bool ReadProtectionFlag(const std::string& projectName);
