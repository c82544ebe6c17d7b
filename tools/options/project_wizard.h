#pragma once
// TAssistantProjet ("Assistant création de projet"): the first step of a new
// blank project, where the author chooses the kind of project (online help,
// web site, slide show) and its layout; and Ts5Vue, the preview of a slide
// show theme. The wizard only collects choices; WizardResult turns them into
// what the project definition dialog receives.
#include <QDialog>
#include <memory>
#include <string>
#include <vector>

#include "platform/vcl/graphics.h"

class QCheckBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStackedWidget;
class QComboBox;
class QToolButton;
class TIniFile32;

// What the author chose in the wizard.
struct TWizardChoices {
  enum TKind { OnlineHelp = 0, WebSite = 1, SlideShow = 2 };
  TKind Kind = OnlineHelp;
  bool Classic = true;             // online help: "Classique", else "Aide Varnel"
  TColor BandColour = 0xFFCC99;    // "Couleur du bandeau..."
  TColor ContentColour = clWhite;  // "Couleur du contenu principal..."
  bool Header = true, Left = true, Right = true, Footer = true;
  int LeftWidth = 170, RightWidth = 170;
  bool FixedWidth = false;
  int PageWidth = 730;
  std::vector<std::string> Components;  // component lines of the checked properties
  std::string Theme;                    // full path of the chosen theme's style sheet, '' for none
  std::string Slides;                   // one slide name per line
};

// What the project definition dialog receives from the wizard.
struct TWizardResult {
  std::string Header;      // global page "GLOBALENTETE"
  std::string Footer;      // global page "GLOBALBASDEPAGE"
  std::string Theme;       // style sheet of a slide show theme
  std::string Slides;      // slide names, one a line
  std::string NoSource;    // the components without content, one a line
  TColor FixedZone = 0xFFCC99, ScrollingZone = clWhite;
};
TWizardResult WizardResult(const TWizardChoices& choices);
// The header text of a web site: the layout script with the parts chosen.
std::string WebLayoutHeader(const TWizardChoices& choices);

class TAssistantProjet : public QDialog {
  Q_OBJECT

 public:
  // `systemFolder` is the work folder's "SYSTEM.VRN/", where
  // "projet-wizard.ini", the property pictures ("SCRIPT/") and the themes
  // ("s5/") are found.
  TAssistantProjet(QWidget* owner, const std::string& systemFolder);
  ~TAssistantProjet() override;

  QStackedWidget* Notebook = nullptr;
  QPushButton* aide = nullptr;
  QPushButton* web = nullptr;
  QPushButton* s5 = nullptr;
  QLabel* info = nullptr;
  QPushButton* aideclassic = nullptr;
  QPushButton* aidehw = nullptr;
  QPushButton* aide_couleur_1 = nullptr;
  QPushButton* aide_couleur_2 = nullptr;
  QCheckBox* header = nullptr;
  QCheckBox* cleft = nullptr;
  QCheckBox* cright = nullptr;
  QCheckBox* footer = nullptr;
  QSpinBox* wleft = nullptr;
  QSpinBox* wright = nullptr;
  QRadioButton* webelastic = nullptr;
  QRadioButton* webfixe = nullptr;
  QSpinBox* lwidth = nullptr;
  QListWidget* horscontenu = nullptr;
  QLabel* propertyPicture = nullptr;
  QLabel* propertyInfo = nullptr;
  QLabel* layoutPreview = nullptr;
  QComboBox* css = nullptr;
  QToolButton* preview = nullptr;
  QPlainTextEdit* slide = nullptr;
  QPushButton* precedent = nullptr;
  QPushButton* suivant = nullptr;
  QPushButton* annuler = nullptr;
  QPushButton* aideButton = nullptr;

  // The theme list: file names of "template-*.css" in the themes folder.
  void FillThemes();
  TWizardChoices Choices() const;

  void SelectKind(int kind);
  void SelectStructure(bool classic);
  void SuivantClick();
  void PrecedentClick();
  void ShowProperty(int row);
  void RefreshLayoutPreview();
  void ThemeChange();

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  std::string systemFolder_;
  std::unique_ptr<TIniFile32> ini_;
  int kind_ = 0;
  bool classic_ = true;
  TColor band_ = 0xFFCC99, content_ = clWhite;
};

// The preview of a slide show theme: its picture, captioned with the theme's
// name; any key closes it.
class Ts5Vue : public QDialog {
 public:
  Ts5Vue(QWidget* owner, const std::string& theme);
  QLabel* picture = nullptr;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};
