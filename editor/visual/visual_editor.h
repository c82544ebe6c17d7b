#pragma once
// The visual (WYSIWYG) editor of one topic: the editor form in the main
// window's editor panel, the conversion of the topic's markup into its
// editing page, and of the edited page back into markup. The project object
// reaches it through TEditorEngine only.
#include <QPointer>
#include <functional>
#include <memory>
#include <string>

#include "project/object/editor_bridge.h"
#include "topic/markup/image_topic.h"

class QWidget;
class TEditeurSemantique;

class TWysiwyg : public TEditorEngine {
 public:
  // Makes the form inside `panel` (not owned) and shows it.
  explicit TWysiwyg(QWidget* panel);
  ~TWysiwyg() override;
  TWysiwyg(const TWysiwyg&) = delete;
  TWysiwyg& operator=(const TWysiwyg&) = delete;

  TEditeurSemantique& Form();
  const std::string& LastMarkup() const { return lastMarkup_; }
  // The editor's page did not load in time: the editor is disabled and the
  // author is sent back to the source view (set by whoever places the editor).
  std::function<void()> OnUnresponsive;

  void SetVisible(bool value);
  // ---- TEditorEngine
  void Resize() override;
  // Loads the markup when its bytes differ from the markup last shown (or
  // when the last page failed to load).
  void SetMarkup(const std::string& markup) override;
  // The page read back, remembered as the markup last shown (a page nobody
  // changed gives the markup it was made of); false when the page is not
  // current (loading, failed, not answering).
  bool GetMarkup(std::string& markup) override;
  void Reload() override;
  void InsertMarkup(const std::string& markup) override;
  std::string MarkupToHtml(const std::string& markup) override;
  void MarkProjectCssForReload() override;
  void LoadProjectCss() override;
  void SetToolbarColor(TColor color) override;
  void SetEditingEnabled(bool enabled) override;
  void CheckSpelling() override;
  void InsertHtml(const std::string& html) override;
  bool FindText(const std::string& text) override;
  void CollapseFoundSelection() override;
  // The object of a command number (the kind table's) at the caret; true
  // when a command ran.
  bool InsertElement(int command, const std::string& parameters) override;
  void SetActive(bool active) override;
  void SetStyleNames(const TStringList& names) override;
  void SetClassNames(const TStringList& names) override;
  bool PropertyBarVisible() override;
  void ShowElementProperties() override;

 private:
  void DocumentComplete(int generation);
  TImageTopic converter_;
  TImageTopic fragmentConverter_;
  // "°": no topic equals it, so the first SetMarkup always loads.
  std::string lastMarkup_ = "\xB0";
  // The markup the page on show was made of (a reload makes it anew).
  std::string pageMarkup_;
  bool hasPage_ = false;
  QPointer<QWidget> panel_;
  QPointer<TEditeurSemantique> form_;
  // The generation whose load may scroll to the pending anchor.
  int anchorGeneration_ = 0;
};
