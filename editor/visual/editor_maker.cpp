/*
 * Builds a TWysiwyg inside the panel that Panel returns and passes it OnUnresponsive; with no
 * Panel hook or a null panel, no editor is made.
 */
#include "editor/visual/editor_maker.h"

#include <QWidget>

#include "editor/visual/visual_editor.h"

std::unique_ptr<TEditorEngine> TVisualEditorMaker::MakeEditor() {
  QWidget* panel = Panel ? Panel() : nullptr;
  if (panel == nullptr) return nullptr;
  auto editor = std::make_unique<TWysiwyg>(panel);
  editor->OnUnresponsive = OnUnresponsive;
  return editor;
}
