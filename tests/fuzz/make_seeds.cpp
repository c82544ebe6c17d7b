// Writes the seed corpora of the fuzz targets with the system's own writers,
// so that each fuzzer starts from files as the program makes them:
//   fuzz_make_seeds <corpus root>
// Each target's folder gets a few small files, named for what they hold;
// scripts/fuzz-corpus.sh runs it. Inputs kept by hand (crash fixtures) are
// other files of the same folders and are left alone.
#include <unistd.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstdio>
#include <filesystem>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "app/composition_root.h"
#include "platform/vcl/classes.h"
#include "project/containers/file_project.h"
#include "project/containers/kask_storage.h"
#include "project/containers/keyword_store.h"
#include "project/containers/xml_data.h"
#include "project/object/vr_project.h"
#include "project/store/topic_creation.h"
#include "project/store/topic_store.h"
#include "samples/sample_project.h"
#include "script/data/mlb2.h"
#include "script/engine/param_header.h"
#include "script/engine/script_facade.h"
#include "services/files/file_routines.h"
#include "services/files/paths.h"
#include "services/files/system_routines.h"
#include "services/ini/ini_file.h"
#include "services/text/param_codec.h"
#include "services/text/text_conversions.h"
#include "services/toolbox/dates.h"
#include "services/toolbox/form_resources.h"
#include "services/toolbox/image_routines.h"
#include "services/toolbox/object_properties.h"
#include "services/toolbox/program_version.h"
#include "topic/pictures/metafile_fixtures.h"

namespace {
std::string root;
std::string scratch;

void Seed(const std::string& target, const std::string& name, std::string_view bytes) {
  ForceFolder(root + target + "/");
  WriteFileAtomic(root + target + "/" + name, bytes);
  std::printf("%s/%s (%zu)\n", target.c_str(), name.c_str(), bytes.size());
}

// A seed whose first byte chooses what the target does with the rest.
void SeedWithSelector(const std::string& target, const std::string& name, char selector, std::string_view bytes) {
  Seed(target, name, std::string(1, selector) + std::string(bytes));
}

std::string Crlf(std::initializer_list<const char*> lines) {
  std::string text;
  for (const char* line : lines) text.append(line).append("\r\n");
  return text;
}

// ---------------------------------------------------------------- containers
void CompoundFiles() {
  // A settings store as a project keeps it: its INI text, and items in a
  // sub-storage.
  const std::string settings = scratch + "Projet.rvr";
  {
    TkaskStorage store(settings);
    store.WriteText("ini", Crlf({"[Options]", "Langue=fr", "Theme=bleu", "[Fenetres]", "Main=0,0,800,600"}));
    store.WriteText("liens\\accueil", Crlf({"Suite", "Annexe"}));
    store.Commit();
  }
  Seed("fuzz_compound_file", "settings.rvr", ReadFileBytes(settings));
  {
    // Its "ini" stream as the project reads it, for the settings target.
    TFileProject project(settings);
    Seed("fuzz_settings_ini", "settings.ini", project.Ini().Lines.Text());
  }
  // A restore point: its comment and a file of the project.
  const std::string point = scratch + "point.rst";
  const std::string file = scratch + "Projet.INI";
  WriteFileAtomic(file, Crlf({"[Projet]", "Titre=Essai"}));
  {
    TkaskStorage store(point);
    store.WriteText("commentaires", "Avant la relecture\r\n");
    store.WriteFromFile("Projet.INI", file);
    store.Commit();
  }
  Seed("fuzz_compound_file", "restore_point.rst", ReadFileBytes(point));
}

// ---------------------------------------------------------------- pictures
// A picture input's first byte chooses the name it is read under (0 ".png",
// 1 ".bmp", 2 ".jpg", 3 ".gif", 4 ".wmf", 5 ".emf"): one small picture per
// format, by the writers the system saves pictures with; the metafiles, which
// it never writes, record by record as the tests make them.
void Pictures() {
  QImage image(24, 16, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter(&image).fillRect(0, 0, 12, 8, Qt::red);
  const struct {
    const char* name;
    char selector;
    std::function<bool(const std::string&)> write;
  } written[] = {
      {"png_written.bin", 0, [&](const std::string& f) { return SaveBitmapAsPng(f, image, clNone); }},
      {"bmp_written.bin", 1, [&](const std::string& f) { return SaveImageFile(f, image, "BMP"); }},
      {"jpeg.bin", 2, [&](const std::string& f) { return SaveImageFile(f, image, "JPEG", 75); }},
      {"gif.bin", 3, [&](const std::string& f) { return SaveBitmapAsGif(f, image, false); }},
  };
  for (const auto& w : written) {
    const std::string file = scratch + "image";
    if (!w.write(file)) {
      std::fprintf(stderr, "the picture %s could not be written\n", w.name);
      std::exit(1);
    }
    SeedWithSelector("fuzz_pictures", w.name, w.selector, ReadFileBytes(file));
  }
  SeedWithSelector("fuzz_pictures", "wmf.bin", 4, MakeWmf(24, 16));
  SeedWithSelector("fuzz_pictures", "emf.bin", 5, MakeEmf(24, 16));
}

void Keywords() {
  const std::string file = scratch + "Projet.KEY";
  TkaskVrKeyWord store;
  store.AddKeyWord("Accueil", "installation", "", "");
  store.AddKeyWord("Accueil", "menu", "fichier", "interface");
  store.AddKeyWordList("Suite", "impression,export", "", "");
  store.SaveToFile(file);
  store.Clear();
  store.Language = "en";
  store.AddKeyWord("Accueil", "setup", "", "");
  store.SaveToFile(file);
  Seed("fuzz_keywords", "two_languages.KEY", ReadFileBytes(file));
}

// Topics t0 to t9 at records 0 to 9, the properties file as a project holds it.
class TSeedPropertyLinks : public TObjectPropertyLinks {
 public:
  std::unique_ptr<TIniFile32> file;
  TIniFile32* PropertiesFile() override { return file.get(); }
  int TopicRecord(const std::string& title) override {
    return title.size() == 2 && title[0] == 't' ? title[1] - '0' : -1;
  }
};

void Properties() {
  const std::string path = scratch + "Projet.BRO";
  TSeedPropertyLinks links;
  links.file = std::make_unique<TIniFile32>(path);
  SetObjectPropertyLinks(&links);
  WriteObjectProperty("", "#mainbody-background-color", "#FFFFFF");
  WriteObjectProperty("t1", "_TITLE_", "Titre de remplacement");
  WriteObjectProperty("t1", "_NOCOMP_", "1");
  WriteObjectProperty("t2", "note", "ligne 1\r\nligne 2 a=b");
  SetObjectPropertyLinks(nullptr);
  Seed("fuzz_properties", "three_sections.BRO", ReadFileBytes(path));
}

void ParamHeaders() {
  const std::string path = scratch + "composant.spr";
  TParamParsor header;
  header.ParseText(ReadFileBytes(DefaultProgramDataFolder() + "SYSTEM.VRN/SCRIPT/autotitre.spr"));
  header.SaveToFile(path);
  Seed("fuzz_param_header", "autotitre.spr", ReadFileBytes(path));
  TParamParsor made;
  made.HintText = "Un composant d'essai";
  made.AddParam("couleur", EncodeParamValue("rouge"), ParamTypeCode("list"), EncodeParamValue("rouge|vert|bleu"));
  made.AddParam("largeur", EncodeParamValue("100"), ParamTypeCode("string"), "");
  made.AddParam("texte", EncodeParamValue("a=b, c"), ParamTypeCode("string"), "");
  made.Body = "begin\r\n  Write('x');\r\nend.";
  made.SaveToFile(path);
  Seed("fuzz_param_header", "three_params.spr", ReadFileBytes(path));
}

void Dates() {
  const TDateTime when = EncodeDate(2024, 2, 29) + EncodeTime(13, 5, 9, 0);
  Seed("fuzz_dates", "date_time.txt", DateTimeToStr(when));
  Seed("fuzz_dates", "date.txt", DateToStr(when));
  const std::string stamp = FormatDateTime("yyyy-mm-dd hh-nn-ss", when);
  Seed("fuzz_dates", "stamp.txt", stamp);
  Seed("fuzz_dates", "display.txt", StampToDisplayDate(stamp));
}

// ---------------------------------------------------------------- scripts and data
void Scripts() {
  InitScriptEngine();
  // The compiled-cache file of a source, as the runner writes it; the cache
  // target checks its inputs against this very source.
  const std::string source = "program P; begin end.";
  TRScript script;
  script.SetSourceText(source);
  script.CompileAndRun();
  Seed("fuzz_script_cache", "empty_program.bin", BuildScriptCache(source, script.Runner()->CodeBytes()));

  const std::string sources[] = {
      ReadFileBytes(DefaultProgramDataFolder() + "SYSTEM.VRN/SCRIPT/autotitre.spr"),
      Crlf({"var i, s: integer;", "  t: string;", "begin", "  s := 0;", "  t := '';", "  for i := 1 to 10 do", "    if i mod 2 = 0 then",
            "      s := s + i", "    else", "      t := t + 'ab';", "  while s > 0 do s := s - 7;",
            "  Write(t + ' fin');", "end."}),
  };
  int n = 0;
  for (const std::string& text : sources) {
    ++n;
    Seed("fuzz_script", "source" + std::to_string(n) + ".spr", text);
    TRScript compiled;
    compiled.SetSourceText(text);
    try {
      compiled.CompileAndRun();
    } catch (const std::exception& e) {
      std::fprintf(stderr, "source%d: %s\n", n, e.what());
    }
    if (compiled.Runner() != nullptr && !compiled.Runner()->CodeBytes().empty())
      Seed("fuzz_script", "compiled" + std::to_string(n) + ".bin", compiled.Runner()->CodeBytes());
  }
}

void Tables() {
  TMlb2 table;
  table.ReadCsvBytes(Crlf({"nom;age;ville"}));
  table.AppendValues({"Durand", "42", "Lyon"});
  table.AppendValues({"Martin", "7,5", "Saint-Étienne"});
  table.AppendValues({"\"cité\"", "", "a;b"});
  const std::string csv = table.CsvText();
  // The first byte chooses the reader: 0 CSV, 1 TXT, 2 MLB, 3 a query, 4 a wildcard pattern.
  SeedWithSelector("fuzz_tables", "table.csv", 0, csv);
  SeedWithSelector("fuzz_tables", "table_as_txt.csv", 1, csv);
  SeedWithSelector("fuzz_tables", "query.csv", 3, csv + "%%SELECT nom, ville WHERE age > 5");
  SeedWithSelector("fuzz_tables", "wildcard.txt", 4, std::string("*ti?n*") + '\0' + "Saint-Étienne");
}

void XmlData() {
  TxdataDocument menu;
  menu.SetName("menu");
  menu.SetAttribute("version", "2");
  for (const char* caption : {"Ouvrir", "Enregistrer \"sous\"", "Quitter & fermer"}) {
    auto item = std::make_unique<TxdataNode>();
    item->SetName("item");
    item->SetAttribute("id", caption);
    item->SetAttribute("raccourci", "Ctrl+<O>");
    menu.AddChild(std::move(item));
  }
  menu.AddChildAt("item:2", std::make_unique<TxdataNode>())->SetName("sous-menu");
  const std::string path = scratch + "menu.mnu";
  menu.SaveToFile(path);
  Seed("fuzz_xml_data", "menu.mnu", ReadFileBytes(path));
  // A list read back from that file and written again.
  TxdataDocument list;
  list.LoadFromFile(path);
  Seed("fuzz_xml_data", "menu_again.xml", list.GetXml());
}

void FormResources() {
  const std::string text = Crlf({"object Form1: TForm1", "  Left = 300", "  Caption = 'Propri\xe9t\xe9s'",
                                 "  Font.Style = [fsBold]", "  Ratio = 1.5", "  Items.Strings = (", "    'un'",
                                 "    'deux')", "  Data = {", "    0001FEFF}", "  Columns = <", "    item",
                                 "      Width = 10", "    end>", "  object Panel1: TPanel", "    Align = alTop",
                                 "  end", "end"});
  Seed("fuzz_form_resources", "form.dfm", FormTextToBinary(text, "form.txt"));
}

void TextConversions() {
  const std::string markup = "Voir <<JMP(Suite,Suite de l'\xe9tude)>> &eacute; <<FNT(-,12,-,G:gras)>> 5 < 6 & \"x\"";
  // The first byte sets the output and the flags the conversions read.
  SeedWithSelector("fuzz_text_conversions", "markup.txt", 0, markup);
  SeedWithSelector("fuzz_text_conversions", "editor_html.txt", 1, EntityMarkupToEditorHtml(markup));
  SeedWithSelector("fuzz_text_conversions", "encoded_argument.txt", 4, EncodeMarkupArgument("a=b, c class=\"x\" %"));
  SeedWithSelector("fuzz_text_conversions", "entities.txt", 16, TextToHtmlEntities("\xe9t\xe9 <\x80>"));
}

// ---------------------------------------------------------------- projects
struct TSeedProject {
  std::string file;
  std::string data;
};

// Topic texts as an author writes them: bookmarks, conditions, an include,
// fonts and links.
const char* const kTopicTexts[] = {
    "<<ICB(debut)>>Installation<<\xb6>>Lancez le programme. <<IF(HTML)>><<ICB(web)>>Voir le site<<ELSE>>"
    "<<ICB(papier)>>Voir le guide imprim\xe9<<ENDIF>> puis <<JMP(Suite,la suite)>>.",
    "<<FNT(Arial,12,$FF0000,G)>>Important<<FNT(-,-,-,-)>> <<ROJ(:Accueil)>> <<ICB(fin)>>"
    "<<URL(http://exemple.fr,le site)>>",
    "",
};

TSeedProject MakeProject() {
  const std::string base = scratch + "Projet/Projet";
  ForceFolder(scratch + "Projet/");
  OpenTopicStore(base);
  const char* const titles[] = {"Accueil", "Suite", "Annexe"};
  for (int i = 0; i < 3; ++i) {
    TStringList lines;
    lines.SetText(kTopicTexts[i]);
    TNewTopic topic;
    topic.Lines = lines.Count() > 0 ? &lines : nullptr;
    AddTopic(titles[i], 1, titles[i], topic);
  }
  CloseProjectStore();
  TSeedProject p;
  p.file = AnsiPath(FsPath(base + ".tbx"));
  p.data = ChangeFileExt(p.file, ".dat");
  return p;
}

void Projects() {
  const TSeedProject made = MakeProject();
  Seed("fuzz_project_file", "three_topics.TBX", ReadFileBytes(made.file));
  // Topic sources as the store gives them back: the project's, and two of
  // the sample project's.
  const std::string store = ChangeFileExt(made.file, ".HDT");
  for (int n = 0; n < 2; ++n) Seed("fuzz_topic_source", "topic" + std::to_string(n) + ".txt", ReadOtherStoreTopic(store, n));
  const std::string sample = MakeSampleProject(scratch + "Exemple/");
  for (int n = 0; n < 2; ++n)
    Seed("fuzz_topic_source", "sample" + std::to_string(n) + ".txt",
         ReadOtherStoreTopic(AnsiPath(FsPath(ChangeFileExt(sample, ".HDT"))), n));

  const std::string work = scratch + "work/";
  ForceFolder(work);
  WriteFileAtomic(work + "version.txt", ProgramFileVersion() + "\r\n");
  CopyFolderTree(DefaultProgramDataFolder() + "SYSTEM.VRN/", work + "SYSTEM.VRN/");
  TProjectStartup startup;
  startup.WorkFolder = work;
  startup.ProgramFolder = DefaultProgramDataFolder();
  startup.ProgramName = "varnel";
  TkaskVrProject project(startup);
  if (!project.OpenProject(made.file)) {
    std::fprintf(stderr, "the seed project does not open\n");
    std::exit(1);
  }
  const std::string english = "EN \"English\"";
  project.SetProjectVariable("AUTEUR", "Service documentation");
  project.SetImageAlt("logo.png", "Le logo");
  project.SetProjectLanguages(english);
  project.SetTopicStatus("Accueil", "2");
  project.SetTopicStatus("Suite", "4");
  project.SetCompileFilter("web", "HTML and not PDF");
  project.SaveProfile("impression", Crlf({"[Profil]", "Sortie=PDF"}));
  project.SaveTopicTranslation("Accueil", english, "ABC", "Welcome");
  project.SaveTocTable(english, Crlf({"Accueil=Home", "Suite=Next"}));
  project.SaveTextTable(english, Crlf({"Rubrique=Topic"}));
  project.CloseProject();
  Seed("fuzz_data_archive", "project.dat", ReadFileBytes(made.data));
  // The project file as the project object writes it back.
  Seed("fuzz_project_file", "after_closing.TBX", ReadFileBytes(made.file));
}
}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: fuzz_make_seeds <corpus root>\n");
    return 2;
  }
  root = IncludeTrailingPathDelimiter(argv[1]);
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QGuiApplication app(argc, argv);
  scratch = "/tmp/varnel-seeds-" + std::to_string(::getpid()) + "/";
  ForceFolder(scratch);
  InitTopicStore();
  WireEngine();

  CompoundFiles();
  Pictures();
  Keywords();
  Properties();
  ParamHeaders();
  Dates();
  Scripts();
  Tables();
  XmlData();
  FormResources();
  TextConversions();
  Projects();

  UnwireEngine();
  std::error_code error;
  std::filesystem::remove_all(FsPath(scratch), error);
  return 0;
}
