#pragma once
// The maker of the visual editor that the project object asks for when a
// project opens: the editor goes into the panel the main window gives.
#include <functional>
#include <memory>

#include "project/object/editor_bridge.h"

class QWidget;

class TVisualEditorMaker : public TEditorMaker {
 public:
  // The panel that holds the editor; no editor is made without one.
  std::function<QWidget*()> Panel;
  // The editor's page did not load in time (the editor is then disabled).
  std::function<void()> OnUnresponsive;
  std::unique_ptr<TEditorEngine> MakeEditor() override;
};
