/*
 * Keeps one optional installed dialog host and falls back to a static host whose methods do
 * nothing or answer as cancelled.
 */
#include "editor/dialogs/editor_dialog_host.h"

namespace {
TEditorDialogHost* installedHost = nullptr;
}

TEditorDialogHost& EditorDialogHost() {
  static TEditorDialogHost none;
  return installedHost != nullptr ? *installedHost : none;
}

void SetEditorDialogHost(TEditorDialogHost* host) { installedHost = host; }
