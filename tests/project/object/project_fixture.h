#pragma once
// A work folder, a project object on it with the headless main window, and
// projects made in a temporary folder by the topic store.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/test_support.h"
#include "project/object/project_window.h"
#include "project/object/vr_project.h"

// A work folder that already holds the program's current installation.
void PrepareWorkFolder(const std::string& folder);

// An entry of a zip file read by an archive object of its own.
std::string ZipEntry(const std::string& file, const std::string& entry);

// Puts the topic store, its view, the project window and the shared lists
// back as at start (the headless view tells the user nothing in a box).
void ResetProjectState();

class ProjectFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  TProjectStartup Startup() const;
  // Makes the project object (the previous one closed and freed first).
  void MakeProjectObject();
  // A new project "folder/name/name.tbx" with the topics (title, text) under
  // the project line; the store closed again. Returns the project file.
  std::string MakeProject(const std::string& name, const std::vector<std::pair<std::string, std::string>>& topics);
  // Opens the project; asserts that it opened.
  void Open(const std::string& file);
  // Closes the project and opens it again with a new project object, as the
  // next start of the program does.
  void Restart(const std::string& file);

  TempDir work;
  TempDir projects;
  TProjectWindow window;
  std::unique_ptr<TkaskVrProject> project;
};
