#pragma once
// TDlgNewPage: the form of the topic properties dialog ("Création" of topics,
// "Modification" of a topic's properties). Callers go through
// RunNewPageDialog (new_page_dialog.h); the form is public for the tests.
#include <QDialog>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/vcl/graphics.h"
#include "services/windows/caption_bar.h"
#include "styles/templates/dialogs/new_page_dialog.h"

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTabWidget;
class QTableWidget;
class QToolButton;

class TDlgNewPage : public QDialog {
 public:
  TDlgNewPage(QWidget* owner, const TNewPageInput& input);
  ~TDlgNewPage() override;

  // Prepares the pages: media, index icons, windows, screens.
  void FormCreate();
  // Fills the controls from the input.
  void Fill();
  // What the controls say (meaningful after "Ok").
  TNewPageResult Result() const;

  // The outside dialogs the form opens, replaceable by the tests. Each answers
  // empty (or false) when cancelled.
  std::function<std::string(const std::vector<std::string>& titles)> chooseTopic;
  std::function<bool(TColor& colour)> chooseColor;
  std::function<std::string(const std::string& value)> editExclusions;  // "!" when cancelled
  std::function<bool(const std::string& section, std::string& chosen)> selectTemplate;
  std::function<bool(std::string& name)> askPageTemplateName;

  // Controls, by the names the rest of the system knows them by.
  QStackedWidget* mode = nullptr;
  QLabel* thecaption = nullptr;
  QTabWidget* TabbedNotebook1 = nullptr;
  QLineEdit* TitreModule = nullptr;
  QLineEdit* NomModule = nullptr;
  QLabel* LabelParent = nullptr;
  QLineEdit* ParentAide = nullptr;
  QRadioButton* rbStandard = nullptr;
  QRadioButton* rbPopup = nullptr;
  QCheckBox* ckEntete = nullptr;
  QComboBox* ListWin = nullptr;
  QPushButton* addfen = nullptr;
  QComboBox* Listecran = nullptr;
  QPushButton* BitBtn3 = nullptr;
  QCheckBox* Marge = nullptr;
  QCheckBox* TableMatiere = nullptr;
  QCheckBox* CompileRubri = nullptr;
  QCheckBox* ckKeyWord = nullptr;
  QCheckBox* repMat = nullptr;
  QCheckBox* repComp = nullptr;
  QLineEdit* Macro = nullptr;
  QPushButton* Btmacro = nullptr;
  QWidget* sequenceBox = nullptr;
  QLineEdit* sequence = nullptr;
  QLineEdit* Lettre = nullptr;
  QComboBox* chm_index = nullptr;
  QCheckBox* chm_auto = nullptr;
  QListWidget* Voiraussi = nullptr;
  QPushButton* ajouter = nullptr;
  QPushButton* url = nullptr;
  QPushButton* edit = nullptr;
  QPushButton* supprimer = nullptr;
  QPushButton* cpUp = nullptr;
  QPushButton* cpdown = nullptr;
  QGroupBox* Gobjets = nullptr;
  QTableWidget* objets = nullptr;
  QComboBox* objname = nullptr;
  QPushButton* adddef = nullptr;
  QPushButton* moddef = nullptr;
  QPushButton* deldef = nullptr;
  QPushButton* valeur = nullptr;
  QGroupBox* GAddobjets = nullptr;
  QTableWidget* addobjets = nullptr;
  QComboBox* addobjname = nullptr;
  QPushButton* adddef1 = nullptr;
  QPushButton* moddef1 = nullptr;
  QPushButton* deldef1 = nullptr;
  QMenu* types = nullptr;
  QAction* Couleur1 = nullptr;
  QAction* Date1 = nullptr;
  QAction* Image2 = nullptr;
  QAction* Images1 = nullptr;
  QAction* Macro1 = nullptr;
  QAction* Rubrique1 = nullptr;
  QAction* SourceVarnel1 = nullptr;
  QAction* Vrai1 = nullptr;
  QAction* Faux1 = nullptr;
  QLineEdit* majeure = nullptr;
  QLineEdit* mineure = nullptr;
  QLineEdit* revision = nullptr;
  QComboBox* RepHtml = nullptr;
  QComboBox* media = nullptr;
  QRadioButton* cssTopic = nullptr;
  QRadioButton* csspropre = nullptr;
  QLineEdit* cssrubrique = nullptr;
  QToolButton* choixcss = nullptr;
  QPlainTextEdit* dcss = nullptr;
  QPushButton* editcss = nullptr;
  QPushButton* globalcss = nullptr;
  QWidget* pmodele = nullptr;
  QComboBox* ed_modele = nullptr;
  QPushButton* bt_modele = nullptr;
  QLineEdit* ed_fichier = nullptr;
  QPushButton* savemodele = nullptr;
  QPlainTextEdit* rubriques = nullptr;
  QPushButton* Button1 = nullptr;
  QPushButton* utilisermodele = nullptr;
  QPushButton* Key = nullptr;
  QPushButton* okbtn = nullptr;
  QPushButton* cancelbtn = nullptr;
  QToolButton* SpeedButton1 = nullptr;
  // The help pictures: each shows its page of the program's help.
  QToolButton* aide_objet = nullptr;
  QToolButton* aide_rubriques_liees = nullptr;
  QToolButton* aide_macro = nullptr;
  QToolButton* aide_fondecran = nullptr;
  QToolButton* aide_seq = nullptr;
  QToolButton* aide_css = nullptr;

  // Handlers, public for the tests and the caller.
  void ed_Modele0Change();
  void bt_modeleClick();
  void savemodeleClick();
  void MediaChange();
  void ValueButtonClick();
  // The value of the selected object of `objets` through a `types` entry.
  void TypeEntryClick(QAction* entry);
  // The medium shown and the style sheets staged so far (what "Ok" gives back).
  const std::string& ShownMedium() const { return shownMedium_; }
  std::string StagedCss(const std::string& medium) const;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void Build();
  void Connect();
  void TitleEdited();
  void NameChanged();
  void UpdateOk();
  void KindClick(bool standard, bool byUser);
  void HeaderToggled(bool on);
  void ScreenChanged(int index);
  void TabChanged(int index);
  void AddSeeAlso();
  void EditSeeAlso();
  void MoveSeeAlso(int by);
  void AddObject(bool creation);
  void RenameObject(bool creation);
  void DeleteObject(bool creation);
  void SetSelectedValue(const std::string& value);
  void LoadMedium(const std::string& medium);
  void StoreMedium();
  void CssKindClick();
  void SortTitles();
  void StepVersion(QLineEdit* field, int by);
  void ShowUnavailable();
  bool IsStandard() const;

  TNewPageInput in_;
  bool nameFollows_ = false;
  bool useTitles_ = false;
  bool focusedOnce_ = false;
  bool helpPushed_ = false;
  int lastTab_ = 0;
  std::string shownMedium_;
  std::map<std::string, std::string> staged_;
  TCaptionDrag drag_;
};
