/* Menus drawn from a menu array.

   cmDraw(id, menu, orientation, theme, prefix) fills the element of that id
   with the menu. Each entry of the array is
     [icon, caption, link, target, comment, sub-entry, sub-entry, ...]
   where icon, link and comment may be null (or the text 'null'). The
   orientation is "h" or "v" (horizontal or vertical bar) followed by the side
   where sub-menus open: "br" (below or right), "bl" (below or left), "ur",
   "ul". The theme object gives the delay before a sub-menu closes; the prefix
   starts every class name, so that the theme's style sheet applies. */
function cmIsSet(value) {
  return value !== null && value !== undefined && value !== '' && value !== 'null';
}

function cmClose(panel) {
  if (!panel) return;
  panel.style.display = 'none';
  var subs = panel.getElementsByTagName('ul');
  for (var i = 0; i < subs.length; i++) subs[i].style.display = 'none';
}

function cmBuild(entries, prefix, level, theme) {
  var list = document.createElement('ul');
  list.className = prefix + (level === 0 ? 'Menu' : 'SubMenu');
  if (level > 0) {
    list.style.display = 'none';
    list.style.position = 'absolute';
    list.style.zIndex = 100 + level;
  }
  for (var i = 0; i < entries.length; i++) {
    var entry = entries[i];
    if (!entry || entry.length < 2) continue;
    var item = document.createElement('li');
    item.className = prefix + (level === 0 ? 'MainItem' : 'MenuItem');
    if (level === 0) item.style.display = theme.horizontal ? 'inline-block' : 'block';
    item.style.position = 'relative';
    var link = document.createElement('a');
    link.className = prefix + 'ItemText';
    link.href = cmIsSet(entry[2]) ? entry[2] : '#';
    if (cmIsSet(entry[3])) link.target = entry[3];
    if (cmIsSet(entry[4])) link.title = entry[4];
    if (!cmIsSet(entry[2])) link.onclick = function () { return false; };
    if (cmIsSet(entry[0])) {
      var icon = document.createElement('img');
      icon.className = prefix + 'Icon';
      icon.src = entry[0];
      icon.alt = '';
      link.appendChild(icon);
    }
    var caption = document.createElement('span');
    caption.innerHTML = entry[1];
    link.appendChild(caption);
    item.appendChild(link);
    if (entry.length > 5) {
      var sub = cmBuild(entry.slice(5), prefix, level + 1, theme);
      if (level === 0 && theme.horizontal) {
        sub.style.top = '100%';
        sub.style[theme.left ? 'right' : 'left'] = '0';
      } else {
        sub.style.top = '0';
        sub.style[theme.left ? 'right' : 'left'] = '100%';
      }
      var arrow = document.createElement('img');
      arrow.className = prefix + 'Arrow';
      arrow.src = level === 0 && theme.horizontal ? 'jscookmenu_arrowdown.gif' : 'jscookmenu_arrow.gif';
      arrow.alt = '';
      link.appendChild(arrow);
      item.appendChild(sub);
      item.onmouseover = (function (panel, owner) {
        return function () {
          if (owner.cmTimer) { clearTimeout(owner.cmTimer); owner.cmTimer = null; }
          panel.style.display = 'block';
        };
      })(sub, item);
      item.onmouseout = (function (panel, owner) {
        return function () {
          owner.cmTimer = setTimeout(function () { cmClose(panel); }, theme.delay);
        };
      })(sub, item);
    }
    list.appendChild(item);
  }
  return list;
}

function cmDraw(id, menu, orientation, theme, prefix) {
  var host = document.getElementById(id);
  if (!host || !menu) return;
  var settings = {
    horizontal: (orientation || 'hbr').charAt(0) !== 'v',
    left: (orientation || 'hbr').indexOf('l') > 0,
    delay: theme && theme.timeout ? theme.timeout : 300
  };
  while (host.firstChild) host.removeChild(host.firstChild);
  host.appendChild(cmBuild(menu, prefix || (theme && theme.prefix) || 'cm', 0, settings));
}
