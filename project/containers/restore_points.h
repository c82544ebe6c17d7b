#pragma once
// Restore points: snapshots of a project's files in one compound file of the
// project's "RESTAURATION.VRN" folder, made before risky operations.
//
// Declared here with the least their callers need: no point is written yet,
// so making one answers an empty path and pruning has nothing to delete.
// They will store the project's files ("PRJ\" streams, "Liste",
// "LongListe", "commentaires") as a compound file named after the time of
// creation, and prune the oldest unprotected points beyond the maximum.
#include <string>

// A new point without the data archive; its path.
std::string MakeRestorePoint(const std::string& projectFile, const std::string& comment);
// A new point, with the data archive when asked; its path.
std::string CreateRestorePoint(const std::string& projectFile, const std::string& comment, bool withData);
// Deletes the oldest unprotected points of the open project beyond `maximum`.
void PruneRestorePoints(int maximum);
