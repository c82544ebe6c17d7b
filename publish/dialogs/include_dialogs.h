#pragma once
// The questions and messages of included files, as message boxes.
#include "publish/engine/script_pool.h"

class TIncludeMessageDialogs : public TIncludeDialogs {
 public:
  bool AskSourceColouring() override;
  void ShowScriptError(const std::string& message) override;
};
