// The PDF publication: web addresses turned into links, the "PDF" drawing
// code, image-map links, and whole publications read back by qpdf and
// poppler (one shared output for the readers), with cancel, failures and the
// author's files left alone.
#include <gtest/gtest.h>

#include <QImage>
#include <cstdlib>
#include <map>
#include <sstream>

#include "common/checkers.h"
#include "common/test_support.h"
#include "pdf_test_support.h"
#include "project/object/compile_log.h"
#include "project/store/topic_store.h"
#include "publish/pdf/pdf_commands.h"
#include "publish/pdf/pdf_context.h"
#include "publish/pdf/pdf_outline.h"
#include "publish/pdf/pdf_publication.h"
#include "publish/pdf/pdf_writer.h"
#include "services/files/file_routines.h"
#include "services/files/paths.h"
#include "styles/model/html_css.h"

namespace {

// ---------------------------------------------------------------- web addresses

TEST(PdfUrls, AddressesBecomeMacroLinks) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"", ""},
      {"voir http://a.fr/x ici", "voir <<MCR(EF(http://a.fr/x:a.fr/x)>> ici"},
      {"http://a.fr<<FNT(END)>>", "<<MCR(EF(http://a.fr:a.fr)>><<FNT(END)>>"},
      {"x\rhttp://a.fr\rz", "x\r<<MCR(EF(http://a.fr:a.fr)>>\rz"},
      {">www.b.org suite", "><<MCR(EF(http://www.b.org:www.b.org)>> suite"},
      // After a letter it is no address.
      {"voirhttp://a.fr ici", "voirhttp://a.fr ici"},
      {"awww.b.org x", "awww.b.org x"},
      // At the very end of the text the address is linked too.
      {"fin http://a.fr", "fin <<MCR(EF(http://a.fr:a.fr)>>"},
      {"www.c.com", "<<MCR(EF(http://www.c.com:www.c.com)>>"},
      // An address already in a link is left alone.
      {"<<MCR(EF(http://a.fr:a.fr)>>", "<<MCR(EF(http://a.fr:a.fr)>>"},
      {"l<<&8217>>eau", "l'eau"},
      {"http:// seul", "http:// seul"},
  };
  for (const Case& c : cases) EXPECT_EQ(ConvertUrlsToLinks(c.in), c.out) << c.in;
}

// ---------------------------------------------------------------- drawing commands

class PdfCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    pdf_.Compress = false;
    pdf_.BeginDocument(dir_ / "c.pdf");
    pdf_.WriteHeader();
    pdf_.NewPage("T", true);
    pdf_.DrawingBuffer.clear();
    pdf_.ContentBuffer.clear();
  }
  void TearDown() override {
    pdf_.EndPage();
  }
  std::string Run(const std::string& args) {
    pdf_.DrawingBuffer.clear();
    pdf_.ContentBuffer.clear();
    TPdfCommandPlace place{100, 200, 50, 20, 4, 0};
    TPdfCommandHost host;
    host.BreakPage = [this](int d) { breaks_.push_back(d); };
    host.BreaksAllowed = &allowed_;
    RunPdfCommand(pdf_, args, place, host);
    return pdf_.DrawingBuffer + "|" + pdf_.ContentBuffer;
  }
  TempDir dir_;
  TPdf pdf_;
  std::vector<int> breaks_;
  bool allowed_ = true;
};

TEST_F(PdfCommands, EachCommandDrawsWhatItNames) {
  // fillrect with its six parameters; and with fewer, the missing ones read 0.
  const std::string full = Run("fillrect:10,20,30,40,255,65280");
  EXPECT_NE(full.find("re"), std::string::npos) << full;
  const std::string shortForm = Run("fillrect:10,20");
  EXPECT_NE(shortForm.find("0 0 re"), std::string::npos) << shortForm;
  EXPECT_NE(Run("line:1,2,3,4").find(" l"), std::string::npos);
  EXPECT_NE(Run("dashline:300").find("[1 3]"), std::string::npos);
  EXPECT_NE(Run("text:10,20,Bonjour").find("(Bonjour) Tj"), std::string::npos);
  // Unknown commands and bad parameters do nothing harmful.
  EXPECT_EQ(Run("inconnu:1,2"), "|");
  EXPECT_EQ(Run(""), "|");
  Run("pensize:abc");
  Run("offset:5,7");
  EXPECT_EQ(pdf_.OriginX(), 5);
  EXPECT_EQ(pdf_.OriginY(), 7);
  pdf_.SetOrigin(0, 0);
}

TEST_F(PdfCommands, BreaksAreSteeredByTheAuthor) {
  Run("BreakOff");
  EXPECT_FALSE(allowed_);
  Run("breakon");
  EXPECT_TRUE(allowed_);
  Run("break");
  ASSERT_EQ(breaks_.size(), 1u);
  EXPECT_EQ(breaks_[0], pdf_.GetBodyHeight() - 200);
}

// ---------------------------------------------------------------- image maps

TEST(PdfImageMaps, ZonesGiveLinksAndTheFileIsNeverWritten) {
  TempDir dir;
  const std::string map = dir / "plan.map";
  const std::string text =
      "[Setup]\r\nNombre zones=5\r\n"
      "[Z1]\r\nX=10\r\nY=20\r\nL=30\r\nH=40\r\nMacro=EF(http://exemple.fr)\r\n"
      "[Z2]\r\nX=0\r\nY=0\r\nL=0\r\nH=0\r\nMacro=EF(http://vide.fr)\r\n"
      "[Z3]\r\nX=1\r\nY=1\r\nL=5\r\nH=5\r\nMacro=Beep()\r\n"
      "[Z4]\r\nX=2\r\nY=2\r\nL=5\r\nH=5\r\nMacro=Accueil\r\n"
      "[Z5]\r\nX=bad\r\nY=3\r\nL=5\r\nH=5\r\nMacro=\r\n";
  WriteFileAtomic(map, text);
  TPdf pdf;
  pdf.BeginDocument(dir / "m.pdf");
  pdf.WriteHeader();
  pdf.NewPage("T", true);
  const int added = AddImageMapLinks(pdf, map, 100, 50, 0, [](const std::string& m) {
    return m == "Accueil" ? std::string("Accueil") : std::string();
  });
  ASSERT_EQ(added, 2);
  const auto& links = pdf.CurrentPage()->Links;
  EXPECT_EQ(links[0].Target, "http://exemple.fr");
  EXPECT_TRUE(links[0].Uri);
  EXPECT_EQ(links[0].X, 110);
  EXPECT_EQ(links[0].Width, 30);
  EXPECT_EQ(links[0].Height, 40);
  EXPECT_EQ(links[1].Target, "Accueil");
  EXPECT_FALSE(links[1].Uri);
  // Missing map file: nothing.
  EXPECT_EQ(AddImageMapLinks(pdf, dir / "absent.map", 0, 0, 0, nullptr), 0);
  pdf.EndPage();
  EXPECT_EQ(ReadFileBytes(map), text);
}

// ---------------------------------------------------------------- whole publications

class FakePdfSource : public TPdfSource {
 public:
  std::vector<TPdfTopicEntry> topics;
  std::map<std::string, std::string> texts;
  std::map<std::string, std::string> popups;
  std::string folder, current;
  TLog log;

  std::vector<TPdfTopicEntry> Topics() override { return topics; }
  std::string CurrentTopic() override { return current; }
  bool ReadTopic(const std::string& title, std::string& markup) override {
    const auto it = texts.find(title);
    if (it == texts.end()) return false;
    markup = it->second;
    return true;
  }
  std::map<std::string, std::string> globals;  // global pages by name
  std::string GlobalPage(const std::string& name) override {
    const auto it = globals.find(name);
    return it == globals.end() ? std::string() : it->second;
  }
  std::vector<std::string> GeneratedTopics() override { return {}; }
  std::string ResolvePicture(const std::string& name) override {
    return name.find('/') == std::string::npos ? folder + name : name;
  }
  void FindScript(const std::string& scriptCall, std::string& path, std::string& parameters) override {
    path = folder + scriptCall;
    parameters.clear();
  }
  std::string PopupText(const std::string& title) override {
    const auto it = popups.find(title);
    return it == popups.end() ? std::string() : it->second;
  }
  bool HasGlossaryKeyword(const std::string&) override { return false; }
  TLog* Log() override { return &log; }
  std::string ProgramVersion() override { return "9.1.2.3"; }
  std::string date;
  std::string CreationDate() override { return date; }
  std::map<std::string, int> screens;  // screen background numbers by topic
  int TopicScreen(const std::string& title) override {
    const auto it = screens.find(title);
    return it == screens.end() ? 0 : it->second;
  }
  TColor fixedColour = clNone, bodyColour = clNone;
  void TopicWindowColours(const std::string&, TColor& fixedZone, TColor& body) override {
    fixedZone = fixedColour;
    body = bodyColour;
  }
  // Topic properties by "title/name", the topics' own sheets, the project's sheet.
  std::map<std::string, std::string> properties, topicCss;
  std::string projectCss;
  std::string TopicProperty(const std::string& title, const std::string& name) override {
    const auto it = properties.find(title + "/" + name);
    return it == properties.end() ? std::string() : it->second;
  }
  std::string TopicStyleSheet(const std::string& title) override {
    const auto it = topicCss.find(title);
    return it == topicCss.end() ? std::string() : it->second;
  }
  void LoadStyleSheets(const std::string& css) override {
    GlobalStyleSheet().Clear();
    GlobalStyleSheet().AddText(projectCss);
    GlobalStyleSheet().MergeText(css);
  }

  bool Logged(const std::string& part) const {
    for (const auto& s : log.Sections)
      for (const auto& e : s.Entries)
        if (e.Text.find(part) != std::string::npos) return true;
    return false;
  }
};

// A progress window that cancels at a given topic.
class CancellingProgress : public TPdfProgress {
 public:
  explicit CancellingProgress(std::string at) : at_(std::move(at)) {}
  void ShowTopic(const std::string& name) override {
    if (name == at_) cancelled_ = true;
  }
  bool Cancelled() const override { return cancelled_; }

 private:
  std::string at_;
  bool cancelled_ = false;
};

void MakePicture(const std::string& path, int width, int height, const char* format) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(QColor(40, 120, 200));
  ASSERT_TRUE(image.save(QString::fromStdString(path), format));
}

class PdfPublication : public ::testing::Test {
 protected:
  void SetUp() override {
    SetPdfContext(nullptr);
    source_.folder = dir_.Path();
    MakePicture(dir_ / "large.png", 1400, 300, "PNG");
    MakePicture(dir_ / "petit.bmp", 60, 40, "BMP");
    WriteFileAtomic(dir_ / "petit.map",
                    "[Setup]\r\nNombre zones=1\r\n[Z1]\r\nX=1\r\nY=1\r\nL=20\r\nH=20\r\nMacro=EF(http://carte.fr)\r\n");
    // Files of the names the run uses for its own pictures: they must survive.
    WriteFileAtomic(dir_ / "pdf_large.bmp", "a l'auteur");
    WriteFileAtomic(dir_ / "fond1.jpg", "a l'auteur aussi");
    source_.topics = {{"Projet", 1}, {"Accueil", 2}, {"Images", 2}, {"Aide", 2, 2}, {"Sous-aide", 3},
                      {"Cachee", 2, 0, true, true, false}, {"Tableau", 2}};
    std::string longText;
    for (int i = 0; i < 120; ++i) longText += "Ligne longue numero " + std::to_string(i) + "\r\n";
    source_.texts = {
        {"Accueil", "Bienvenue premier sujet\r\nvoir http://exemple.fr ici\r\n<<JMP(Le detail,Aide)>> fin"},
        {"Images", "Avant image\r\n<<BMP(C," + dir_ / "large.png" + ")>>\r\n<<MAP(C," + dir_ / "petit.bmp" +
                       ")>>\r\n<<PDF(fillrect:10,10,50,20,255,65280)>>Apres image"},
        {"Aide", "Texte de la bulle"},
        {"Sous-aide", "Sous sujet visible"},
        {"Cachee", "Ne doit pas paraitre"},
        {"Tableau", longText + "Derniere ligne"},
    };
    source_.popups = {{"Aide", "Texte de la bulle"}};
    param_.FileName = dir_ / "sortie.pdf";
    param_.Title = "  Essai  ";
    param_.Author = "Auteur";
    param_.Compress = true;
  }
  void TearDown() override { SetPdfContext(nullptr); }

  TempDir dir_;
  FakePdfSource source_;
  TpdfParam param_;
};

TEST_F(PdfPublication, ProjectIsReadBackByQpdfAndPoppler) {
  TPdfOutlineTree tree;
  const TPdfOutcome outcome = PublishPdfRun(param_, source_, nullptr, &tree);
  ASSERT_TRUE(outcome.Ok) << outcome.Error;
  const std::string pdf = param_.FileName;
  const TCommandResult check = QpdfCheck(pdf);
  EXPECT_EQ(check.exitCode, 0) << check.output;

  // Every topic's text in outline order; the hidden topic and the popup not at all.
  const std::string text = PdfText(pdf);
  const std::size_t a = text.find("Bienvenue"), b = text.find("Avant image"), c = text.find("Sous sujet visible"),
                    d = text.find("Derniere ligne");
  ASSERT_NE(a, std::string::npos) << text;
  ASSERT_NE(b, std::string::npos) << text;
  ASSERT_NE(c, std::string::npos) << text;
  ASSERT_NE(d, std::string::npos) << text;
  EXPECT_LT(a, b);
  EXPECT_LT(b, c);
  EXPECT_LT(c, d);
  EXPECT_EQ(text.find("Ne doit pas paraitre"), std::string::npos);
  EXPECT_EQ(text.find("Texte de la bulle"), std::string::npos);

  // Size, producer, fonts, pictures.
  auto info = PdfInfo(pdf);
  EXPECT_NE(info["Page size"].find("595 x 842"), std::string::npos) << info["Page size"];
  EXPECT_EQ(info["Producer"], "Varnel v9.1.2.3");
  EXPECT_EQ(info["Title"], "Essai");
  EXPECT_GE(std::stoi(info["Pages"]), 5);  // the long topic runs over two pages at least
  for (const std::string& f : PdfFontNames(pdf)) EXPECT_EQ(f.find('+'), std::string::npos) << f;
  const auto images = PdfImagesList(pdf);
  ASSERT_EQ(images.size(), 2u);
  // The wide picture was reduced to the body: no wider than 595 - 2 * 56.
  std::istringstream first(images[0]);
  std::string page, num, type;
  int width = 0;
  first >> page >> num >> type >> width;
  EXPECT_LE(width, 595 - 112) << images[0];

  // The outline: the popup left out, its child one level up; the hidden topic left out.
  const std::string outline = QpdfOutline(pdf);
  EXPECT_NE(outline.find("Accueil@1"), std::string::npos) << outline;
  EXPECT_NE(outline.find("Sous-aide"), std::string::npos) << outline;
  EXPECT_EQ(outline.find("Aide@"), std::string::npos) << outline;
  EXPECT_EQ(outline.find("Cachee"), std::string::npos) << outline;

  // Web links: the bare address and the image map's zone.
  const auto urls = PdfUrls(pdf);
  EXPECT_NE(std::find(urls.begin(), urls.end(), "http://exemple.fr"), urls.end());
  EXPECT_NE(std::find(urls.begin(), urls.end(), "http://carte.fr"), urls.end());
  // The link to the popup topic became a glossary link (no glossary page here: none).

  // The author's files of the names the run uses are untouched; nothing left beside them.
  EXPECT_EQ(ReadFileBytes(dir_ / "pdf_large.bmp"), "a l'auteur");
  EXPECT_EQ(ReadFileBytes(dir_ / "fond1.jpg"), "a l'auteur aussi");
  TStringList left;
  ListFilesInFolder(dir_.Path(), "*", &left);
  for (int i = 0; i < left.Count(); ++i) {
    const std::string name = ExtractFileName(left[i]);
    EXPECT_FALSE(name.starts_with("tmp") || name.starts_with("pdf-css-") || name.ends_with(".tmp")) << name;
  }
}

TEST_F(PdfPublication, WidePicturesAreFittedToTheBody) {
  // Body 595 - 2 * 56 = 483 wide; the picture starts 5 points inside it and
  // keeps 7 clear on the right, so it is given 483 - 5 - 7 = 471 points (the
  // left margin is not taken off twice).
  struct Case {
    int mode;
    int zoom;
    const char* size;
  } cases[] = {
      {0, 100, "471 100"},  // reduced, height with it
      {1, 100, "471 101"},  // cropped at the top-left, height in proportion
      {2, 100, "471 101"},  // cropped around the centre
  };
  source_.topics = {{"Projet", 1}, {"Images", 2}};
  source_.texts = {{"Images", "Avant<<BMP(C," + dir_ / "large.png" + ")>>Apres<<BMP(C," + dir_ / "petit.bmp" + ")>>"}};
  for (const Case& c : cases) {
    param_.ImageFitMode = c.mode;
    param_.ImageZoom = c.zoom;
    ASSERT_TRUE(PublishPdfRun(param_, source_, nullptr).Ok);
    const auto images = PdfImagesList(param_.FileName);
    ASSERT_EQ(images.size(), 2u) << c.mode;
    std::istringstream line(images[0]);
    std::string page, num, type, w, h;
    line >> page >> num >> type >> w >> h;
    EXPECT_EQ(w + " " + h, c.size) << "mode " << c.mode;
    EXPECT_EQ(QpdfCheck(param_.FileName).exitCode, 0);
  }
  // A zoom below 100 scales every picture, the small one too.
  param_.ImageFitMode = 0;
  param_.ImageZoom = 50;
  ASSERT_TRUE(PublishPdfRun(param_, source_, nullptr).Ok);
  const auto images = PdfImagesList(param_.FileName);
  ASSERT_EQ(images.size(), 2u);
  std::istringstream line(images[1]);
  std::string page, num, type, w, h;
  line >> page >> num >> type >> w >> h;
  EXPECT_EQ(w + " " + h, "30 20");
  EXPECT_EQ(ReadFileBytes(dir_ / "pdf_large.bmp"), "a l'auteur");
}

TEST_F(PdfPublication, PasswordProtectionIsReadByQpdf) {
  if (RunCapture("pdftk --version").exitCode != 0) VARNEL_CHECKER_MISSING() << "pdftk absent";
  param_.Compress = false;
  ASSERT_TRUE(PublishPdfRun(param_, source_, nullptr).Ok);
  const std::string secured = dir_ / "secured.pdf";
  const TCommandResult r = RunCapture("pdftk " + ShellQuote(param_.FileName) + " output " + ShellQuote(secured) +
                                      " owner_pw " + ShellQuote("mot de \"passe") + " allow Printing");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const TCommandResult e = RunCapture("qpdf --show-encryption " + ShellQuote(secured));
  EXPECT_NE(e.output.find("R = "), std::string::npos) << e.output;
}

TEST_F(PdfPublication, CancelLeavesTheTargetAsItWas) {
  WriteFileAtomic(param_.FileName, "ancien contenu");
  CancellingProgress progress("Images");
  const TPdfOutcome outcome = PublishPdfRun(param_, source_, &progress);
  EXPECT_FALSE(outcome.Ok);
  EXPECT_TRUE(outcome.Cancelled);
  EXPECT_EQ(ReadFileBytes(param_.FileName), "ancien contenu");
  EXPECT_TRUE(source_.Logged("Interruption volontaire"));
  TStringList left;
  ListFilesInFolder(dir_.Path(), "*", &left);
  for (int i = 0; i < left.Count(); ++i) EXPECT_EQ(ExtractFileName(left[i]).find("sortie.pdf."), std::string::npos);
}

TEST_F(PdfPublication, FailuresAreReportedInFrenchAndLeaveTheTarget) {
  // A file stands where the output folder should be: nothing can be written.
  WriteFileAtomic(dir_ / "bloc", "x");
  param_.FileName = dir_ / "bloc/sortie.pdf";
  TPdfOutcome outcome = PublishPdfRun(param_, source_, nullptr);
  EXPECT_FALSE(outcome.Ok);
  EXPECT_NE(outcome.Error.find("publication PDF"), std::string::npos) << outcome.Error;
  EXPECT_TRUE(source_.Logged("publication PDF"));
  EXPECT_FALSE(FileExists(param_.FileName));

  // A missing page script: the page is left out and logged, the rest is written.
  param_.FileName = dir_ / "sortie.pdf";
  param_.IndexPage = "absent.spr:Index";
  outcome = PublishPdfRun(param_, source_, nullptr);
  EXPECT_TRUE(outcome.Ok) << outcome.Error;
  EXPECT_TRUE(source_.Logged("absent.spr"));

  // An unreadable topic: logged, left out.
  source_.texts.erase("Accueil");
  outcome = PublishPdfRun(param_, source_, nullptr);
  EXPECT_TRUE(outcome.Ok);
  EXPECT_TRUE(source_.Logged("Accueil"));
  EXPECT_EQ(PdfText(param_.FileName).find("Bienvenue"), std::string::npos);
}

TEST_F(PdfPublication, PreviewWritesTheCurrentTopicOnly) {
  source_.current = "Accueil";
  param_.PreviewTopic = 2;
  param_.FileName = PdfPreviewFileName(dir_ / "sortie.pdf");
  EXPECT_EQ(ExtractFileName(param_.FileName), "sortie-apercu.pdf");
  ASSERT_TRUE(PublishPdfRun(param_, source_, nullptr).Ok);
  const std::string text = PdfText(param_.FileName);
  EXPECT_NE(text.find("Bienvenue"), std::string::npos);
  EXPECT_EQ(text.find("Avant image"), std::string::npos);
  EXPECT_EQ(QpdfOutline(param_.FileName).find("Images"), std::string::npos);
}

TEST_F(PdfPublication, BreakOffKeepsItemsOnThePage) {
  std::string lines;
  for (int i = 0; i < 120; ++i) lines += "L" + std::to_string(i) + "\r\n";
  source_.topics = {{"Projet", 1}, {"Long", 2}};
  source_.texts = {{"Long", lines}};
  ASSERT_TRUE(PublishPdfRun(param_, source_, nullptr).Ok);
  const int broken = std::stoi(PdfInfo(param_.FileName)["Pages"]);
  EXPECT_GT(broken, 1);
  source_.texts = {{"Long", "<<PDF(breakoff)>>" + lines}};
  ASSERT_TRUE(PublishPdfRun(param_, source_, nullptr).Ok);
  EXPECT_EQ(std::stoi(PdfInfo(param_.FileName)["Pages"]), 1);
  source_.texts = {{"Long", "avant<<PDF(break)>>apres"}};
  ASSERT_TRUE(PublishPdfRun(param_, source_, nullptr).Ok);
  EXPECT_EQ(std::stoi(PdfInfo(param_.FileName)["Pages"]), 2);
}


// A style sheet whose class "saut" starts a new page.
class BreakingSheet : public TPdfContext {
 public:
  std::string CssPropertyValue(const std::string& selector, const std::string& property) override {
    return selector == "saut" && property == "page-break-before" ? "always" : std::string();
  }
};

TEST_F(PdfPublication, ClassAskingForABreakStartsANewPageEvenWithBreaksOff) {
  BreakingSheet sheet;
  SetPdfContext(&sheet);
  source_.topics = {{"Projet", 1}, {"Court", 2}};
  const struct {
    const char* markup;
    int pages;
  } cases[] = {
      {"avant\r\n<<FNT(saut.-,-,-,-:apres)>>", 2},
      {"<<PDF(breakoff)>>avant\r\n<<FNT(saut.-,-,-,-:apres)>>", 2},
      // At the top of the first page there is nothing to break.
      {"<<FNT(saut.-,-,-,-:seul)>>", 1},
      {"avant\r\napres", 1},
  };
  for (const auto& c : cases) {
    source_.texts = {{"Court", c.markup}};
    ASSERT_TRUE(PublishPdfRun(param_, source_, nullptr).Ok);
    EXPECT_EQ(std::stoi(PdfInfo(param_.FileName)["Pages"]), c.pages) << c.markup;
  }
}

}  // namespace

namespace {

TEST_F(PdfPublication, TallPicturesAreReducedToTheBodyWithoutAnEmptyFirstPage) {
  // Body 842 - 2 * 56 = 730 high; the picture is four times that. Pictures
  // are drawn 3 points below their line's top, so they are given 727.
  MakePicture(dir_ / "haute.png", 100, 2920, "PNG");
  const std::string picture = "<<BMP(C," + dir_ / "haute.png" + ")>>";
  const struct {
    std::string markup;
    int mode;
    int pages;
    const char* size;  // of the picture as drawn, "" when drawn as it is
  } cases[] = {
      // Reduced: at the top of the topic it stays on the first page.
      {picture, 0, 1, "24 727"},
      // After a line it moves to the next page, which it fills; the next
      // line follows on the page after, with no empty page between.
      {"Avant\r\n" + picture + "\r\nApres", 0, 3, "24 727"},
      // The cropping modes cut only what is too wide: the picture keeps its height.
      {picture, 1, 1, "100 2920"},
  };
  source_.topics = {{"Projet", 1}, {"Haute", 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.markup + " mode " + std::to_string(c.mode));
    source_.texts = {{"Haute", c.markup}};
    param_.ImageFitMode = c.mode;
    ASSERT_TRUE(PublishPdfRun(param_, source_, nullptr).Ok);
    EXPECT_EQ(QpdfCheck(param_.FileName).exitCode, 0);
    EXPECT_EQ(std::stoi(PdfInfo(param_.FileName)["Pages"]), c.pages);
    const auto images = PdfImagesList(param_.FileName);
    ASSERT_EQ(images.size(), 1u);
    std::istringstream line(images[0]);
    std::string page, num, type, w, h;
    line >> page >> num >> type >> w >> h;
    EXPECT_EQ(w + " " + h, c.size);
  }
}

}  // namespace

namespace {

// Where a colour lies on a drawn page: how many pixels, and the rectangle around them.
struct TColourArea {
  int Count = 0;
  QRect Box;
};

TColourArea AreaOf(const QImage& page, QRgb colour, QRect within = QRect()) {
  TColourArea area;
  if (within.isNull()) within = page.rect();
  for (int y = within.top(); y <= within.bottom(); ++y)
    for (int x = within.left(); x <= within.right(); ++x) {
      const QRgb p = page.pixel(x, y);
      if (std::abs(qRed(p) - qRed(colour)) < 40 && std::abs(qGreen(p) - qGreen(colour)) < 40 &&
          std::abs(qBlue(p) - qBlue(colour)) < 40) {
        ++area.Count;
        area.Box |= QRect(x, y, 1, 1);
      }
    }
  return area;
}

// The run's style sheet holds the test's rules, and nothing after it.
class PdfClassBoxes : public PdfPublication {
 protected:
  void SetUp() override {
    PdfPublication::SetUp();
    GlobalStyleSheet().Clear();
    source_.topics = {{"Projet", 1}, {"Boites", 2}};
  }
  void TearDown() override {
    GlobalStyleSheet().Clear();
    PdfPublication::TearDown();
  }
  QImage FirstPage(const std::string& markup) {
    source_.texts = {{"Boites", markup}};
    const TPdfOutcome outcome = PublishPdfRun(param_, source_, nullptr);
    EXPECT_TRUE(outcome.Ok) << outcome.Error;
    EXPECT_EQ(QpdfCheck(param_.FileName).exitCode, 0);
    const std::string png = dir_ / "page.png";
    DeleteFile(png);
    if (!RenderPdfPage(param_.FileName, 1, png)) return {};
    QImage page(QString::fromStdString(png));
    DeleteFile(png);
    return page.convertToFormat(QImage::Format_RGB32);
  }
};

TEST_F(PdfClassBoxes, BackgroundsBordersAndPicturesOfClassesAreDrawnAroundTheirText) {
  if (RunCapture("command -v pdftoppm").exitCode != 0) VARNEL_CHECKER_MISSING() << "pdftoppm absent";
  // A picture whose top-left colour (magenta) lets the box colour show.
  QImage motif(6, 6, QImage::Format_RGB32);
  motif.fill(qRgb(0, 160, 0));
  motif.setPixel(0, 0, qRgb(255, 0, 255));
  ASSERT_TRUE(motif.save(QString::fromStdString(dir_ / "motif.png"), "PNG"));
  GlobalStyleSheet().AddText(
      ".boite {background-color: #FFFF00; border-style: solid; border-top-width: 3px; border-left-width: 3px; "
      "border-bottom-width: 3px; border-right-width: 3px; border-color: #FF0000; padding: 4px}\r\n"
      ".marque {background-color: #00FFFF}\r\n"
      ".nom {background-color: lime}\r\n"
      ".pointille {border-style: dotted; border-bottom-width: 2px; border-bottom-color: #0000FF}\r\n"
      ".motif {background-image: url('" + dir_ / "motif.png" + "'); background-repeat: repeat-x}\r\n");
  const QRgb yellow = qRgb(255, 255, 0), red = qRgb(255, 0, 0), cyan = qRgb(0, 255, 255), lime = qRgb(0, 255, 0),
             blue = qRgb(0, 0, 255), green = qRgb(0, 160, 0), dark = qRgb(0, 0, 0);
  const struct {
    std::string markup;
    QRgb fill;    // the box's inside
    QRgb border;  // around it; the fill again when the class draws no border
  } cases[] = {
      // A font run of a class: background, then a border around it.
      {"Avant\r\n<<FNT(boite.-,-,-,-:Texte dans la boite)>>\r\nApres", yellow, red},
      // A span: each run inside it gets the span's box.
      {"Un mot <<FNT(marque.-,-,-,-:)>>en couleur<<FNT(END)>> puis la suite", cyan, cyan},
      // A colour named the CSS way.
      {"<<FNT(nom.-,-,-,-:Vert nomme)>>", lime, lime},
      // A dotted border of one side only, no background.
      {"<<FNT(pointille.-,-,-,-:Souligne de points)>>", blue, blue},
      // A background picture repeated along the box.
      {"<<FNT(motif.-,-,-,-:Sur un motif)>>", green, green},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.markup);
    const QImage page = FirstPage(c.markup);
    ASSERT_FALSE(page.isNull());
    const TColourArea fill = AreaOf(page, c.fill);
    ASSERT_GT(fill.Count, 0);
    const TColourArea border = AreaOf(page, c.border);
    EXPECT_TRUE(border.Box.contains(fill.Box)) << "fill " << fill.Box.x() << "," << fill.Box.y() << " border "
                                               << border.Box.x() << "," << border.Box.y();
    // The text is drawn over the box, inside the border.
    EXPECT_GT(AreaOf(page, dark, border.Box.adjusted(-2, -2, 2, 2)).Count, 0);
  }
  // The bitmap of the background picture was made in the run's own folder.
  TStringList left;
  ListFilesInFolder(dir_.Path(), "*", &left);
  for (int i = 0; i < left.Count(); ++i) EXPECT_FALSE(ExtractFileName(left[i]).starts_with("pdf-css-")) << left[i];
}

}  // namespace

namespace {

TEST_F(PdfPublication, AGeneratedPageWhoseScriptWritesNothingIsLeftOut) {
  WriteFileAtomic(dir_ / "vide.spr", "begin\r\nend.\r\n");
  WriteFileAtomic(dir_ / "termes.spr", "begin\r\n  Write('Terme : son sens');\r\nend.\r\n");
  source_.topics = {{"Projet", 1}, {"Seul", 2}};
  source_.texts = {{"Seul", "Un texte seul"}};
  const struct {
    const char* glossary;
    const char* index;
    int pages;
    bool glossaryEntry, indexEntry;  // in the outline
  } cases[] = {
      // No term and no popup topic: no blank glossary page, no bookmark to it.
      {"vide.spr:Glossaire", "", 1, false, false},
      {"termes.spr:Glossaire", "", 2, true, false},
      {"", "vide.spr:Index", 1, false, false},
      {"termes.spr:Glossaire", "termes.spr:Index", 3, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.glossary) + " " + c.index);
    param_.GlossaryPage = c.glossary;
    param_.IndexPage = c.index;
    const TPdfOutcome outcome = PublishPdfRun(param_, source_, nullptr);
    ASSERT_TRUE(outcome.Ok) << outcome.Error;
    EXPECT_EQ(QpdfCheck(param_.FileName).exitCode, 0);
    EXPECT_EQ(std::stoi(PdfInfo(param_.FileName)["Pages"]), c.pages);
    const std::string outline = QpdfOutline(param_.FileName);
    EXPECT_EQ(outline.find("Glossaire@") != std::string::npos, c.glossaryEntry) << outline;
    EXPECT_EQ(outline.find("Index@") != std::string::npos, c.indexEntry) << outline;
    EXPECT_NE(outline.find("Seul@"), std::string::npos) << outline;
  }
}

}  // namespace

namespace {

TEST_F(PdfPublication, AFixedClockGivesTheSameBytesRunAfterRun) {
  source_.date = "D:20260314091530";
  ASSERT_TRUE(PublishPdfRun(param_, source_, nullptr).Ok);
  const std::string first = ReadFileBytes(param_.FileName);
  ASSERT_TRUE(PublishPdfRun(param_, source_, nullptr).Ok);
  EXPECT_TRUE(ReadFileBytes(param_.FileName) == first);
  EXPECT_NE(first.find("/CreationDate(D:20260314091530)"), std::string::npos);
  EXPECT_NE(PdfInfo(param_.FileName)["CreationDate"].find("2026"), std::string::npos);
}

}  // namespace

namespace {

TEST_F(PdfClassBoxes, ATopicsOwnSheetAndPageFrameServeThatTopicOnly) {
  if (RunCapture("command -v pdftoppm").exitCode != 0) VARNEL_CHECKER_MISSING() << "pdftoppm absent";
  param_.PlainPages = true;
  source_.projectCss = ".boite {color: #000000}";
  source_.LoadStyleSheets({});
  source_.topics = {{"Projet", 1}, {"Propre", 2}, {"Autre", 2}};
  source_.texts = {{"Propre", "<<FNT(boite.-,-,-,-:Une boite a soi)>>"}, {"Autre", "<<FNT(boite.-,-,-,-:Sans sa boite)>>"}};
  source_.topicCss = {{"Propre", ".boite {background-color: #FFFF00}"}};
  // The topic's frame script draws even on plain pages.
  WriteFileAtomic(dir_ / "cadre.spr", "begin\r\n  PdfFillRect(0, 0, 40, 40, '#0000FF', '#0000FF');\r\nend.\r\n");
  source_.properties = {{"Propre/_PDF_BACKGROUND_", "cadre.spr"}};
  const TPdfOutcome outcome = PublishPdfRun(param_, source_, nullptr);
  ASSERT_TRUE(outcome.Ok) << outcome.Error;
  ASSERT_EQ(std::stoi(PdfInfo(param_.FileName)["Pages"]), 2);
  const struct {
    int page;
    bool yellow, blue;
  } cases[] = {{1, true, true}, {2, false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.page);
    const std::string png = dir_ / "page.png";
    ASSERT_TRUE(RenderPdfPage(param_.FileName, c.page, png));
    const QImage page = QImage(QString::fromStdString(png)).convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(AreaOf(page, qRgb(255, 255, 0)).Count > 0, c.yellow);
    EXPECT_EQ(AreaOf(page, qRgb(0, 0, 255)).Count > 0, c.blue);
  }
  // After the run the style sheet is the project's again.
  EXPECT_EQ(Trim(GlobalStyleSheet().GetPropertyValue("boite", "background-color")), "");
}

}  // namespace

namespace {

TEST_F(PdfClassBoxes, TheTopicsWindowColoursItsBodyAndItsNonScrollingZone) {
  if (RunCapture("command -v pdftoppm").exitCode != 0) VARNEL_CHECKER_MISSING() << "pdftoppm absent";
  // Colours that no grey of the text's edges comes near.
  const QRgb amber = qRgb(255, 200, 0), blue = qRgb(0, 120, 255);
  const struct {
    std::string markup;
    TColor body, fixed;
    bool plain;
    bool bodyShown, zoneShown;
  } cases[] = {
      {"Un texte", RGB(255, 200, 0), clWhite, false, true, false},
      {"<<DEBUT ZONE FIXE>>Titre fixe\r\n<<FIN ZONE FIXE>>Le corps", clWhite, RGB(0, 120, 255), false, false, true},
      {"<<DEBUT ZONE FIXE>>Titre fixe\r\n<<FIN ZONE FIXE>>Le corps", RGB(255, 200, 0), RGB(0, 120, 255), false,
       true, true},
      // Plain pages carry no colour.
      {"Un texte", RGB(255, 200, 0), RGB(0, 120, 255), true, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.markup);
    source_.bodyColour = c.body;
    source_.fixedColour = c.fixed;
    param_.PlainPages = c.plain;
    const QImage page = FirstPage(c.markup);
    ASSERT_FALSE(page.isNull());
    const TColourArea body = AreaOf(page, amber), fixed = AreaOf(page, blue);
    EXPECT_EQ(body.Count > 0, c.bodyShown);
    EXPECT_EQ(fixed.Count > 0, c.zoneShown);
    // The zone lies above the body.
    if (c.bodyShown && c.zoneShown) { EXPECT_LE(fixed.Box.bottom(), body.Box.top() + 1); }
  }
}

}  // namespace

namespace {

TEST_F(PdfClassBoxes, ACellsClassBoxIsTheCellsPlaceInTheTable) {
  if (RunCapture("command -v pdftoppm").exitCode != 0) VARNEL_CHECKER_MISSING() << "pdftoppm absent";
  // A picture whose top-left colour (magenta) lets the cell's colour show.
  QImage motif(6, 6, QImage::Format_RGB32);
  motif.fill(qRgb(0, 160, 0));
  motif.setPixel(0, 0, qRgb(255, 0, 255));
  ASSERT_TRUE(motif.save(QString::fromStdString(dir_ / "motif.png"), "PNG"));
  GlobalStyleSheet().AddText(
      ".jaune {background-color: #FFFF00; border-style: solid; border-bottom-width: 4px; "
      "border-bottom-color: #0000FF}\r\n"
      ".grille {background-color: #00FFFF; background-image: url('" + dir_ / "motif.png" + "'); "
      "background-repeat: no-repeat}\r\n"
      ".trait {background-color: #00FFFF; border-style: dashed; border-top-width: 3px; "
      "border-top-color: #0000FF}\r\n");
  const QRgb yellow = qRgb(255, 255, 0), cyan = qRgb(0, 255, 255), blue = qRgb(0, 0, 255), green = qRgb(0, 160, 0);
  const std::string row = "<<TR>><<TD>>un mot<</TD>><<TD>>deux mots<</TD>><</TR>>";
  const struct {
    std::string markup;
    QRgb fill;
    int cells;          // cells of the fill's class side by side: the fill is that many columns wide
    QRgb line;          // the class's one border, or its picture; 0 none
    bool lineAtBottom;  // the border lies along the cells' bottom (else their top); a picture sits at the top left
  } cases[] = {
      // A cell's own class: its bottom border runs along the cell's foot, from edge to edge.
      {"<<TABLE:150,300>><<TR>><<TD>>a<</TD>><<TD.jaune:>>b<</TD>><</TR>>" + row + "<</TABLE>>Apres", yellow, 1,
       blue, true},
      // The table's class serves every cell: its picture at each cell's top left.
      {"<<TABLE.grille:150,300>>" + row + row + "<</TABLE>>Apres", cyan, 2, green, false},
      // A dashed top border along the top of the cells.
      {"<<TABLE:150,300>><<TR>><<TD.trait:>>a<</TD>><<TD.trait:>>b<</TD>><</TR>><</TABLE>>", cyan, 2, blue,
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.markup);
    const QImage page = FirstPage("Avant\r\n" + c.markup);
    ASSERT_FALSE(page.isNull());
    const TColourArea fill = AreaOf(page, c.fill);
    ASSERT_GT(fill.Count, 0);
    EXPECT_NEAR(fill.Box.width(), 150 * c.cells, 3);
    const TColourArea line = AreaOf(page, c.line);
    ASSERT_GT(line.Count, 0);
    EXPECT_NEAR(line.Box.left(), fill.Box.left(), 2);
    if (c.line == green) {
      // One picture in each cell, at its top left.
      EXPECT_NEAR(line.Box.top(), fill.Box.top(), 2);
      EXPECT_NEAR(line.Box.right(), fill.Box.left() + 150 + 5, 2);
      EXPECT_GT(AreaOf(page, green, QRect(fill.Box.left() + 150, 0, 10, page.height())).Count, 0);
      continue;
    }
    // A dashed line may end one dash and gap (6 points) short of the edge.
    EXPECT_NEAR(line.Box.right(), fill.Box.right(), 6);
    const int edge = c.lineAtBottom ? fill.Box.bottom() : fill.Box.top();
    EXPECT_NEAR((line.Box.top() + line.Box.bottom()) / 2, edge, 2)
        << "line " << line.Box.top() << "-" << line.Box.bottom() << " fill " << fill.Box.top() << "-"
        << fill.Box.bottom();
  }
}

}  // namespace

namespace {

TEST_F(PdfClassBoxes, TheTopicsScreenBackgroundCoversEachOfItsPages) {
  if (RunCapture("command -v pdftoppm").exitCode != 0) VARNEL_CHECKER_MISSING() << "pdftoppm absent";
  // Background 1: a magenta tile four times across the top of the page.
  QImage tile(40, 30, QImage::Format_RGB32);
  tile.fill(qRgb(255, 0, 255));
  ASSERT_TRUE(tile.save(QString::fromStdString(dir_ / "tuile.png"), "PNG"));
  StoreLists().PictureList.Clear();
  StoreLists().PictureList.Add(dir_ / "tuile.png");
  TStringList& definitions = StoreLists().Backgrounds;
  definitions.Clear();
  definitions.Add("Fond");
  definitions.Add("0");
  definitions.Add(dir_ / "tuile.png" + ";4;1");
  for (int i = 3; i < 17; ++i) definitions.Add("");
  struct Restore {
    ~Restore() {
      StoreLists().Backgrounds.Clear();
      StoreLists().PictureList.Clear();
    }
  } restore;
  std::string longText;
  for (int i = 0; i < 90; ++i) longText += "Ligne " + std::to_string(i) + "\r\n";
  source_.texts = {{"Boites", longText}};
  source_.screens = {{"Boites", 1}};
  WriteFileAtomic(dir_ / "cadre.spr", "begin\r\nend.\r\n");
  const QRgb magenta = qRgb(255, 0, 255), amber = qRgb(255, 200, 0);
  const struct {
    bool plain;
    std::string frame;
    TColor body;
    bool shown;
  } cases[] = {
      {false, "", clNone, true},
      // Painted on a white page over the whole page, it hides the window's colour.
      {false, "", RGB(255, 200, 0), true},
      // Plain pages and pages a frame script draws carry none.
      {true, "", clNone, false},
      {false, "cadre.spr", clNone, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.plain) + c.frame + std::to_string(c.body));
    param_.PlainPages = c.plain;
    param_.PageFrame = c.frame;
    source_.bodyColour = c.body;
    const TPdfOutcome outcome = PublishPdfRun(param_, source_, nullptr);
    ASSERT_TRUE(outcome.Ok) << outcome.Error;
    EXPECT_EQ(QpdfCheck(param_.FileName).exitCode, 0);
    const int pages = std::stoi(PdfInfo(param_.FileName)["Pages"]);
    ASSERT_GE(pages, 2);
    for (int p = 1; p <= 2; ++p) {
      SCOPED_TRACE(p);
      const std::string png = dir_ / "page.png";
      ASSERT_TRUE(RenderPdfPage(param_.FileName, p, png));
      const QImage page = QImage(QString::fromStdString(png)).convertToFormat(QImage::Format_RGB32);
      DeleteFile(png);
      const TColourArea tiles = AreaOf(page, magenta);
      EXPECT_EQ(tiles.Count > 0, c.shown);
      if (c.shown) {
        // The tiles from the page's top-left corner, 160 by 30 points.
        EXPECT_NEAR(tiles.Box.left(), 0, 2);
        EXPECT_NEAR(tiles.Box.top(), 0, 2);
        EXPECT_NEAR(tiles.Box.width(), 160, 3);
        EXPECT_NEAR(tiles.Box.height(), 30, 3);
        // The text is drawn over the background.
        EXPECT_GT(AreaOf(page, qRgb(0, 0, 0)).Count, 0);
      }
      if (c.body != clNone && !c.plain) { EXPECT_EQ(AreaOf(page, amber).Count > 0, !c.shown); }
    }
  }
  // The page's picture was made in the run's own folder: the author's "fond1.jpg" is untouched.
  EXPECT_EQ(ReadFileBytes(dir_ / "fond1.jpg"), "a l'auteur aussi");
}

}  // namespace

namespace {

// The top of a word on a page as "pdftotext -bbox" reads it (points from the
// page's top); -1 when the word is not on that page.
double WordTop(const std::string& pdf, int page, const std::string& word) {
  const TCommandResult r = RunCapture("pdftotext -bbox -f " + std::to_string(page) + " -l " + std::to_string(page) +
                                      " " + ShellQuote(pdf) + " -");
  std::istringstream lines(r.output);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.find(">" + word + "</word>") == std::string::npos) continue;
    const std::size_t at = line.find("yMin=\"");
    if (at != std::string::npos) return std::atof(line.c_str() + at + 6);
  }
  return -1;
}

TEST_F(PdfPublication, TheGlobalFooterStandsAtTheFootOfTheTopicsLastPage) {
  if (RunCapture("command -v pdftotext").exitCode != 0) VARNEL_CHECKER_MISSING() << "pdftotext absent";
  source_.topics = {{"Projet", 1}, {"Sujet", 2}};
  auto lines = [](int count, const char* word) {
    std::string text;
    for (int i = 0; i < count; ++i) text += word + std::to_string(i) + "\r\n";
    return text;
  };
  // The footer ends the bottom margin above the body's foot: 56 + (842 - 56 - 56) - 56 points from the top.
  const double foot = 730;
  const struct {
    std::string markup, footer;
    int page;     // the footer's page
    bool atFoot;  // its first line in the last line's place above that foot; else right after the text
  } cases[] = {
      {"Un texte court", "Piedglobal du projet", 1, true},
      {"<<DEBUT ZONE FIXE>>Titre\r\n<<FIN ZONE FIXE>>Le corps", "Piedglobal du projet", 1, true},
      // On the last page of a long topic.
      {lines(70, "Ligne ") + "Fin", "Piedglobal du projet", 2, true},
      // A footer taller than the room left below the text follows the text.
      {lines(45, "Ligne "), "Piedglobal\r\n" + lines(11, "Pied "), 1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.markup.substr(0, 40));
    source_.globals = {{"GLOBALBASDEPAGE", c.footer}};
    source_.texts = {{"Sujet", c.markup}};
    const TPdfOutcome outcome = PublishPdfRun(param_, source_, nullptr);
    ASSERT_TRUE(outcome.Ok) << outcome.Error;
    EXPECT_EQ(QpdfCheck(param_.FileName).exitCode, 0);
    const double top = WordTop(param_.FileName, c.page, "Piedglobal");
    ASSERT_GE(top, 0);
    if (c.atFoot) {
      EXPECT_GT(top, foot - 30);
      EXPECT_LT(top, foot);
    } else {
      EXPECT_LT(top, foot - 100);
    }
  }
}

}  // namespace
