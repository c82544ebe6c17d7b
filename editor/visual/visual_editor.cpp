#include "editor/visual/visual_editor.h"

#include <QComboBox>
#include <QFrame>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

#include "editor/html/markup_merge.h"
#include "editor/visual/design_host.h"
#include "editor/visual/editing_page.h"
#include "project/object/compile_log.h"
#include "project/object/vr_project.h"
#include "services/messages/message_table.h"
#include "services/text/qtext.h"

namespace {
TkaskVrProject* Project() { return VrProject(); }
}  // namespace

TWysiwyg::TWysiwyg(QWidget* panel) : panel_(panel) {
  form_ = new TEditeurSemantique(panel);
  if (panel != nullptr && panel->layout() == nullptr) {
    // The form keeps one pixel of the panel free on each side.
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->addWidget(form_);
  } else if (panel != nullptr && panel->layout() != nullptr) {
    panel->layout()->addWidget(form_);
  }
  TkaskMshtml& host = form_->Host();
  host.OnDocumentComplete = [this](bool ok) {
    if (ok) DocumentComplete(form_->Host().Generation());
  };
  host.OnLoadTimeout = [this] {
    SetEditingEnabled(false);
    if (OnUnresponsive) OnUnresponsive();
  };
  // Insertions and pastes use the converter that loads nothing.
  form_->MarkupToHtml = [this](const std::string& markup) { return fragmentConverter_.ToEditorHtml(markup); };
  SetVisible(true);
  Resize();
}

TWysiwyg::~TWysiwyg() { delete form_.data(); }

TEditeurSemantique& TWysiwyg::Form() { return *form_; }

void TWysiwyg::SetVisible(bool value) {
  if (form_) form_->setVisible(value);
}

void TWysiwyg::Resize() {
  if (!form_ || !panel_) return;
  if (panel_->layout() == nullptr) form_->setGeometry(1, 1, panel_->width() - 2, panel_->height() - 2);
  form_->updateGeometry();
  form_->LayoutToolbar();
}

void TWysiwyg::SetMarkup(const std::string& markup) {
  if (!form_) return;
  if (markup == lastMarkup_ && !form_->Host().LoadFailed()) return;
  try {
    const std::string html = converter_.ToEditorHtml(markup);
    const int generation = form_->LoadDocument(html);
    pageMarkup_ = markup;
    hasPage_ = true;
    TkaskVrProject* project = Project();
    anchorGeneration_ = project != nullptr && !project->GetPendingAnchor().empty() ? generation : 0;
    lastMarkup_ = markup;
  } catch (const std::exception&) {
    // The browser keeps the page it shows.
  }
}

void TWysiwyg::DocumentComplete(int generation) {
  // A page that answered after its time-out makes the editor usable again.
  if (!form_->EditingEnabled() && form_->Host().HasDocument()) SetEditingEnabled(true);
  if (generation == 0 || generation != anchorGeneration_) return;
  anchorGeneration_ = 0;
  // Scrolled once the call that reported the load has returned.
  QPointer<TEditeurSemantique> form = form_;
  QTimer::singleShot(0, form, [form, generation] {
    TkaskVrProject* project = Project();
    if (!form || project == nullptr || form->Host().Generation() != generation) return;
    const std::string anchor = project->GetPendingAnchor();
    if (anchor.empty()) return;
    form->Host().ScrollToAnchor(anchor);
    project->SetPendingAnchor(std::string());
  });
}

bool TWysiwyg::GetMarkup(std::string& markup) {
  // A page the author did not change gives back the very markup it was made
  // of: what the editor cannot carry (fonts, sizes, the spelling of codes)
  // is not lost by looking at a topic in the editor.
  if (form_ && hasPage_ && form_->Unchanged()) {
    lastMarkup_ = pageMarkup_;
    markup = pageMarkup_;
    return true;
  }
  std::string read;
  if (!form_ || !form_->GetMarkup(read)) {
    markup = lastMarkup_ == "\xB0" ? std::string() : lastMarkup_;
    return false;
  }
  // A changed page: the markup as written wherever the page reads as it
  // did when loaded; the page's reading only where the author changed it.
  std::string loaded;
  if (hasPage_ && form_->GetLoadedMarkup(loaded)) read = KeepUntouchedMarkup(pageMarkup_, loaded, read);
  lastMarkup_ = read;
  markup = std::move(read);
  return true;
}

void TWysiwyg::Reload() {
  if (!form_) return;
  try {
    // As read back (an unchanged page: the markup it was made of); the
    // markup last shown stays as it was.
    const std::string last = lastMarkup_;
    std::string markup;
    const bool read = GetMarkup(markup);
    lastMarkup_ = last;
    if (!read) {
      if (!hasPage_) return;
      markup = pageMarkup_;
    }
    form_->LoadDocument(converter_.ToEditorHtml(markup));
    pageMarkup_ = markup;
  } catch (const std::exception&) {
    // The browser keeps the page it shows.
  }
}

void TWysiwyg::InsertMarkup(const std::string& markup) {
  if (!form_) return;
  try {
    form_->Host().InsertHtml(converter_.ToEditorHtml(markup));
  } catch (const std::exception&) {
    TkaskVrProject* project = Project();
    if (project != nullptr && project->Log) project->Log->AddTopicError("Wysiwyg:" + markup);
  }
}

std::string TWysiwyg::MarkupToHtml(const std::string& markup) { return fragmentConverter_.ToEditorHtml(markup); }

void TWysiwyg::MarkProjectCssForReload() {
  if (form_) form_->StyleSheetStale = true;
}

void TWysiwyg::LoadProjectCss() {
  if (form_) form_->LoadProjectCss();
}

void TWysiwyg::SetToolbarColor(TColor color) {
  if (!form_) return;
  QPalette palette = form_->barre->palette();
  palette.setColor(QPalette::Window, QColor(GetRValue(color), GetGValue(color), GetBValue(color)));
  form_->barre->setPalette(palette);
  form_->barre->setAutoFillBackground(true);
}

void TWysiwyg::SetEditingEnabled(bool enabled) {
  if (form_) form_->SetEditingEnabled(enabled);
}

void TWysiwyg::CheckSpelling() {
  if (!form_) return;
  form_->Host().SpellCheck();
  // The check may find nothing to offer: the author is told it ran to its end.
  form_->EditorDialogs().Tell(MsgSpellCheckDone());
}

void TWysiwyg::InsertHtml(const std::string& html) {
  if (form_) form_->Host().InsertHtml(html);
}

bool TWysiwyg::FindText(const std::string& text) { return form_ && form_->Host().FindText(text); }

void TWysiwyg::CollapseFoundSelection() {
  if (form_) form_->Host().CollapseFoundSelection();
}

bool TWysiwyg::InsertElement(int command, const std::string& parameters) {
  if (!form_ || command < 0 || command > 39 || command == 10 || command == 26) return false;
  form_->InsertElement(command, parameters);
  return true;
}

void TWysiwyg::SetActive(bool active) {
  if (form_) form_->SetActive(active);
}

void TWysiwyg::SetStyleNames(const TStringList& names) {
  // The paragraph styles are offered by the same box as the classes.
  SetClassNames(names);
}

void TWysiwyg::SetClassNames(const TStringList& names) {
  if (!form_ || form_->css == nullptr) return;
  QComboBox* box = form_->css;
  const QSignalBlocker hold(box);
  const QString text = box->currentText();
  box->clear();
  for (int i = 0; i < names.Count(); ++i) box->addItem(AnsiToQString(names[i]));
  box->setEditText(text);
}

bool TWysiwyg::PropertyBarVisible() { return form_ && form_->barre_bottom->isVisible(); }

void TWysiwyg::ShowElementProperties() {
  if (form_) form_->ShowElementProperties();
}
