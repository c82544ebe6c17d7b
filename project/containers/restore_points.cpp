#include "project/containers/restore_points.h"

std::string MakeRestorePoint(const std::string& projectFile, const std::string& comment) {
  return CreateRestorePoint(projectFile, comment, false);
}

std::string CreateRestorePoint(const std::string&, const std::string&, bool) { return std::string(); }

void PruneRestorePoints(int) {}
