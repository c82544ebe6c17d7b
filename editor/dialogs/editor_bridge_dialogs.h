#pragma once
// The dialogs that the project object opens for the topic on show, as the
// editor's forms answer them.
#include "project/object/editor_bridge.h"

class TEditorBridgeDialogs : public TBridgeDialogs {
 public:
  bool EditWebLink(const std::string& caption, std::string& macro, std::string& extra) override;
};
