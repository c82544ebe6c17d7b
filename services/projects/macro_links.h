#pragma once
// The open project's answers to the WinHelp macro routines: its outline, the
// topics' conditions and styles, names and folders.
#include "services/toolbox/winhelp_macros.h"

class TProjectMacroLinks : public TMacroLinks {
 public:
  int ItemCount() override;
  std::string ItemTitle(int item) override;
  int ItemParent(int item) override;
  int ItemOfTitle(const std::string& title) override;
  int SelectedItem() override;
  bool IncludedInOutput(const std::string& title) override;
  int TopicStyle(const std::string& title) override;
  std::string TitleOfRecord(int record) override;
  std::string TopicName(const std::string& title) override;
  std::string ProjectName() override;
  std::string ProjectFolder() override;
  std::string PublicationName() override;
  std::string WinHelpCompiler() override;
  std::string BackHint() override;
};
