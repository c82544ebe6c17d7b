// The sample project as a new user extends it (a picture wider than the page,
// an image map, a popup topic with a topic under it, a long table, the "PDF"
// drawing code and a bare web address), published as PDF by the publish
// command with the settings as they come, and read back by qpdf and poppler;
// then secured by pdftk with a password holding a blank and a quote.
#include <gtest/gtest.h>

#include <QImage>
#include <QString>
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <sstream>

#include "common/checkers.h"
#include "common/scripted_launcher.h"
#include "pdf_test_support.h"
#include "platform/process/program_launch.h"
#include "project/store/topic_creation.h"
#include "project/store/topic_store.h"
#include "publish/engine/publish_command.h"
#include "samples/sample_project.h"
#include "services/files/file_routines.h"
#include "services/files/paths.h"
#include "services/ini/app_ini.h"
#include "services/ini/ini_file.h"
#include "services/text/encoding.h"
#include "services/text/qtext.h"
#include "services/toolbox/program_version.h"
#include "tests/project/object/project_fixture.h"

namespace {

struct PdfSettingsView : TPublishCommandView {
  std::string password;
  bool allowAll = true;
  bool ShowOutputTypeDialog(TOutputTypeSettings& s) override {
    s.Page = otPdf;
    s.PdfPassword = password;
    s.PdfAllowAll = allowAll;
    s.PdfPrintHigh = true;
    s.PdfPrintLow = s.PdfCopy = s.PdfModify = s.PdfAnnotate = false;
    return true;
  }
};

void SavePicture(const std::string& path, int width, int height, QColor colour, const char* format) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(colour);
  ASSERT_TRUE(image.save(QString::fromStdString(path), format)) << path;
}

// What the author adds to the sample: topics under the project line, the
// popup's child under the popup, and their pictures in IMAGES.VRN.
void ExtendSample(const std::string& projectFile) {
  const std::string folder = ExtractFilePath(projectFile);
  SavePicture(folder + "IMAGES.VRN/large.png", 1400, 300, QColor(40, 120, 200), "PNG");
  SavePicture(folder + "IMAGES.VRN/carte.bmp", 200, 100, QColor(200, 160, 40), "BMP");
  WriteFileAtomic(folder + "IMAGES.VRN/carte.map",
                  "[Setup]\r\nNombre zones=2\r\n"
                  "[Z1]\r\nX=0\r\nY=0\r\nL=100\r\nH=100\r\nMacro=EF(http://carte.exemple.fr)\r\n"
                  "[Z2]\r\nX=100\r\nY=0\r\nL=100\r\nH=100\r\nMacro=Premiers pas\r\n");
  std::string table = "<<TABLE:120,300!BORDER,LEFT,,Tableau de quatre-vingts lignes@TOP,1>>";
  for (int row = 1; row <= 80; ++row)
    table += "<<TR>><<TD>>Ligne " + std::to_string(row) + "<</TD>><<TD>>valeur " + std::to_string(row * 7) +
             "<</TD>><</TR>>";
  table += "<</TABLE>>";
  struct Added {
    const char* title;
    const char* name;
    std::string text;
    int style = 1;
    bool underPrevious = false;
  } added[] = {
      {"Grande image", "grande_image",
       "Une image plus large que la page :\r\n<<BMP(C,large.png)>>\r\nFin de la grande image."},
      {"Carte cliquable", "carte_cliquable",
       "Une carte dont les zones sont des liens :\r\n<<MAP(C,carte.bmp)>>\r\nCliquez sur la carte ou lisez "
       "<<JMP(la bulle,Bulle)>>."},
      {"Bulle", "bulle", "Texte de la bulle", 2},
      {"Sous la bulle", "sous_la_bulle", "Rubrique rangee sous la bulle.", 1, true},
      {"Tableau long", "tableau_long", "Un tableau sur plusieurs pages :\r\n" + table + "\r\nApres le tableau."},
      {"Commandes PDF", "commandes_pdf",
       "Avant le rectangle.\r\n<<PDF(fillrect:10,10,120,30,255,65280)>><<PDF(text:20,60,Dessine par le code)>>"
       "\r\n<<PDF(inconnu:1,2)>><<PDF(break)>>Apres le saut de page.\r\nEcrivez-nous : http://www.exemple.fr"},
  };
  const std::string base = ChangeFileExt(projectFile, "");
  ASSERT_TRUE(OpenTopicStore(base));
  int previous = 1;
  for (const Added& a : added) {
    TStringList lines;
    lines.SetText(a.text);
    TNewTopic t;
    t.Lines = &lines;
    t.Style = a.style;
    const int item = AddTopic(a.title, a.underPrevious ? previous : 1, a.name, t);
    ASSERT_GT(item, 0) << a.title;
    previous = item;
  }
  CloseProjectStore();
}

class PdfSample : public ProjectFixture {
 protected:
  void SetUp() override {
    ProjectFixture::SetUp();
    file = MakeSampleProject(projects / kSampleProjectName);
    ExtendSample(file);
    Open(file);
    folder = ExtractFilePath(file);
    SetPublishCommandView(&view);
    launcher.open = [this](const QString& path) {
      opened.push_back(QStringToAnsi(path));
      return true;
    };
    SetProgramLauncher(&launcher);
  }
  void TearDown() override {
    SetProgramLauncher(nullptr);
    SetPublishCommandView(nullptr);
    ProjectFixture::TearDown();
  }
  std::string Pdf() { return folder + "PDF/" + project->GetPublicationName() + ".pdf"; }

  std::string file, folder;
  PdfSettingsView view;
  std::vector<std::string> opened;
  TScriptedLauncher launcher;
};

TEST_F(PdfSample, PublishedByTheCommandAndReadBackByEveryReader) {
  for (const char* tool : {"qpdf", "pdftotext", "pdfinfo", "pdffonts", "pdfimages"})
    if (RunCapture(std::string("command -v ") + tool).exitCode != 0) VARNEL_CHECKER_MISSING() << tool << " absent";
  const std::string mapBefore = ReadBytes(folder + "IMAGES.VRN/carte.map");
  PublishProject(1, -1, 0);
  const std::string pdf = Pdf();
  ASSERT_TRUE(FileExists(pdf));
  EXPECT_EQ(opened, std::vector<std::string>{pdf});

  const TCommandResult check = QpdfCheck(pdf);
  EXPECT_EQ(check.exitCode, 0) << check.output;

  // Every topic's text, in outline order; the popup's child moved up a level
  // and the popup's own text only on the glossary page after the topics.
  const std::string text = PdfText(pdf);
  const char* const inOrder[] = {"Varnel sert",           "Un projet rassemble",     "Un projet est un dossier",
                                 "doubles chevrons",      "lien vers une autre",     "Un lien donne le texte",
                                 "son image est dessin",  "Une image plus large",    "Fin de la grande image",
                                 "Cliquez sur la carte",  "Rubrique rangee sous",    "Ligne 1 ",
                                 "Ligne 80",              "Apres le tableau",        "Avant le rectangle",
                                 "Dessine par le code",   "Apres le saut de page",   "www.exemple.fr"};
  std::size_t at = 0;
  for (const char* part : inOrder) {
    const std::size_t found = text.find(part, at);
    EXPECT_NE(found, std::string::npos) << part << " after offset " << at << "\n" << text;
    if (found != std::string::npos) at = found;
  }

  std::map<std::string, std::string> info = PdfInfo(pdf);
  EXPECT_NE(info["Page size"].find("595 x 842"), std::string::npos) << info["Page size"];
  EXPECT_EQ(info["Producer"], "Varnel v" + ProgramFileVersion());
  const int pages = std::stoi(info["Pages"]);
  EXPECT_EQ(RunCapture("qpdf --show-npages " + ShellQuote(pdf)).output, std::to_string(pages) + "\n");

  // The standard fonts only, none embedded.
  const std::vector<std::pair<std::string, bool>> fonts = PdfFontsEmbedded(pdf);
  EXPECT_FALSE(fonts.empty());
  for (const auto& [name, embedded] : fonts) {
    EXPECT_FALSE(embedded) << name;
    EXPECT_TRUE(name.rfind("Helvetica", 0) == 0 || name.rfind("Times", 0) == 0 || name.rfind("Courier", 0) == 0 ||
                name == "Symbol" || name == "ZapfDingbats")
        << name;
  }

  // The outline: the contents, glossary and index pages first, then every
  // topic but the popup, whose child moved up one level.
  const std::string outline = QpdfOutline(pdf);
  auto pageOf = [&outline](const std::string& title) {
    const std::size_t at = outline.find(title + "@");
    return at == std::string::npos ? -1 : std::atoi(outline.c_str() + at + title.size() + 1);
  };
  EXPECT_EQ(outline.rfind("Table des matières@1;Glossaire@", 0), 0u) << outline;
  EXPECT_NE(outline.find("Bienvenue@2;Premiers pas@3{Créer un projet@4;Écrire une rubrique@5};Référence@6{"),
            std::string::npos)
      << outline;
  EXPECT_NE(outline.find("À propos@9;Grande image@10;Carte cliquable@11;Sous la bulle@12;Tableau long@13;"
                              "Commandes PDF@"),
            std::string::npos)
      << outline;
  EXPECT_EQ(outline.find("Bulle@"), std::string::npos) << outline;
  EXPECT_EQ(pageOf("Commandes PDF"), pageOf("Tableau long") + 2) << "the long table runs over two pages";
  EXPECT_EQ(pageOf("Glossaire"), pageOf("Commandes PDF") + 2) << "the PDF code broke the page";
  EXPECT_EQ(pageOf("Index"), pageOf("Glossaire") + 1);
  EXPECT_EQ(pageOf("Index"), pages);

  // The page numbers of the footers (each page's last line). The topics are
  // numbered from 1 as the contents list them; the contents, made last but
  // opening the document, count on their own from 1, never after the topics;
  // the glossary and index pages follow the topics.
  auto footer = [&pdf](int page) {
    const std::string n = std::to_string(page);
    std::string t = RunCapture("pdftotext -layout -f " + n + " -l " + n + " " + ShellQuote(pdf) + " -").output;
    while (!t.empty() && std::isspace(static_cast<unsigned char>(t.back()))) t.pop_back();
    t = t.substr(t.find_last_of('\n') + 1);
    return t.substr(std::min(t.size(), t.find_first_not_of(' ')));
  };
  EXPECT_EQ(footer(1), "1");
  EXPECT_EQ(footer(pageOf("Bienvenue")), "1");
  EXPECT_EQ(footer(pageOf("Premiers pas")), "2");
  EXPECT_EQ(footer(pages), std::to_string(pages - 1));
  const std::string contents = RunCapture("pdftotext -f 1 -l 1 " + ShellQuote(pdf) + " -").output;
  EXPECT_NE(contents.find("Premiers pas . . . 2"), std::string::npos) << contents;

  // The pictures, each on its topic's page, as JPEG: the sample's diagram
  // (420 wide, within the body) and the map's picture at the default zoom of
  // 90 %, the wide picture cut to the body (the default mode crops at the
  // top-left).
  std::vector<std::string> images;
  for (const std::string& line : PdfImagesList(pdf)) {
    std::istringstream words(line);
    std::string page, num, type, width, height, color, comp, bpc, enc;
    words >> page >> num >> type >> width >> height >> color >> comp >> bpc >> enc;
    images.push_back(page + " " + type + " " + width + "x" + height + " " + enc);
  }
  EXPECT_EQ(images, (std::vector<std::string>{std::to_string(pageOf("Bienvenue")) + " image 378x108 jpeg",
                                              std::to_string(pageOf("Grande image")) + " image 441x95 jpeg",
                                              std::to_string(pageOf("Carte cliquable")) + " image 180x90 jpeg"}));

  // The popup's text is on the glossary page, with the page that links to it.
  const std::string glossary = RunCapture("pdftotext -f " + std::to_string(pageOf("Glossaire")) + " -l " +
                                          std::to_string(pageOf("Glossaire")) + " " + ShellQuote(pdf) + " -").output;
  EXPECT_NE(glossary.find("Bulle : Texte de la bulle (Voir : Carte cliquable)"), std::string::npos) << glossary;

  // The links: the contents page to every topic; the map's two zones; the
  // link to the popup, to its entry on the glossary page and back; the
  // bare address at the very end of a topic, after the page the PDF code broke.
  const std::vector<std::string> links = QpdfLinks(pdf);
  std::string all;
  for (const std::string& l : links) all += l + "\n";
  auto link = [](int from, const std::string& to) { return "p" + std::to_string(from) + ">" + to; };
  auto has = [&links](const std::string& l) { return std::find(links.begin(), links.end(), l) != links.end(); };
  const int carte = pageOf("Carte cliquable");
  for (const std::string& expected :
       {link(carte, "uri:http://carte.exemple.fr"), link(carte, "page:" + std::to_string(pageOf("Premiers pas"))),
        link(carte, "page:" + std::to_string(pageOf("Glossaire"))), link(pageOf("Glossaire"), "page:" + std::to_string(carte)),
        link(pageOf("Commandes PDF") + 1, "uri:http://www.exemple.fr"),
        link(pageOf("Bienvenue"), "page:" + std::to_string(pageOf("Premiers pas"))),
        link(1, "page:" + std::to_string(pageOf("Commandes PDF")))})
    EXPECT_TRUE(has(expected)) << expected << "\n" << all;
  EXPECT_EQ(std::count_if(links.begin(), links.end(), [](const std::string& l) { return l.rfind("p1>", 0) == 0; }), 13)
      << all;
  for (const std::string& l : links) EXPECT_EQ(l.find('?'), std::string::npos) << l;

  // The author's map file is read, never written.
  EXPECT_EQ(ReadBytes(folder + "IMAGES.VRN/carte.map"), mapBefore);
  // For a look at the pages: VARNEL_SCREENSHOTS=<folder>.
  if (const char* shots = std::getenv("VARNEL_SCREENSHOTS")) WriteFileAtomic(std::string(shots) + "/sample.pdf", ReadBytes(pdf));
}

// A topic calling two footnotes, with the project's note settings as the
// author set them; the notes themselves are written once the project is open.
class PdfFootnotes : public ProjectFixture {
 protected:
  void SetUp() override {
    ProjectFixture::SetUp();
    file = MakeSampleProject(projects / kSampleProjectName);
    ASSERT_TRUE(OpenTopicStore(ChangeFileExt(file, "")));
    TStringList lines;
    lines.SetText("Premier appel<<$n1>> puis second appel<<$n2>> et la fin du texte.");
    TNewTopic t;
    t.Lines = &lines;
    ASSERT_GT(AddTopic("Avec notes", 1, "avec_notes", t), 0);
    CloseProjectStore();
    const std::string section = AnsiUpperCase(kSampleProjectName);
    GetAppIni()->WriteString(section, "StartNote", "[");
    GetAppIni()->WriteString(section, "EndNote", "]");
    GetAppIni()->WriteString(section, "TitreNote", "Notes de la rubrique");
    Open(file);
    folder = ExtractFilePath(file);
    SetPublishCommandView(&view);
    launcher.open = [](const QString&) { return true; };
    SetProgramLauncher(&launcher);
  }
  void TearDown() override {
    SetProgramLauncher(nullptr);
    SetPublishCommandView(nullptr);
    ProjectFixture::TearDown();
  }
  std::string Pdf() { return folder + "PDF/" + project->GetPublicationName() + ".pdf"; }

  std::string file, folder;
  PdfSettingsView view;
  TScriptedLauncher launcher;
};

TEST_F(PdfFootnotes, NotesFollowTheirTopicNumberedAsCalled) {
  if (RunCapture("command -v qpdf").exitCode != 0 || RunCapture("command -v pdftotext").exitCode != 0)
    VARNEL_CHECKER_MISSING() << "qpdf or pdftotext absent";
  const std::string section = "notesbas." + project->GetTopicId("Avec notes");
  project->GetTopicPropertiesIni()->WriteString(section, "n1", "Texte de la premiere note");
  project->GetTopicPropertiesIni()->WriteString(section, "n2", "Texte de la seconde note");
  const std::string edited = project->CurrentTopic;
  const struct {
    bool listed, roman;
    const char *first, *second;  // the calls as shown
  } cases[] = {{true, false, "[1]", "[2]"}, {true, true, "[I]", "[II]"}, {false, false, "[1]", "[2]"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.listed ? "listed " : "not listed ") + c.first);
    // As opening the project reads them.
    GetAppIni()->WriteBool(AnsiUpperCase(kSampleProjectName), "autonote", c.listed);
    GetAppIni()->WriteBool(AnsiUpperCase(kSampleProjectName), "romain", c.roman);
    ProjectWindow().Footnotes.AutoNote = c.listed;
    ProjectWindow().Footnotes.Roman = c.roman;
    PublishProject(1, -1, 0);
    const std::string pdf = Pdf();
    ASSERT_TRUE(FileExists(pdf));
    const TCommandResult check = QpdfCheck(pdf);
    EXPECT_EQ(check.exitCode, 0) << check.output;

    // The calls in the text, then the notes after the text in their order;
    // none of the web form's tags.
    const std::string text = PdfText(pdf);
    std::vector<std::string> inOrder = {"Premier appel", c.first, "second appel", c.second, "la fin du texte"};
    if (c.listed)
      for (const std::string& part : {std::string("Notes de la rubrique"),
                                     std::string(c.first) + " Texte de la premiere note",
                                     std::string(c.second) + " Texte de la seconde note"})
        inOrder.push_back(part);
    std::size_t at = 0;
    for (const std::string& part : inOrder) {
      const std::size_t found = text.find(part, at);
      EXPECT_NE(found, std::string::npos) << part << " after offset " << at << "\n" << text;
      if (found != std::string::npos) at = found;
    }
    for (const char* tag : {"<a ", "<sup>", "</a>", "<div", "<li", "<ol", "<p "})
      EXPECT_EQ(text.find(tag), std::string::npos) << tag << "\n" << text;
    // The notes belong to that topic alone, and are listed only when asked for.
    const std::size_t note = text.find("Texte de la premiere note");
    EXPECT_EQ(note != std::string::npos, c.listed) << text;
    EXPECT_EQ(note, text.rfind("Texte de la premiere note")) << text;
    // The author's topic is the current one again.
    EXPECT_EQ(project->CurrentTopic, edited);
  }
}

TEST_F(PdfSample, SecuredByPdftkWithABlankAndAQuoteInThePassword) {
  if (RunCapture("command -v pdftk").exitCode != 0 || RunCapture("command -v qpdf").exitCode != 0)
    VARNEL_CHECKER_MISSING() << "pdftk or qpdf absent";
  PublishProject(1, -1, 0);
  const std::string pdf = Pdf();
  ASSERT_TRUE(FileExists(pdf));
  ASSERT_NE(RunCapture("qpdf --is-encrypted " + ShellQuote(pdf)).exitCode, 0);
  const std::string pages = RunCapture("qpdf --show-npages " + ShellQuote(pdf)).output;

  // Printing allowed, nothing else.
  view.password = "mot de \"passe";
  view.allowAll = false;
  PublishProject(1, -1, 0);
  ASSERT_TRUE(FileExists(pdf));
  EXPECT_FALSE(FileExists(pdf + ".sec.pdf"));
  EXPECT_EQ(opened, (std::vector<std::string>{pdf, pdf}));
  EXPECT_EQ(RunCapture("qpdf --is-encrypted " + ShellQuote(pdf)).exitCode, 0);
  const std::string password = "--password=" + ShellQuote(view.password) + " ";
  const TCommandResult e = RunCapture("qpdf --show-encryption " + password + ShellQuote(pdf));
  for (const char* line : {"R = ", "Supplied password is owner password", "print high resolution: allowed",
                           "extract for any purpose: not allowed", "modify anything: not allowed"})
    EXPECT_NE(e.output.find(line), std::string::npos) << line << "\n" << e.output;
  // Without the password the file opens for reading only.
  EXPECT_EQ(RunCapture("qpdf --show-encryption " + ShellQuote(pdf)).output.find("owner password"), std::string::npos);
  const TCommandResult check = RunCapture("qpdf --check " + password + ShellQuote(pdf));
  EXPECT_EQ(check.exitCode, 0) << check.output;
  EXPECT_EQ(RunCapture("qpdf --show-npages " + password + ShellQuote(pdf)).output, pages);
}

}  // namespace
