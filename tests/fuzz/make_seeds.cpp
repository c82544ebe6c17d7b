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
#include <regex>
#include <string>
#include <string_view>

#include "app/composition_root.h"
#include "platform/vcl/classes.h"
#include "platform/zip/zip_archive.h"
#include "project/containers/file_project.h"
#include "project/containers/kask_storage.h"
#include "project/containers/keyword_store.h"
#include "project/containers/project_archive.h"
#include "project/containers/restore_points.h"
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
#include "services/toolbox/topic_data.h"
#include "objects/lists/list_file.h"
#include "objects/lists/menu_file.h"
#include "objects/lists/object_files.h"
#include "styles/model/html_css.h"
#include "styles/templates/engine/topic_templates.h"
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

  // The other picture paths: the first byte's two low bits choose the path
  // (0 thumbnail, 1 PDF JPEG, 2 frames, 3 the budget's decoder), the next two
  // the name (0 ".png", 1 ".jpg", 2 ".gif", 3 ".bmp"), the rest the
  // thumbnail's percentage and colour reduction.
  const auto selector = [](int path, int name, int rest) { return static_cast<char>(path | (name << 2) | (rest << 4)); };
  const std::string file = scratch + "image";
  SaveImageFile(file, image, "JPEG", 75);
  const std::string jpeg = ReadFileBytes(file);
  SaveBitmapAsPng(file, image, clNone);
  const std::string png = ReadFileBytes(file);
  SaveBitmapAsGif(file, image, false);
  const std::string gif = ReadFileBytes(file);
  SaveImageFile(file, image, "BMP");
  const std::string bmp = ReadFileBytes(file);
  SeedWithSelector("fuzz_picture_paths", "thumbnail_jpeg.bin", selector(0, 1, 3), jpeg);
  SeedWithSelector("fuzz_picture_paths", "thumbnail_png_reduced.bin", selector(0, 0, 7), png);
  SeedWithSelector("fuzz_picture_paths", "thumbnail_bmp.bin", selector(0, 3, 1), bmp);
  SeedWithSelector("fuzz_picture_paths", "pdf_jpeg.bin", selector(1, 1, 0), jpeg);
  SeedWithSelector("fuzz_picture_paths", "frames_gif.bin", selector(2, 2, 0), gif);
  SeedWithSelector("fuzz_picture_paths", "decoded_png.bin", selector(3, 0, 0), png);
  // A JPEG of 31 bytes whose frame claims 60000 x 60000 pixels, on every path.
  const unsigned char claim[] = {0xFF, 0xD8, 0xFF, 0xC0, 0x00, 0x11, 0x08, 0xEA, 0x60, 0xEA, 0x60,
                                 0x03, 0x01, 0x22, 0x00, 0x02, 0x11, 0x01, 0x03, 0x11, 0x01,
                                 0xFF, 0xDA, 0x00, 0x08, 0x01, 0x01, 0x00, 0x00, 0x3F, 0x00};
  const std::string claiming(reinterpret_cast<const char*>(claim), sizeof claim);
  for (int path = 0; path < 4; ++path)
    SeedWithSelector("fuzz_picture_paths", "claiming_jpeg" + std::to_string(path) + ".bin", selector(path, 1, 1), claiming);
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

  // The topic import and the table file entry points: the first byte's two
  // low bits choose the file name (0 ".csv", 1 ".txt", 2 ".mlb", 3 another),
  // the next two the import's delimiter (0 ";", 1 ",", 2 tab, 3 none).
  SeedWithSelector("fuzz_csv_import", "table.csv", 0, csv);
  const std::string path = scratch + "table.csv";
  table.SaveToCsv(path);
  SeedWithSelector("fuzz_csv_import", "saved_as_txt.bin", 1 | (2 << 2), ReadFileBytes(path));
  SeedWithSelector("fuzz_csv_import", "topics.csv", 1 << 2,
                   Crlf({"Accueil,\"Bienvenue@13@10dans l'aide\"", "\"Suite, et fin\",\"Texte sur", "deux lignes\"",
                         "Annexe,"}));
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

void ObjectFiles() {
  const std::vector<TObjectEntry> entries = {
      {"Accueil & suite", "Accueil", "puce.png", {{"Sous-entr\xe9" "e \"un\"", "Suite", "", {}}}},
      {"<Annexe>", "http://exemple.fr/?a=1&b=2", "", {}},
  };
  {
    TxdataDocument list;
    list.SetName(kListRoot);
    TListSettings settings;
    settings.Ordered = true;
    settings.CssList = "liste";
    WriteListSettings(list, settings);
    WriteObjectEntries(list, entries);
    const std::string path = scratch + "liste.lst";
    SaveObjectFile(list, path);
    SeedWithSelector("fuzz_object_files", "list.lst", 0, ReadFileBytes(path));
  }
  {
    TxdataDocument menu;
    menu.SetName(kMenuRoot);
    TMenuSettings settings;
    settings.Vertical = true;
    WriteMenuSettings(menu, settings);
    WriteObjectEntries(menu, entries);
    const std::string path = scratch + "menu.mnu";
    SaveObjectFile(menu, path);
    SeedWithSelector("fuzz_object_files", "menu.mnu", 1, ReadFileBytes(path));
  }
}

void Templates() {
  TTopicBlockSource source;
  source.objects = {{"titre", EncodeTemplateValue("Un titre\r\nsur deux lignes")}, {"note", "a=b"}};
  source.screen = "fond-bleu";
  source.style = 2;
  source.window = "principale";
  source.macro = "JumpId(`Accueil')";
  std::string text;
  for (const std::string& line : BuildTopicBlock(source)) text += line + "\r\n";
  text += "<<FNT(Arial,12,-,G)>>Corps du mod\xe8le<<\xb6>>";
  SeedWithSelector("fuzz_templates", "template.mrs", 0, text);
  const std::string work = scratch + "modeles/";
  ForceFolder(work + "MODELES.VRN/");
  {
    TIniFile32 registry(TemplateRegistryPath(work));
    registry.WriteString("Standard", "rubrique", "Rubrique standard");
    registry.WriteString("Popup", "bulle", "Bulle d'aide");
    registry.WriteString("Objet", "!tableau", "Tableau pour tous les projets");
    registry.WriteString("Objet", "Projet@encadre", "Encadr\xe9 du projet");
    registry.UpdateFile();
  }
  SeedWithSelector("fuzz_templates", "modeles.ini", 1, ReadFileBytes(TemplateRegistryPath(work)));
}

void Footnotes() {
  const std::string path = scratch + "Notes.BRO";
  {
    TIniFile32 file(path);
    file.WriteString("notesbas.0", "n1", "Premi\xe8re note");
    file.WriteString("notesbas.0", "n2", "Seconde note avec <b>balise</b> et {accolade}");
    file.WriteString("notesbas.1", "n1", ":0@n2");
    file.WriteString("notesbas-EN.0", "n1", "First note");
    file.UpdateFile();
  }
  SeedWithSelector("fuzz_footnotes", "notes.BRO", 0, ReadFileBytes(path));
  SeedWithSelector("fuzz_footnotes", "notes_english.BRO", 1, ReadFileBytes(path));
}

void StyleSheetFiles() {
  THtmlCss css;
  css.LoadFromFile(DefaultProgramDataFolder() + "SYSTEM.VRN/CSS/defaut.css");
  css.MergeText("h1 { color: #336699; margin: 0 0 4px 0 }\r\n.note { border: 1px solid red }");
  const std::string path = scratch + "feuille.css";
  css.SaveToFile(path, false);
  Seed("fuzz_css_files", "sheet.css", ReadFileBytes(path).substr(0, 6000));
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

// The zip archive with every entry dated 1 February 2024, 10:00, as a zip
// writer of the day would date it then: its bytes no longer depend on the
// hour the tool runs.
void FixZipDates(const std::string& path) {
  {
    // The dates the project wrote into the entries (a translation's
    // creation and change), then the entries' own dates below.
    TZipArchive archive;
    archive.Open(path);
    static const std::regex stamp("[0-9]{2}/[0-9]{2}/[0-9]{4} [0-9]{2}:[0-9]{2}:[0-9]{2}");
    for (int i = 0; i < archive.Count(); ++i) {
      const std::string text = archive.Read(i);
      const std::string fixed = std::regex_replace(text, stamp, "01/02/2024 10:00:00");
      if (fixed != text) archive.Add(archive.Name(i), fixed);
    }
    archive.Close();
  }
  std::string zip = ReadFileBytes(path);
  const auto le16 = [&zip](std::size_t at) {
    return static_cast<std::size_t>(static_cast<unsigned char>(zip[at]) | static_cast<unsigned char>(zip[at + 1]) << 8);
  };
  const auto le32 = [&](std::size_t at) { return le16(at) | le16(at + 2) << 16; };
  const auto date = [&zip](std::size_t at) {
    const char fixed[4] = {0x00, 0x50, 0x41, 0x58};  // 10:00:00, 2024-02-01
    if (at + 4 <= zip.size()) zip.replace(at, 4, fixed, 4);
  };
  const std::size_t end = zip.rfind(std::string("PK\x05\x06", 4));
  if (end == std::string::npos || end + 22 > zip.size()) return;
  std::size_t entry = le32(end + 16);
  for (std::size_t n = le16(end + 10); n > 0 && entry + 46 <= zip.size() && le32(entry) == 0x02014b50; --n) {
    date(entry + 12);
    const std::size_t local = le32(entry + 42);
    if (local + 30 <= zip.size() && le32(local) == 0x04034b50) date(local + 10);
    entry += 46 + le16(entry + 28) + le16(entry + 30) + le16(entry + 32);
  }
  WriteFileAtomic(path, zip);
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
  FixZipDates(made.data);
  Seed("fuzz_data_archive", "project.dat", ReadFileBytes(made.data));
  // A restore point and an archive of that project (the first byte: 0 a
  // point restored, 1 an archive written back).
  // The project's creation date, fixed as the data archive's dates are.
  for (const char* ext : {".INI", ".ini"}) {
    const std::string ini = ChangeFileExt(made.file, ext);
    if (!FileExists(ini)) continue;
    static const std::regex stamp("[0-9]{2}/[0-9]{2}/[0-9]{4} [0-9]{2}:[0-9]{2}:[0-9]{2}");
    WriteFileAtomic(ini, std::regex_replace(ReadFileBytes(ini), stamp, "01/02/2024 10:00:00"));
  }
  const std::string point = MakeRestorePoint(made.file, "Avant la relecture");
  if (!point.empty()) {
    // The point's comment carries the hour it was made: a fixed one keeps
    // the seed the same from one run of this tool to the next.
    {
      TkaskStorage storage(point);
      storage.WriteText("commentaires", "01/02/2024 10:00:00 - Avant la relecture");
      storage.Commit();
    }
    SeedWithSelector("fuzz_restore_point", "point.rst", 0, ReadFileBytes(point));
  }
  const std::string archive = scratch + "Projet.avr";
  if (!WriteProjectArchive(made.file, archive, "Archive d'essai", nullptr).empty())
    SeedWithSelector("fuzz_restore_point", "archive.avr", 1, ReadFileBytes(archive));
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
  // A fixed folder: the files of a project name their folder, and the seeds
  // must not change from one run of this tool to the next.
  scratch = "/tmp/varnel-seeds/";
  {
    std::error_code error;
    std::filesystem::remove_all(FsPath(scratch), error);
  }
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
  ObjectFiles();
  Templates();
  Footnotes();
  StyleSheetFiles();
  TextConversions();
  Projects();

  UnwireEngine();
  std::error_code error;
  std::filesystem::remove_all(FsPath(scratch), error);
  return 0;
}
