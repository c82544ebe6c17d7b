#pragma once
// Recovery copies of a project's four main files, made when the project opens
// and put back when opening it failed, and the numbered backups kept in a
// backup folder. `base` is the project's folder and its name without
// extension.
//
// Every restore here writes the new files under temporary names first,
// checks the topic store and project file as opening would, and only then puts
// them in place, all together; a file that has no replacement is never
// deleted, and a restore that fails leaves every file as it was.
#include <string>

// When "Auto backup" of "CONFIG" is set (the default) and the project's files
// are sound (ProjectFilesSound): ".HDT", ".TBX", ".INI" and ".KEY" (those that
// exist) copied over ".HD~", ".TB~", ".IN~" and ".KE~", each copy replaced
// whole, never cut first. Damaged files leave every copy as it was. Errors of
// the copies reach the caller. (The opening's restore point is made by the
// project object.)
void MakeRecoveryCopies(const std::string& base);

// After a failed opening: the recovery copies put in the place of the files
// they copy, once they passed the opening checks; the files they replace are
// kept in the project folder's "ERROR" folder (made when missing), a file
// without a recovery copy stays where it is (a copy goes to "ERROR" too), and
// the outline dumps ".RUB" and ".RIX" are deleted. ERestorePointError (French)
// when the copies are damaged or cannot be put in place, with every file as
// it was.
void QuarantineProjectFiles(const std::string& base);

// The numbered backup `number` (1 to 99, "01" to "99" in the file names) of
// the project `name` kept in `folder` put in place of the open project's
// files: the topic store from ".D" (plain), ".z" (LH5) or ".x" (zlib) + nn,
// the project file from ".C", ".w" or ".y" + nn, the first form found of
// each; ".I", ".K" and ".B" + nn as ".INI", ".KEY" and ".BRO". The project is
// closed first and opened again after, also when the restore fails; the
// decoding shows the store view's progress. ERestorePointError (French) for a
// backup that holds nothing, cannot be decoded or does not pass the opening
// checks, with every file of the project as it was.
void RestoreNumberedBackup(const std::string& name, const std::string& folder, int number);
