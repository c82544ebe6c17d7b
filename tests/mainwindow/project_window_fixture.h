#pragma once
// A user with an installed work folder, the sample project registered in the
// application INI, and main windows made on it; message boxes are answered
// by the test and recorded.
#include <gtest/gtest.h>

#include <QStringList>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "common/test_support.h"
#include "mainwindow/main_form.h"

class ProjectWindowFixture : public ::testing::Test {
 protected:
  ProjectWindowFixture();
  ~ProjectWindowFixture() override;

  // A main window started with these arguments, its first activation run;
  // its questions answered from `answers` (then No), its other boxes with OK.
  TMainForm& Start(const QStringList& arguments = {}, bool activate = true);
  // Closes the window as the user does and frees it.
  void Stop();
  // The sample's project file, given on the command line.
  QStringList SampleArgument() const { return {QString::fromStdString(sampleFile)}; }

  // The line of the title in the store's outline (0 when absent).
  int LineOf(const std::string& title) const;
  // Clicks the tree line of the title.
  void Click(const std::string& title);
  void ClickLine(int line);
  // Types text as keystrokes at the start of the source editor.
  void Type(const std::string& text);
  // The editor's text in the store's encoding.
  std::string EditorText() const;
  // A value of the application INI as it is on disk.
  std::string DiskValue(const std::string& section, const std::string& key) const;

  TempDir dir;
  std::string workFolder;
  std::string programFolder;
  std::string projectFolder;
  std::string sampleFile;
  std::unique_ptr<TMainForm> form;
  struct TMessage {
    std::string text;
    TMsgDlgType type;
  };
  std::vector<TMessage> messages;
  std::deque<TModalResult> answers;

 private:
  std::string savedXdg_;
  bool hadXdg_ = false;
};
