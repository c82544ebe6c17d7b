#pragma once
// Restore points: snapshots of a project's files in one compound file of the
// project's "RESTAURATION.VRN" folder, made before risky operations.
//
// Stand-in: no point is written, so making one answers an empty path and
// pruning has nothing to delete.
#include <string>

// A new point without the data archive; its path.
std::string MakeRestorePoint(const std::string& projectFile, const std::string& comment);
// A new point, with the data archive when asked; its path.
std::string CreateRestorePoint(const std::string& projectFile, const std::string& comment, bool withData);
// Deletes the oldest unprotected points of the open project beyond `maximum`.
void PruneRestorePoints(int maximum);
