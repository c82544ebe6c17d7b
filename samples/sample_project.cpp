/*
 * Builds the sample project: a small French guide of linked topics, a PNG diagram drawn in code
 * and a copy of the default style sheet. A separate step records the project in the program's
 * project list. MakeSampleProject writes the picture, adds the topics from kTopics in order, then
 * closes the store. Parents are given by index into kTopics, so a parent must come before its
 * children. Texts are converted from UTF-8 to the ANSI code page with CR LF line ends, the same
 * form SampleTopicTexts hands out.
 */
#include "samples/sample_project.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <vector>

#include "platform/vcl/classes.h"
#include "platform/vcl/sysutils.h"
#include "project/object/vr_project.h"
#include "project/store/store_view.h"
#include "project/store/topic_creation.h"
#include "project/store/topic_store.h"
#include "services/files/file_routines.h"
#include "services/files/paths.h"
#include "services/ini/ini_file.h"
#include "services/text/encoding.h"

namespace {

struct TSampleTopic {
  int parent;         // index in kTopics of the parent, -1 under the project line
  const char* title;  // UTF-8
  const char* name;
  const char* text;   // UTF-8 markup, lines ended by "\n"
};

// The guide. Lines end with "\n" here and CR LF in the project.
const TSampleTopic kTopics[] = {
    {-1, "Bienvenue", "bienvenue",
     "<<ICB(haut)>><<FNT(Arial,16,$804000,G:Bienvenue dans Varnel)>>\n"
     "Varnel sert à écrire des <<FNT(-,-,-,G:aides en ligne)>> et des <<FNT(-,-,-,I:documentations)>> : "
     "chaque page est une <<FNT(-,-,-,G:rubrique)>>, rangée dans l'arborescence à gauche.\n"
     "<<BMP(C,schema.png)>>\n"
     "Pour commencer, lisez <<JMP(Premiers pas,Premiers pas)>>, puis <<JMP(la référence des codes,Codes de mise en forme)>>.\n"
     "Cliquez sur une rubrique de l'arborescence pour l'afficher ici, en source.\n"},
    {-1, "Premiers pas", "premiers_pas",
     "<<FNT(Arial,14,$804000,G:Premiers pas)>>\n"
     "Un projet rassemble des rubriques. Les deux rubriques suivantes montrent comment en créer et en écrire :\n"
     "<<JMP(Créer un projet,Créer un projet)>>\n"
     "<<JMP(Écrire une rubrique,Écrire une rubrique)>>\n"},
    {1, "Créer un projet", "creer_un_projet",
     "<<FNT(Arial,12,-,G:Créer un projet)>>\n"
     "Un projet est un dossier qui contient le fichier du projet, le fichier des rubriques et les images "
     "(dossier <<FNT(-,-,-,I:IMAGES.VRN)>>).\n"
     "Chaque modification d'une rubrique est enregistrée quand vous passez à une autre rubrique "
     "ou quand vous fermez Varnel.\n"
     "Retour à <<JMP(Premiers pas,Premiers pas)>>.\n"},
    {1, "Écrire une rubrique", "ecrire_une_rubrique",
     "<<FNT(Arial,12,-,G:Écrire une rubrique)>>\n"
     "Le texte d'une rubrique mêle le texte lui-même et des codes entre doubles chevrons. "
     "L'éditeur source les colore pour les distinguer du texte.\n"
     "Un mot en <<FNT(-,-,-,G:gras)>>, un mot en <<FNT(-,-,-,I:italique)>>, "
     "un mot <<FNT(-,-,-,U:souligné)>> et un mot en <<FNT(-,-,$0000C0,-:couleur)>>.\n"
     "Voir aussi <<JMP(Liens entre rubriques,Liens entre rubriques)>>.\n"},
    {-1, "Référence", "reference",
     "<<FNT(Arial,14,$804000,G:Référence)>>\n"
     "<<JMP(Codes de mise en forme,Codes de mise en forme)>>\n"
     "<<JMP(Liens entre rubriques,Liens entre rubriques)>>\n"},
    {4, "Codes de mise en forme", "codes_de_mise_en_forme",
     "<<FNT(Arial,12,-,G:Codes de mise en forme)>>\n"
     "<<TABLE:160,300!BORDER,LEFT,,Les codes les plus courants@TOP,1>>"
     "<<TR>><<TD>><<FNT(-,-,-,G:Code)>><</TD>><<TD>><<FNT(-,-,-,G:Effet)>><</TD>><</TR>>"
     "<<TR>><<TD>>FNT<</TD>><<TD>>police, taille, couleur, gras, italique<</TD>><</TR>>"
     "<<TR>><<TD>>JMP<</TD>><<TD>>lien vers une autre rubrique<</TD>><</TR>>"
     "<<TR>><<TD>>BMP<</TD>><<TD>>image du dossier IMAGES.VRN<</TD>><</TR>>"
     "<<TR>><<TD>>TABLE<</TD>><<TD>>tableau, comme celui-ci<</TD>><</TR>>"
     "<</TABLE>>\n"
     "Retour à <<JMP(l'accueil,Bienvenue)>>.\n"},
    {4, "Liens entre rubriques", "liens_entre_rubriques",
     "<<FNT(Arial,12,-,G:Liens entre rubriques)>>\n"
     "Un lien donne le texte affiché puis le titre de la rubrique visée : "
     "<<JMP(cette rubrique-ci,Liens entre rubriques)>> ou <<JMP(l'accueil,Bienvenue)>>.\n"},
    {-1, "À propos", "a_propos",
     "<<FNT(Arial,12,-,G:À propos de cet exemple)>>\n"
     "Ce projet est créé par Varnel lui-même ; son image est dessinée par le programme qui l'a créé.\n"},
};

// The text is converted first, so the line-end scan runs over the converted bytes: "Créer\n"
// becomes the ANSI bytes of "Créer" followed by CR LF.
std::string ToProjectText(const char* utf8) {
  std::string text = Utf8ToAnsi(utf8);
  std::string out;
  out.reserve(text.size() + 16);
  for (const char c : text) {
    if (c == '\n') out += "\r\n";
    else out += c;
  }
  return out;
}

}  // namespace

// Pairs of title and text in kTopics order, both already in project form.
std::vector<std::pair<std::string, std::string>> SampleTopicTexts() {
  std::vector<std::pair<std::string, std::string>> topics;
  for (const TSampleTopic& topic : kTopics) topics.emplace_back(ToProjectText(topic.title), ToProjectText(topic.text));
  return topics;
}

// A 420 by 120 white picture holding three rounded 112 by 52 boxes placed every 140 pixels. The
// boxes start at x = 12, 152 and 292.
std::string SamplePicturePng() {
  QImage image(420, 120, QImage::Format_ARGB32);
  image.fill(QColor(0xFF, 0xFF, 0xFF));
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  QFont font(QStringLiteral("Sans"));
  font.setPixelSize(15);
  font.setBold(true);
  p.setFont(font);
  const char* const kSteps[] = {"Rubriques", "Projet", "Publication"};
  const QColor kFills[] = {QColor(0xDD, 0xEB, 0xF7), QColor(0xFC, 0xE4, 0xC4), QColor(0xD9, 0xF0, 0xD3)};
  for (int i = 0; i < 3; ++i) {
    const QRectF box(12 + i * 140, 34, 112, 52);
    QPainterPath path;
    path.addRoundedRect(box, 10, 10);
    p.setPen(QPen(QColor(0x50, 0x50, 0x50), 2));
    // The box is filled before its outline is drawn, so the fill does not cover the outline.
    p.fillPath(path, kFills[i]);
    p.drawPath(path);
    p.drawText(box, Qt::AlignCenter, QString::fromUtf8(kSteps[i]));
    // An arrow follows each of the first two boxes. After box 0, whose right edge is 124, the line
    // runs from 128 to 148 and the tip reaches 150, just short of box 1 at 152.
    if (i < 2) {
      const qreal y = box.center().y();
      const qreal x0 = box.right() + 4;
      const qreal x1 = box.right() + 24;
      p.drawLine(QPointF(x0, y), QPointF(x1, y));
      p.setBrush(QColor(0x50, 0x50, 0x50));
      p.drawPolygon(QPolygonF({QPointF(x1 + 2, y), QPointF(x1 - 6, y - 5), QPointF(x1 - 6, y + 5)}));
      // The brush is cleared again so that the next box's drawPath draws only an outline instead
      // of filling it grey.
      p.setBrush(Qt::NoBrush);
    }
  }
  // Painting is finished before the image is encoded.
  p.end();
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  // The PNG is encoded into memory and returned as raw bytes.
  image.save(&buffer, "PNG");
  return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

std::string MakeSampleProject(const std::string& folder) {
  const std::string dir = IncludeTrailingPathDelimiter(folder);
  const std::string base = dir + kSampleProjectName;
  const std::string projectFile = base + ".TBX";
  // If the project file already exists, its name is returned and nothing is written.
  if (FileExists(projectFile)) return projectFile;
  // The picture folder and picture are written before the topic store is opened.
  ForceFolder(dir + "IMAGES.VRN");
  WriteFileAtomic(dir + "IMAGES.VRN/schema.png", SamplePicturePng());

  InitTopicStore();
  if (!OpenTopicStore(base)) throw EInOutError("Impossible de créer "_a + projectFile);
  std::vector<int> lines;
  for (const TSampleTopic& topic : kTopics) {
    TStringList text;
    text.SetText(ToProjectText(topic.text));
    TNewTopic t;
    t.Lines = &text;
    const int parent = topic.parent < 0 ? 1 : lines[static_cast<std::size_t>(topic.parent)];
    const int line = AddTopic(Utf8ToAnsi(topic.title), parent, topic.name, t);
    // On failure the store is closed before throwing.
    if (line < 0) {
      CloseTopicStore();
      throw EInOutError("Impossible de créer "_a + projectFile);
    }
    lines.push_back(line);
  }
  // The picture is listed in the project's picture list, as BMP codes refer to it by this name.
  StoreLists().PictureList.Add("schema.png");
  TopicStore().IndexRubrique.FullExpand();
  CloseProjectStore();
  // The system's default style sheet, as a new project gets it: the first
  // site an author publishes is styled.
  const std::string sheetSource = DefaultProgramDataFolder() + "SYSTEM.VRN/CSS/defaut.css";
  const std::string sheet = std::string(kSampleProjectName) + ".css";
  // The sheet is declared only if the system sheet exists and the copy succeeds. It is named after
  // the project and set as sheet c0 for the screen medium; otherwise the project has no sheet.
  if (FileExists(sheetSource) && CopyFileForced(sheetSource, dir + sheet)) {
    TIniFile32 cfg(base + ".cfg");
    cfg.WriteString("CSS", "c0", sheet);
    cfg.WriteString("CSS.media", sheet, "screen");
  }
  return projectFile;
}

void RegisterSampleProject(const std::string& iniFile, const std::string& folder) {
  TIniFile32 ini(iniFile);
  const std::string section = AnsiUpperCase(kSampleProjectName);
  // A creation date already in the project's section means the project is listed, so nothing is
  // written a second time.
  if (!ini.ReadString(section, "Date de creation", "").empty()) return;
  // With AutoSave off, all entries are written together by UpdateFile.
  ini.AutoSave = false;
  // The project is added as entry P<old count>: with 3 projects listed it becomes P3 and the count
  // becomes 4.
  const int count = ini.ReadInteger("Projets", "Nombre de Projets", 0);
  ini.WriteInteger("Projets", "Nombre de Projets", count + 1);
  ini.WriteString("Projets", "P" + IntToStr(count), kSampleProjectName);
  ini.WriteString(section, "Date de creation", FormatDateTime("dd/mm/yyyy hh:nn", Now()));
  ini.WriteString(section, "Répertoire du projet"_a, IncludeTrailingPathDelimiter(folder));
  ini.WriteString(section, "Infos Projet", "Projet d'exemple");
  ini.UpdateFile();
}
