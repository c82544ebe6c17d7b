#pragma once
// The output-type dialog: one page per output type (WinHelp, web site, HTML
// Help, printed documentation, PDF); the page shown when "Publier..." is
// pressed is the output published. It holds the settings the publish command
// loaded and gives them back; it stores nothing itself.
#include <QDialog>
#include <QImage>
#include <QPixmap>
#include <functional>
#include <string>
#include <vector>

#include "publish/engine/publish_command.h"

class TFChoixCompilLang;

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;

class TDlgHyperType : public QDialog {
 public:
  explicit TDlgHyperType(QWidget* parent = nullptr);
  void Load(const TOutputTypeSettings& settings);
  void Read(TOutputTypeSettings& settings) const;
  // Selects the size item matching w x h (hundredths of a centimetre).
  void SelectPageSizeItem(int w, int h);

  // The PDF page backgrounds as thumbnails: the "visu-pdf*.bmp" files of the
  // folder (the work folder's "SYSTEM.VRN/SCRIPT/" at creation), the blank
  // one ("visu-pdfvierge.bmp") first.
  void ListThumbnails(const std::string& folder);
  const std::vector<std::string>& Thumbnails() const { return thumbnails_; }
  int ShownThumbnail() const { return shown_; }
  // Shows thumbnail n (held to the list); a thumbnail other than the blank
  // one puts its script ("visu-" off, ".spr") in the background field with
  // the parameters the field had after its first ':', and chooses "Script";
  // the blank one chooses "Vierge".
  void ShowBackgroundPreview(int n);
  // Shows the thumbnail of the script the text names (before its first ':').
  void SelectBackgroundByScript(const std::string& text);
  // The script insertion dialog behind the chooser buttons: script,
  // parameters, name filter; the object markup, '' when cancelled.
  std::function<std::string(const std::string&, const std::string&, const std::string&)> InsertScript;
  // "Filtrer...": the topic filter editor on the named filter, then the
  // project's filter names as they are after it.
  std::function<std::vector<std::string>(const std::string&)> EditFilters;
  // "Parcourir..." of the HTML Help workshop: the file chosen in an open
  // dialog starting at the current path; '' when cancelled.
  std::function<std::string(const std::string&)> BrowseWorkshop;
  // The picture of each page's output (WinHelp, web, HTML Help, printed
  // documentation, PDF) that "Publier..." shows, and of the profile mode.
  static QPixmap OutputPicture(int page);
  static QPixmap ProfilePicture();
  // The page in a portrait or a landscape position.
  static QPixmap OrientationPicture(bool landscape);
  // The JPEG sample of the pictures tab, compressed at the rate (percent),
  // with the rate written under it.
  void ShowCompressionPreview(int rate);
  // The preview picture before any compression.
  static QImage CompressionSample();

  QTabWidget* Pages = nullptr;
  // WinHelp.
  QCheckBox *cbW95 = nullptr, *cbRunHlp = nullptr, *cbCnt = nullptr, *cbNoDll = nullptr, *cbVista = nullptr;
  QCheckBox *cbHpj = nullptr, *cbRtf = nullptr, *cbMaj = nullptr;
  // Web.
  QLineEdit* edStartPage = nullptr;
  QComboBox* cbDocType = nullptr;
  QRadioButton *rbHtml2 = nullptr, *rbHtml4 = nullptr, *rbNetscape = nullptr;
  QCheckBox *cbTestAfter = nullptr, *cbTidy = nullptr, *cbXml = nullptr, *cbWebContents = nullptr,
            *cbWebIndex = nullptr, *cbMaxRendering = nullptr, *cbSinglePage = nullptr, *cbWebHelp = nullptr;
  QPushButton* btSeparator = nullptr;
  // HTML Help.
  QCheckBox *cbRunChm = nullptr, *cbHhContents = nullptr, *cbHhIndex = nullptr, *cbHhFull = nullptr,
            *cbHhNonScroll = nullptr;
  QComboBox* cbTocFont = nullptr;
  QSpinBox* seTocSize = nullptr;
  QLabel *lbTocFont = nullptr, *lbTocSize = nullptr;
  QLineEdit* edHhw = nullptr;         // the workshop's path, hidden
  QPushButton* btHhwBrowse = nullptr;  // "Parcourir...", hidden
  // Printed documentation.
  QRadioButton *rbRtf = nullptr, *rbTxt = nullptr;
  QCheckBox *cbDocFixed = nullptr, *cbDocNum = nullptr, *cbOpenDoc = nullptr;
  // PDF.
  QTabWidget* PdfTabs = nullptr;
  QComboBox* cbPageSize = nullptr;
  QDoubleSpinBox *seWidth = nullptr, *seHeight = nullptr, *seTop = nullptr, *seBottom = nullptr, *seLeft = nullptr,
                 *seRight = nullptr;
  QRadioButton *rbPortrait = nullptr, *rbLandscape = nullptr;
  QLabel* imOrientation = nullptr;
  QRadioButton *rbBlank = nullptr, *rbTopics = nullptr, *rbScript = nullptr;
  QLineEdit* edBackground = nullptr;
  QLabel *imBackground = nullptr, *lbBackgroundHint = nullptr;
  QPushButton *btPrevBackground = nullptr, *btNextBackground = nullptr, *btBackground = nullptr;
  QPushButton *btContents = nullptr, *btIndex = nullptr, *btGlossary = nullptr;
  QSpinBox *seRate1 = nullptr, *seThreshold = nullptr, *seRate2 = nullptr, *seZoom = nullptr;
  QRadioButton *rbShrink = nullptr, *rbCut = nullptr, *rbReframe = nullptr;
  QCheckBox* cbGrey = nullptr;
  QLabel *imCompression = nullptr, *lbCompression = nullptr;
  QLineEdit *edContents = nullptr, *edIndex = nullptr, *edGlossary = nullptr, *edPassword = nullptr;
  QCheckBox *cbAllowAll = nullptr, *cbPrintHigh = nullptr, *cbPrintLow = nullptr, *cbCopy = nullptr,
            *cbModify = nullptr, *cbAnnotate = nullptr, *cbCompress = nullptr, *cbRunPdf = nullptr;
  // Below the pages.
  QCheckBox* cbUseFilter = nullptr;
  QComboBox* cbFilter = nullptr;
  QPushButton* btFilter = nullptr;
  QPushButton* btPublish = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Win95Clicked();
  void PageSizeChanged(int index);
  void SizeEdited();
  void OrientationClicked();
  void PermissionClicked();
  void PageChanging(int page);
  void FilterClicked();
  void BrowseClicked();
  // A chooser button: the field's script and parameters through the
  // insertion dialog; the field takes the markup's inside.
  void ChooseScript(QLineEdit* field, const std::string& nameFilter);
  std::vector<std::string> thumbnails_;
  int shown_ = 0;
  bool showingBackground_ = false;
  bool landscapeTag_ = false;  // the width and height shown are turned
  bool loading_ = false;
  TOutputTypeSettings kept_;   // what the dialog has no control for
  bool profileMode_ = false;   // "Publier..." keeps the profile's picture
};

// The separator written between the topics of a web site grouped in one
// page: edited in "Séparation des rubriques HTML groupées". True when
// "Valider" accepted it (the separator then holds the field's text).
bool EditWebSeparator(QWidget* owner, std::string& separator);

class TDlgWebSepare : public QDialog {
 public:
  explicit TDlgWebSepare(QWidget* parent = nullptr);
  QLineEdit* edSeparator = nullptr;
  QPushButton *btObjects = nullptr, *btOk = nullptr, *btCancel = nullptr;
};

// The forms of the publish command, installed by the composition root.
class TDialogPublishCommandView : public TPublishCommandView {
 public:
  bool ShowOutputTypeDialog(TOutputTypeSettings& settings) override;
  bool ChooseLanguages(const std::vector<TPublishLanguage>& languages, const std::string& current,
                       TColor outdatedColour, std::vector<std::string>& chosen) override;
  void ShowMessage(const std::string& text) override;
  void SetBusyCursor(bool busy) override;
  // Headless tests fill the dialog before it is shown modally; the dialog is
  // accepted or refused by the hook's answer instead of the author's.
  std::function<bool(TDlgHyperType&)> Autofill;
  // The same for the language chooser.
  std::function<bool(TFChoixCompilLang&)> AutofillLanguages;
};
