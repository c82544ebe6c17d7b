#include "mainwindow/ribbon/product_page.h"

#include <QPointer>
#include <QToolButton>

#include "mainwindow/ribbon/ribbon_commands.h"
#include "mainwindow/ribbon/ribbon_controls.h"

TerbVr::TerbVr(TRibbonCommands& commands, QWidget* parent) : TeCustomForm(parent), commands_(commands) {
  setObjectName("erbVr");
  TRibbonRow row(this);
  TRibbonGroup* configure = row.AddGroup("configurer", QString::fromUtf8("Configurer"));
  erbSetup = row.AddButton(configure, "erbSetup", QString(), QString::fromUtf8("Configurer Varnel"), "S",
                           [this] { commands_.Run("Environnement2Click"); });
  TRibbonGroup* projects = row.AddGroup("projets", QString::fromUtf8("Projets"));
  erbHW = row.AddButton(projects, "erbHW", QString::fromUtf8("&Nouveau"), QString::fromUtf8("Créer un nouveau projet"),
                        "N", [this] { erbNouveauClick(); });
  erbOuvre = row.AddButton(projects, "erbOuvre", QString::fromUtf8("&Ouvrir"), QString::fromUtf8("Ouvrir un projet"),
                           "O", [this] { commands_.Run("sbtOuvrirClick"); });
  erbmove = row.AddButton(projects, "erbmove", QString::fromUtf8("&Déplacer"),
                          QString::fromUtf8("Déplacer un projet dans un nouveau répertoire"), "D",
                          [this] { commands_.Run("MoveProject"); });
  erbdelete = row.AddButton(projects, "erbdelete", QString::fromUtf8("&Effacer"),
                            QString::fromUtf8("Détruire un projet"), "E", [this] { commands_.Run("cmdKillProjetClick"); });
  // The button of the options has no caption: show the hint's first word.
  erbSetup->setText(QString::fromUtf8("Options"));
}

void TerbVr::erbNouveauClick() {
  // The new project opens its tabs; the ribbon stays on this one meanwhile.
  // The page may be released by the command: keep the lock's owner alive.
  QPointer<TerbVr> self(this);
  Lock = true;
  struct TUnlock {
    QPointer<TerbVr>& page;
    ~TUnlock() {
      if (page) page->Lock = false;
    }
  } unlock{self};
  commands_.Run("cmdNouveauClick");
}
