/* Popup topics: a link to a popup topic shows the topic's text (a variable
   of the popup's own script) in the page's "tooltip" division, near the
   pointer, with the popup's colours; leaving the link hides it.

   ac_populatePanel(event, ieRef, nsRef, content, background, border,
                    borderWidth, left, top, width)
   ieRef and nsRef name the division for older browsers and are read only
   when the division cannot be found by its id. */
function ac_panel(ieRef, nsRef) {
  var panel = document.getElementById('tooltip');
  if (panel) return panel;
  var refs = [ieRef, nsRef];
  for (var i = 0; i < refs.length; i++) {
    var m = /\[\\?'([A-Za-z0-9_-]+)\\?'\]/.exec(refs[i] || '');
    if (m && document.getElementById(m[1])) return document.getElementById(m[1]);
  }
  return null;
}

function ac_colour(value) {
  if (!value) return '';
  return value.charAt(0) === '#' ? value : '#' + value;
}

function ac_populatePanel(e, ieRef, nsRef, content, background, border, borderWidth, left, top, width) {
  var panel = ac_panel(ieRef, nsRef);
  if (!panel) return false;
  panel.innerHTML = content === undefined || content === null ? '' : String(content);
  panel.style.backgroundColor = ac_colour(background) || '#ffffe1';
  panel.style.border = (parseInt(borderWidth, 10) || 1) + 'px solid ' + (ac_colour(border) || '#000000');
  panel.style.padding = '6px';
  panel.style.maxWidth = (width ? parseInt(width, 10) : 400) + 'px';
  var ev = e || window.event;
  var scrollX = window.pageXOffset || document.documentElement.scrollLeft || 0;
  var scrollY = window.pageYOffset || document.documentElement.scrollTop || 0;
  var x = left !== null && left !== undefined ? parseInt(left, 10) : (ev ? ev.clientX + scrollX + 10 : scrollX + 20);
  var y = top !== null && top !== undefined ? parseInt(top, 10) : (ev ? ev.clientY + scrollY + 10 : scrollY + 20);
  panel.style.left = x + 'px';
  panel.style.top = y + 'px';
  panel.style.visibility = 'visible';
  return false;
}

function ac_unpopulatePanel() {
  var panel = document.getElementById('tooltip');
  if (!panel) return;
  panel.style.visibility = 'hidden';
  panel.innerHTML = '';
}
