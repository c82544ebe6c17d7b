#pragma once
// The macro editor: a memo of macro text and the catalogue of macros in nine
// tabs, each choice inserting a ready-made call (asking for a topic, a file,
// a key or other parameters where the macro needs them); and the quick link
// of a text to a topic.
#include <QDialog>
#include <functional>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTabBar;
class QToolButton;

class TDlgMacro : public QDialog {
 public:
  TDlgMacro(QWidget* owner, const std::string& text);
  ~TDlgMacro() override;

  QPlainTextEdit* MacroTxt = nullptr;
  QTabBar* Onglets = nullptr;
  QListWidget* ListeMacros = nullptr;
  QPushButton* LienInterne = nullptr;
  QPushButton* LancerProgramme = nullptr;
  QPushButton* JouerWav = nullptr;
  QPushButton* OuvrirDocument = nullptr;
  QPushButton* LienInternet = nullptr;
  QPushButton* Javascript = nullptr;
  QPushButton* Accueil = nullptr;
  QPushButton* Retour = nullptr;
  QPushButton* Precedente = nullptr;
  QPushButton* Suivante = nullptr;
  QPushButton* NiveauSuperieur = nullptr;
  QComboBox* Modules = nullptr;
  QPushButton* Extensions = nullptr;  // "Modules d'extensions"
  QToolButton* Aide = nullptr;
  QPushButton* OK = nullptr;
  QToolButton* fermer = nullptr;

  // The file dialog of a kind ("prog", "DLL", "all", "HLP", "WAV", "AVI",
  // "dfm", "vrs"); tests put their own. Empty when cancelled.
  std::function<std::string(const std::string& kind)> PickFile;

  // Shows the names of tab `index`.
  void ShowTab(int index);
  // Inserts the entry `name` of the tab on show, as a choice in the list does.
  void InsertMacro(const std::string& name);
  // Inserts a text at the memo's selection (with ";" after a ")").
  void InsertText(const std::string& text);
  int MaxLength() const { return maxLength_; }
  // The titles of this project that the inserted macros refer to, sorted, once each.
  const std::vector<std::string>& ReferredTitles() const { return referred_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  std::string BuildMacro(const std::string& name, const std::string& templ);
  std::string ChooseFile(const std::string& kind);
  void Refer(const std::string& title);
  int tab_ = 0;
  // The memo's room: a link code has room for 240 characters of macros and
  // caption, and the caption is the text selected in the source editor.
  int maxLength_ = 240;
  QString accepted_;
  std::vector<std::string> referred_;
  QPoint from_;
};

// Runs the macro editor over `text`: true when confirmed, with the memo's
// text and the records of the project's topics the inserted macros refer to
// (none for an object of the library); the caller registers the links.
bool RunMacroEditor(QWidget* owner, const std::string& text, std::string& edited, std::vector<int>& targetRecords);
// Edits a macro text and registers its links with the topic store; empty when cancelled.
std::string EditMacro(QWidget* owner, const std::string& text);
// The MCR markup that links `caption` to a topic chosen in the link target
// dialog; empty when cancelled or when the topic is a heading.
std::string BuildTopicLinkMarkup(const std::string& caption);
