#pragma once
// TDlgObjetBibli ("Nouvel objet"): composes one object code of the topic
// markup, named for an object library or on its own. Each button of
// " Type d'objet " opens the editing dialog of its object kind on the current
// text and puts the markup it returns into the object field.
#include <QDialog>
#include <string>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// What the dialog asks of the window's object dispatcher.
class TObjectTagEditor {
 public:
  TObjectTagEditor() = default;
  virtual ~TObjectTagEditor() = default;
  TObjectTagEditor(const TObjectTagEditor&) = delete;
  TObjectTagEditor& operator=(const TObjectTagEditor&) = delete;
  // The new markup of an object of `kind` edited from `tag`; the default
  // (no main window) answers '' as when the author cancels. The main window
  // installs its object dispatcher.
  virtual std::string EditObjectTag(int kind, const std::string& tag) {
    (void)kind;
    (void)tag;
    return {};
  }
  // Stand-in: the script and template chooser is not built yet; the default
  // answers '' (cancelled). A script or template file name with the extension.
  virtual std::string ChooseScriptOrTemplateFile(const std::string& extension) {
    (void)extension;
    return {};
  }
};
// The installed editor, else the default; nullptr puts the default back.
TObjectTagEditor& ObjectTagEditor();
void SetObjectTagEditor(TObjectTagEditor* editor);

class TDlgObjetBibli : public QDialog {
 public:
  explicit TDlgObjetBibli(QWidget* owner);

  QLabel* Label3 = nullptr;
  QLineEdit* NomObjet = nullptr;
  QGroupBox* GroupBox1 = nullptr;
  QLineEdit* Objet = nullptr;
  QPushButton* BitBtn1 = nullptr;
  QPushButton* BitBtn4 = nullptr;
  QPushButton* BitBtn7 = nullptr;
  QPushButton* BitBtn12 = nullptr;
  QPushButton* BitBtn2 = nullptr;
  QPushButton* btimage = nullptr;
  QPushButton* BitBtn3 = nullptr;
  QPushButton* Animer = nullptr;
  QPushButton* BitBtn5 = nullptr;
  QPushButton* BitBtn6 = nullptr;
  QPushButton* BitBtn8 = nullptr;
  QPushButton* BitBtn11 = nullptr;
  QPushButton* btscript = nullptr;
  QPushButton* OKBtn = nullptr;
  QPushButton* CancelBtn = nullptr;

  // Hides the name, for a markup wanted on its own.
  void HideName();
  void BitBtn1Click();
  void BitBtn4Click();
  void BitBtn7Click();
  void BitBtn2Click(QPushButton* button);
  void btscriptClick();
  void NomObjetChange();
  void OKBtnClick();

 protected:
  void keyReleaseEvent(QKeyEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void PutMarkup(const std::string& markup);
  std::string ObjectText() const;
};

// A name the library can use: not blank, no "^" (it separates the name from
// the markup), nothing a file name cannot hold (the picture bears the name).
bool IsLibraryObjectName(const std::string& name);

// The object markup composed, '' when cancelled.
std::string ChooseLibraryObject(QWidget* owner);
// The entry's name, "^" and its markup; '' when cancelled.
std::string NewLibraryObject(QWidget* owner);
