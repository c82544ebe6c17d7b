#pragma once
// TFBibliProjet ("Gestionnaire de modèles Varnel"): how a new project starts.
// The library of project models ("SYSTEM.VRN/DESIGN/" category/model/, each
// model a folder with its archive and "info/index.htm", its preview page) as
// a two-level list with the preview beside it, and the buttons for a blank
// project, an archive or a WinHelp import.
#include <QDialog>
#include <memory>
#include <string>

class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class TWebHost;

class TFBibliProjet : public QDialog {
 public:
  // The button tags, read by the caller after the dialog closes.
  enum TChoice { UseModel = 0, Blank = 1, Archive = 2, WinHelp = 3, Cancelled = 4 };

  // `designFolder` is the library ("SYSTEM.VRN/DESIGN/").
  TFBibliProjet(QWidget* owner, const std::string& designFolder);
  ~TFBibliProjet() override;

  QTreeWidget* ListB = nullptr;
  QWidget* browserPanel = nullptr;
  QPushButton* projet = nullptr;
  QPushButton* evierge = nullptr;
  QPushButton* earchive = nullptr;
  QPushButton* eHlp = nullptr;
  QPushButton* annule = nullptr;

  int Tag() const { return tag_; }
  // The selected model's folder, with a final separator; '' when none was selected.
  const std::string& ModelFolder() const { return modelFolder_; }
  // The address the preview shows ("about:blank" when the model has no page).
  const QString& PreviewUrl() const { return previewUrl_; }

  void SelectModel(QTreeWidgetItem* item);

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Choose(int tag);
  void Fill();

  std::string designFolder_;
  std::string modelFolder_;
  QString previewUrl_;
  std::unique_ptr<TWebHost> browser_;
  int tag_ = Cancelled;
};
