#pragma once
// The visual editor's form: a borderless widget inside the main window's
// editor panel, with its toolbar panel, the edit panel that holds the page in
// design mode, and the bottom property bar. It builds the editing page around
// the editor HTML of a topic, writes the project style sheet beside it, and
// reads the edited page back as markup.
//
// The page, the style sheet and its pictures live in a private temporary
// folder of this editor (mode 0700), never in a folder shared by users.
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>

#include "editor/html/html_to_markup.h"

class QFrame;
class QTemporaryDir;
class TkaskMshtml;

class TEditeurSemantique : public QWidget {
 public:
  // The private folder is made in `temporaryRoot` (the system's temporary
  // folder when empty).
  explicit TEditeurSemantique(QWidget* owner, const QString& temporaryRoot = QString());
  ~TEditeurSemantique() override;
  TEditeurSemantique(const TEditeurSemantique&) = delete;
  TEditeurSemantique& operator=(const TEditeurSemantique&) = delete;

  TkaskMshtml& Host() { return *host_; }
  QFrame* barre = nullptr;         // the toolbar panel
  QFrame* pn_edit = nullptr;       // holds the page
  QFrame* barre_bottom = nullptr;  // the bottom property bar

  // True when the next page load writes the project style sheet again.
  bool StyleSheetStale = true;
  // The folder the page, its style sheet and pictures are written to (ends
  // with "/"); empty when no temporary folder could be made.
  QString HtmlFolder() const;

  // The editing page around editor HTML (an empty body holds one blank).
  std::string BuildPage(const std::string& html) const;
  // Builds the page and loads it; returns the load's generation (0 when it
  // could not be written).
  int LoadDocument(const std::string& html);
  // The edited page as markup; false (and nothing) when the page shown is not
  // the current one, or does not answer: the caller keeps the text it has.
  bool GetMarkup(std::string& markup);
  // The page as it was loaded, read back by the same conversion; false when
  // the page shown is not the current one or does not answer.
  bool GetLoadedMarkup(std::string& markup);
  // True when the page of the current generation is loaded and nothing in it
  // changed since: it still shows the markup it was made of.
  bool Unchanged();
  // Writes the project style sheet and its pictures (when stale).
  void LoadProjectCss();
  void SetEditingEnabled(bool enabled);
  bool EditingEnabled() const;

  // Whether a macro names a topic (a link to it is written as a jump). Unset:
  // the open project's titles.
  TTopicTitleTest IsTopicTitle;

 private:
  std::string PageToMarkup(std::string html) const;
  std::unique_ptr<QTemporaryDir> temp_;
  std::unique_ptr<TkaskMshtml> host_;
};
