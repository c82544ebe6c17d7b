#pragma once
// Recovery copies of a project's four main files, made when the project opens
// and put back when opening it failed. `base` is the project's folder and its
// name without extension.
#include <string>

// When "Auto backup" of "CONFIG" is set (the default) and the project's files
// are sound (ProjectFilesSound): a restore point "Ouverture du projet", then
// ".HDT", ".TBX", ".INI" and ".KEY" (those that exist) copied over ".HD~",
// ".TB~", ".IN~" and ".KE~", each copy replaced whole, never cut first.
// Damaged files leave every copy as it was. Errors of the copies reach the
// caller.
void MakeRecoveryCopies(const std::string& base);

// After a failed opening: the four files moved into the project folder's
// "ERROR" folder (made when missing), the outline dumps ".RUB" and ".RIX"
// deleted, and each recovery copy moved back to its file's name. Errors of
// the moves reach the caller.
void QuarantineProjectFiles(const std::string& base);
