/* Search of the web help. The result page loads tip_data.js first: it fills
   the array s, one entry per page, each entry the page's title, file name and
   text separated by "^". The word searched comes in the page's address
   (?q=...). Every page whose title or text holds all the words is listed,
   pages whose title holds them first. */
function tipueWords(query) {
  var words = query.toLowerCase().replace(/[\s,;:.!?'"()]+/g, ' ').split(' ');
  var kept = [];
  for (var i = 0; i < words.length; i++) if (words[i].length > 0) kept.push(words[i]);
  return kept;
}

function tipueQuery() {
  var m = /[?&]q=([^&#]*)/.exec(window.location.search || '');
  if (!m) return '';
  try {
    return decodeURIComponent(m[1].replace(/\+/g, ' '));
  } catch (e) {
    return unescape(m[1].replace(/\+/g, ' '));
  }
}

function tipueEscape(text) {
  return String(text).replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;').replace(/"/g, '&quot;');
}

function tipueStrip(html) {
  return String(html).replace(/<[^>]*>/g, ' ').replace(/\s+/g, ' ');
}

/* The matching pages: [{title, file, summary, score}], best first. */
function tipueSearch(query, data) {
  var words = tipueWords(query);
  var found = [];
  if (words.length === 0 || !data) return found;
  for (var key in data) {
    if (!Object.prototype.hasOwnProperty.call(data, key) || typeof data[key] !== 'string') continue;
    var parts = data[key].split('^');
    var title = parts[0] || '';
    var file = parts[1] || '';
    var text = tipueStrip(parts[2] || '');
    var inTitle = 0, everywhere = true;
    for (var i = 0; i < words.length; i++) {
      var t = title.toLowerCase().indexOf(words[i]) >= 0;
      if (t) inTitle++;
      if (!t && text.toLowerCase().indexOf(words[i]) < 0) { everywhere = false; break; }
    }
    if (!everywhere || file === '') continue;
    var summary = text.length > 160 ? text.substring(0, 160) + '...' : text;
    found.push({ title: title, file: file, summary: summary, score: inTitle });
  }
  found.sort(function (a, b) { return b.score - a.score || (a.title < b.title ? -1 : a.title > b.title ? 1 : 0); });
  return found;
}

/* Writes the results for the address's query into the element of that id. */
function tipueShowResults(id) {
  var host = document.getElementById(id);
  if (!host) return;
  var query = tipueQuery();
  var field = document.getElementById('webhelp-q');
  if (field) field.value = query;
  var data = typeof s !== 'undefined' ? s : null;
  var found = tipueSearch(query, data);
  if (found.length === 0) {
    host.innerHTML = '<p class="tipue-aucun">Aucun r&eacute;sultat</p>';
    return;
  }
  var html = '<p class="tipue-nombre">' + found.length + (found.length > 1 ? ' r&eacute;sultats' : ' r&eacute;sultat') + '</p><ul>';
  for (var i = 0; i < found.length; i++) {
    html += '<li><a href="' + tipueEscape(found[i].file) + '">' + tipueEscape(found[i].title) + '</a><br />' +
      tipueEscape(found[i].summary) + '</li>';
  }
  host.innerHTML = html + '</ul>';
}
