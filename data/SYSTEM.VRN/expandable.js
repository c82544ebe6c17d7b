/* Expandable contents lists: in every list of class "expandable", an entry
   that holds a sub-list gets a sign in front of it; a click on the sign opens
   or closes the branch. Branches start closed. */
function vrExpandableToggle(item) {
  var open = item.className.indexOf('ouvert') < 0;
  item.className = open ? (item.className + ' ouvert').replace(/^ /, '') : item.className.replace(/ ?ouvert/, '');
  for (var i = 0; i < item.childNodes.length; i++) {
    var child = item.childNodes[i];
    if (child.nodeName === 'UL') child.style.display = open ? '' : 'none';
    if (child.className === 'expandable-signe') child.innerHTML = open ? '&minus;' : '+';
  }
}

function vrExpandableSetUp() {
  var lists = document.getElementsByTagName('ul');
  for (var i = 0; i < lists.length; i++) {
    var list = lists[i];
    if ((' ' + list.className + ' ').indexOf(' expandable ') < 0) continue;
    var items = list.getElementsByTagName('li');
    for (var j = 0; j < items.length; j++) {
      var item = items[j];
      var subs = item.getElementsByTagName('ul');
      if (subs.length === 0 || item.getAttribute('data-expandable')) continue;
      item.setAttribute('data-expandable', '1');
      var sign = document.createElement('span');
      sign.className = 'expandable-signe';
      sign.style.cursor = 'pointer';
      sign.innerHTML = '+';
      sign.onclick = (function (target) { return function () { vrExpandableToggle(target); return false; }; })(item);
      item.insertBefore(sign, item.firstChild);
      for (var k = 0; k < item.childNodes.length; k++)
        if (item.childNodes[k].nodeName === 'UL') item.childNodes[k].style.display = 'none';
    }
  }
}

if (window.addEventListener) {
  window.addEventListener('load', vrExpandableSetUp, false);
} else if (window.attachEvent) {
  window.attachEvent('onload', vrExpandableSetUp);
}
