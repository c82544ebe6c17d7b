#include "services/toolbox/help_pages.h"

#include <QRegularExpression>
#include <QTextDocumentFragment>
#include <algorithm>
#include <map>

#include "platform/vcl/classes.h"
#include "services/files/file_routines.h"
#include "services/files/paths.h"

namespace {

// Lower case without accents: what the index sorts by and the search compares.
QString Folded(const QString& text) {
  // Decomposition (NFD) splits accented letters into a base letter plus non-spacing marks, which
  // the loop drops: "Été" becomes "ete".
  const QString decomposed = text.toLower().normalized(QString::NormalizationForm_D);
  QString out;
  out.reserve(decomposed.size());
  for (const QChar ch : decomposed)
    if (ch.category() != QChar::Mark_NonSpacing) out += ch;
  return out;
}

QString Escaped(const QString& text) { return text.toHtmlEscaped(); }

// Capture group 1 of the first match, case-insensitive and across lines; a missing match and an
// empty capture both give an empty string.
QString Attribute(const QString& html, const QString& pattern) {
  const QRegularExpression re(pattern, QRegularExpression::CaseInsensitiveOption |
                                           QRegularExpression::DotMatchesEverythingOption);
  const QRegularExpressionMatch m = re.match(html);
  return m.hasMatch() ? m.captured(1) : QString();
}

// Text of an HTML fragment: entities decoded, blanks collapsed.
QString PlainText(const QString& html) {
  QString s = html;
  // Script and style blocks go with their content so code never becomes text; "\1" requires the
  // matching closing tag.
  s.remove(QRegularExpression(QStringLiteral("<(script|style)[^>]*>.*?</\\1>"),
                              QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption));
  // Tags become spaces so words do not fuse: "a<br>b" gives "a b". The HTML decoding below then
  // resolves entities.
  s.replace(QRegularExpression(QStringLiteral("<[^>]*>")), QStringLiteral(" "));
  s = QTextDocumentFragment::fromHtml(s).toPlainText();
  return s.simplified();
}

// The title is escaped in both places. The body is left open, so each caller must append the
// closing tags.
QString PageHead(const QString& title) {
  return QStringLiteral("<!DOCTYPE html>\n<html lang=\"fr\">\n<head>\n<meta charset=\"utf-8\">\n<title>") +
         Escaped(title) +
         QStringLiteral("</title>\n<style>\nbody { font-family: sans-serif; margin: 2em; max-width: 48em; "
                        "line-height: 1.4; }\nh1 { font-size: 1.4em; }\n.extrait { color: #555; margin-top: 0; }\n"
                        "</style>\n</head>\n<body>\n<h1>") +
         Escaped(title) + QStringLiteral("</h1>\n");
}

}  // namespace

std::vector<THelpPage> ReadHelpPages(const std::string& helpFolder) {
  std::vector<THelpPage> pages;
  TStringList files;
  ListFilesInFolder(helpFolder + "html/", "*.htm", &files);
  for (int i = 0; i < files.Count(); ++i) {
    // Only the file name is kept and rejoined to the folder, whatever path form the listing
    // returns.
    const std::string name = ExtractFileName(files[i]);
    std::string bytes;
    try {
      bytes = ReadFileBytes(helpFolder + "html/" + name);
    } catch (const std::exception&) {
      continue;  // a page that cannot be read is left out of the index and search
    }
    const QString html = QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
    THelpPage page;
    page.Page = QStringLiteral("html/") + QString::fromUtf8(name.c_str());
    // The greedy capture runs to the last "</body>". A page without a body tag is searched whole,
    // head included.
    QString body = Attribute(html, QStringLiteral("<body[^>]*>(.*)</body>"));
    if (body.isEmpty()) body = html;
    // The heading names the page where it is listed; the text goes on after it.
    const QRegularExpression heading(QStringLiteral("<h1[^>]*>(.*?)</h1>"),
                                     QRegularExpression::CaseInsensitiveOption |
                                         QRegularExpression::DotMatchesEverythingOption);
    // Only the first h1 is used. It is cut from the body so the text does not repeat the title.
    if (const QRegularExpressionMatch m = heading.match(body); m.hasMatch()) {
      page.Title = PlainText(m.captured(1));
      body.remove(m.capturedStart(), m.capturedLength());
    }
    if (page.Title.isEmpty()) page.Title = PlainText(Attribute(html, QStringLiteral("<title>(.*?)</title>")));
    if (page.Title.isEmpty()) page.Title = page.Page;
    // Recognised only with name before content and double quotes. Each comma-separated part is
    // cleaned and trimmed, and empty parts are dropped.
    const QString keywords =
        Attribute(html, QStringLiteral("<meta\\s+name=\"keywords\"\\s+content=\"([^\"]*)\""));
    for (const QString& k : keywords.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
      const QString word = PlainText(k);
      if (!word.isEmpty()) page.Keywords << word;
    }
    page.Text = PlainText(body);
    pages.push_back(std::move(page));
  }
  // Sorting by page name fixes the order regardless of the listing, and the search's stable sort
  // keeps it for ties.
  std::sort(pages.begin(), pages.end(), [](const THelpPage& a, const THelpPage& b) { return a.Page < b.Page; });
  return pages;
}

QString HelpContextPage(const std::string& helpFolder, int context) {
  const std::string text = ReadTextFile(helpFolder + "contextes.txt");
  const QStringList lines = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()))
                                .split(QRegularExpression(QStringLiteral("[\r\n]+")), Qt::SkipEmptyParts);
  for (const QString& raw : lines) {
    const QString line = raw.trimmed();
    if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    // This skips lines without "=" or starting with it, and lines whose left side is not a number.
    // The first matching line wins: "145 = html/x.htm" gives "html/x.htm".
    if (eq <= 0) continue;
    bool ok = false;
    const int number = line.left(eq).trimmed().toInt(&ok);
    if (ok && number == context) return line.mid(eq + 1).trimmed();
  }
  return {};
}

QString HelpIndexHtml(const std::vector<THelpPage>& pages, const std::function<QString(const QString&)>& pageUrl) {
  // Folded word -> (word as first met, the pages that list it).
  std::map<QString, std::pair<QString, std::vector<const THelpPage*>>> entries;
  for (const THelpPage& page : pages)
    for (const QString& word : page.Keywords) {
      auto& entry = entries[Folded(word)];
      if (entry.first.isEmpty()) entry.first = word;
      // This keeps a page from being listed twice when it names the same folded word twice.
      if (std::find(entry.second.begin(), entry.second.end(), &page) == entry.second.end())
        entry.second.push_back(&page);
    }
  QString html = PageHead(QStringLiteral("Index de l'aide"));
  // An empty index still gets an empty list after the message.
  if (entries.empty()) html += QStringLiteral("<p>L'index est vide.</p>\n");
  html += QStringLiteral("<ul>\n");
  for (const auto& [folded, entry] : entries) {
    html += QStringLiteral("<li>") + Escaped(entry.first);
    for (std::size_t i = 0; i < entry.second.size(); ++i) {
      const THelpPage* p = entry.second[i];
      // The first link follows " : ", later ones ", ". The URL is escaped because it goes into an
      // attribute.
      html += (i == 0 ? QStringLiteral(" : ") : QStringLiteral(", ")) + QStringLiteral("<a href=\"") +
              Escaped(pageUrl(p->Page)) + QStringLiteral("\">") + Escaped(p->Title) + QStringLiteral("</a>");
    }
    html += QStringLiteral("</li>\n");
  }
  html += QStringLiteral("</ul>\n</body>\n</html>\n");
  return html;
}

std::vector<const THelpPage*> SearchHelpPages(const std::vector<THelpPage>& pages, const QString& query) {
  // Splitting on non-word characters: "Mot-clé" gives "mot" and "cle".
  const QStringList words = Folded(query).split(QRegularExpression(QStringLiteral("[^\\w]+")), Qt::SkipEmptyParts);
  std::vector<std::pair<std::pair<int, int>, const THelpPage*>> found;
  if (words.isEmpty()) return {};
  for (const THelpPage& page : pages) {
    if (page.Page == QLatin1String(kHelpContentsPage)) continue;
    const QString title = Folded(page.Title);
    const QString text = Folded(page.Text + QLatin1Char(' ') + page.Keywords.join(QLatin1Char(' ')));
    int inTitle = 0;
    int count = 0;
    bool all = true;
    for (const QString& w : words) {
      // Matching is by substring, so "cle" also counts inside "clef". The heading was cut from
      // Text, so an h1 title is not counted twice.
      const int n = static_cast<int>(text.count(w)) + static_cast<int>(title.count(w));
      // Every word must appear somewhere; one missing word drops the page.
      if (n == 0) {
        all = false;
        break;
      }
      // This counts how many distinct query words appear in the title, not how often.
      if (title.contains(w)) ++inTitle;
      count += n;
    }
    if (all) found.push_back({{inTitle, count}, &page});
  }
  // Pairs compare lexicographically: (2, 5) comes before (1, 40). Stable sorting keeps page-name
  // order for equal pairs.
  std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  std::vector<const THelpPage*> out;
  for (const auto& f : found) out.push_back(f.second);
  return out;
}

QString HelpSearchHtml(const std::vector<THelpPage>& pages, const QString& query,
                       const std::function<QString(const QString&)>& pageUrl) {
  QString html = PageHead(QStringLiteral("Rechercher dans l'aide"));
  // A blank query shows the instructions. A query of punctuation only, such as "?!", is not blank,
  // but it finds no page.
  const QString asked = query.simplified();
  if (asked.isEmpty()) {
    html += QStringLiteral("<p>Tapez un ou plusieurs mots dans la zone <b>Rechercher</b> en haut de la fenêtre, "
                           "puis appuyez sur Entrée : les pages qui contiennent tous ces mots s'affichent ici. "
                           "Les majuscules et les accents ne comptent pas.</p>\n");
  } else {
    const std::vector<const THelpPage*> found = SearchHelpPages(pages, asked);
    html += QStringLiteral("<p>Recherche : <b>") + Escaped(asked) + QStringLiteral("</b> — ") +
            (found.empty() ? QStringLiteral("aucune page ne contient tous ces mots. Essayez des mots moins nombreux "
                                            "ou plus courts.")
                           : QString::number(found.size()) +
                                 (found.size() == 1 ? QStringLiteral(" page trouvée.") : QStringLiteral(" pages trouvées."))) +
            QStringLiteral("</p>\n");
    if (!found.empty()) html += QStringLiteral("<ol>\n");
    for (const THelpPage* p : found) {
      // The excerpt is the first 160 characters, escaped after cutting so no entity is split, and
      // followed by "…" when the text is longer.
      html += QStringLiteral("<li><a href=\"") + Escaped(pageUrl(p->Page)) + QStringLiteral("\">") + Escaped(p->Title) +
              QStringLiteral("</a><p class=\"extrait\">") + Escaped(p->Text.left(160)) +
              (p->Text.size() > 160 ? QStringLiteral("…") : QString()) + QStringLiteral("</p></li>\n");
    }
    if (!found.empty()) html += QStringLiteral("</ol>\n");
  }
  html += QStringLiteral("</body>\n</html>\n");
  return html;
}
