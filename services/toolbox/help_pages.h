#pragma once
// The pages of the program's own help as its viewer uses them: their titles,
// index words and text, the index and search pages made from them, and the
// table of numeric help contexts.
//
// The help is a folder ("aide/" beside the program) holding "html/*.htm"
// pages in UTF-8, each with a <title>, index words in
// <meta name="keywords" content="mot, mot"> and its text; "html/sommaire.htm"
// is the contents page and "contextes.txt" maps numeric help contexts to
// pages ("145=html/contenu_partage.htm", one a line, "#" starts a comment).
// Texts here are Qt strings: they go from the help's files to the viewer's
// pages and never into the core.
#include <QString>
#include <QStringList>
#include <functional>
#include <string>
#include <vector>

struct THelpPage {
  QString Page;      // "html/champ.htm"
  QString Title;     // the page's first <h1>, else its <title>, else the page name
  QStringList Keywords;
  QString Text;      // the body's text without that heading, tags removed, blanks collapsed
};

// The contents page: it lists every page's title, so the search leaves it out.
inline constexpr const char* kHelpContentsPage = "html/sommaire.htm";

// Every page of the help folder (ending with '/'), sorted by page name.
std::vector<THelpPage> ReadHelpPages(const std::string& helpFolder);

// The page of a numeric context, from the folder's "contextes.txt"; empty when
// the context is not listed.
QString HelpContextPage(const std::string& helpFolder, int context);

// The index page (UTF-8 HTML): every index word of every page, sorted without
// regard to case and accents, each linking to its pages. Links are made with
// `pageUrl` from a page name.
QString HelpIndexHtml(const std::vector<THelpPage>& pages, const std::function<QString(const QString&)>& pageUrl);

// The pages that hold every word of the query (case and accents ignored), the
// ones whose title holds them first, then by the number of times the words
// occur; an empty list for a query without words. The contents page is not
// among them.
std::vector<const THelpPage*> SearchHelpPages(const std::vector<THelpPage>& pages, const QString& query);
// The search page (UTF-8 HTML): the query, then the pages found with a line
// of their text, or what to do when nothing was found or nothing asked.
QString HelpSearchHtml(const std::vector<THelpPage>& pages, const QString& query,
                       const std::function<QString(const QString&)>& pageUrl);
