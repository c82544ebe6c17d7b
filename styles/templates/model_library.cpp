/*
 * Shows a full-screen dialog for choosing how a new project starts. It lists the library as a tree
 * of category and model folders, with the selected model's preview page in an embedded web host
 * beside it. The constructor builds the widgets and then calls Fill, which selects the first model
 * found. Clicks and current-item changes both go to SelectModel, which sets modelFolder_ and
 * previewUrl_. All five buttons and the Escape and Enter keys end in Choose, which stores the tag
 * before closing, so Tag() can be read once exec returns.
 */
#include "styles/templates/model_library.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

#include "platform/browser/web_host.h"
#include "services/files/file_routines.h"
#include "services/files/paths.h"
#include "services/text/qtext.h"
#include "services/toolbox/help_links.h"

TFBibliProjet::TFBibliProjet(QWidget* owner, const std::string& designFolder)
    : QDialog(owner), designFolder_(IncludeTrailingPathDelimiter(designFolder)) {
  setObjectName(QStringLiteral("FBibliProjet"));
  setWindowTitle(QStringLiteral("Gestionnaire de modèles Varnel"));
  // Borderless over the whole screen, from its top left corner.
  setWindowFlag(Qt::FramelessWindowHint);
  resize(900, 600);
  move(0, 0);
  setWindowState(windowState() | Qt::WindowMaximized);
  auto* layout = new QHBoxLayout(this);
  ListB = new QTreeWidget(this);
  ListB->setObjectName(QStringLiteral("ListB"));
  ListB->setHeaderHidden(true);
  ListB->setFixedWidth(220);
  layout->addWidget(ListB);
  browserPanel = new QWidget(this);
  browserPanel->setObjectName(QStringLiteral("browserPanel"));
  layout->addWidget(browserPanel, 1);
  auto* column = new QVBoxLayout();
  auto button = [this, column](const char* name, const char* caption, const char* hint) {
    auto* b = new QPushButton(QString::fromUtf8(caption), this);
    b->setObjectName(QString::fromLatin1(name));
    b->setToolTip(QString::fromUtf8(hint));
    column->addWidget(b);
    return b;
  };
  // The caption starts empty; SelectModel sets it to the model's name when it shows this button.
  projet = button("projet", "", "Utiliser ce modèle de projet");
  evierge = button("evierge", "Projet Vierge", "Démarrer sur un projet vierge");
  earchive = button("earchive", "Projet Archive", "Démarrer sur une archive");
  eHlp = button("eHlp", "Importer Hlp", "Démarrer sur un projet winhelp");
  annule = button("annule", "Annuler", "");
  column->addStretch();
  layout->addLayout(column);
  // The button stays hidden until a model that has a preview page is selected.
  projet->hide();
  connect(projet, &QPushButton::clicked, this, [this] { Choose(UseModel); });
  connect(evierge, &QPushButton::clicked, this, [this] { Choose(Blank); });
  connect(earchive, &QPushButton::clicked, this, [this] { Choose(Archive); });
  connect(eHlp, &QPushButton::clicked, this, [this] { Choose(WinHelp); });
  connect(annule, &QPushButton::clicked, this, [this] { Choose(Cancelled); });

  browser_ = std::make_unique<TWebHost>(browserPanel);
  // Links inside a preview go where the system's help links go.
  browser_->OnBeforeNavigate = [](const QString& url) {
    // Returns true for file: and about: addresses; any other address returns true only when
    // HandleHelpLink does not take it.
    return url.startsWith(QStringLiteral("file:")) || url.startsWith(QStringLiteral("about:")) ||
           !HandleHelpLink(QStringToAnsi(url));
  };
  connect(ListB, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { SelectModel(item); });
  // Both signals call SelectModel, so moving with the keyboard updates the preview as a click
  // does.
  connect(ListB, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) { SelectModel(item); });
  Fill();
}

TFBibliProjet::~TFBibliProjet() = default;

void TFBibliProjet::Fill() {
  TStringList categories;
  ListSubFolders(designFolder_, &categories);
  categories.Sort();
  QTreeWidgetItem* first = nullptr;
  for (int i = 0; i < categories.Count(); ++i) {
    // The trailing separator is removed first, so "…/Web/" yields "Web" rather than an empty name.
    const std::string category = ExtractFileName(ExcludeTrailingPathDelimiter(categories[i]));
    auto* section = new QTreeWidgetItem(ListB, QStringList(AnsiToQString(category)));
    TStringList models;
    ListSubFolders(designFolder_ + category + "/", &models);
    models.Sort();
    for (int k = 0; k < models.Count(); ++k) {
      const std::string model = ExtractFileName(ExcludeTrailingPathDelimiter(models[k]));
      auto* item = new QTreeWidgetItem(section, QStringList(AnsiToQString(model)));
      // This keeps the first model of the first sorted category that has any; a category with no
      // model folders becomes an empty section.
      if (first == nullptr) first = item;
    }
  }
  // This is set before the first selection, so an empty library leaves the preview address at
  // about:blank.
  previewUrl_ = QStringLiteral("about:blank");
  if (first != nullptr) {
    first->parent()->setExpanded(true);
    ListB->setCurrentItem(first);
    SelectModel(first);
  }
}

void TFBibliProjet::SelectModel(QTreeWidgetItem* item) {
  // Category rows have no parent and are ignored, so clicking a section changes nothing.
  if (item == nullptr || item->parent() == nullptr) return;
  // One section open at a time.
  for (int i = 0; i < ListB->topLevelItemCount(); ++i)
    if (ListB->topLevelItem(i) != item->parent()) ListB->topLevelItem(i)->setExpanded(false);
  const std::string category = QStringToAnsi(item->parent()->text(0));
  const std::string model = QStringToAnsi(item->text(0));
  // For example, "/d/DESIGN/" with "Web" and "Blog" gives "/d/DESIGN/Web/Blog/", and its preview
  // page is "/d/DESIGN/Web/Blog/info/index.htm".
  modelFolder_ = designFolder_ + category + "/" + model + "/";
  const std::string page = modelFolder_ + "info/index.htm";
  if (FileExists(page)) {
    previewUrl_ = QUrl::fromLocalFile(QString::fromStdString(FsPath(page).string())).toString();
    projet->setText(item->text(0));
    projet->show();
  } else {
    // modelFolder_ keeps the selected folder even when the model has no preview page.
    previewUrl_ = QStringLiteral("about:blank");
    projet->hide();
  }
  browser_->Navigate(previewUrl_);
}

void TFBibliProjet::Choose(int tag) {
  tag_ = tag;
  // Only Cancelled rejects the dialog; every other tag accepts it.
  done(tag == Cancelled ? QDialog::Rejected : QDialog::Accepted);
}

void TFBibliProjet::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    Choose(Cancelled);
    return;
  }
  // Return and Enter pick UseModel; every other key goes on to QDialog.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    Choose(UseModel);
    return;
  }
  QDialog::keyPressEvent(event);
}
