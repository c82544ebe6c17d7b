/* Runs a function once the page's document is parsed, before its pictures
   have loaded. Functions added after that moment run at once. */
var vrDomLoaded = false;
var vrDomLoadQueue = [];

function vrRunDomLoadQueue() {
  if (vrDomLoaded) return;
  vrDomLoaded = true;
  for (var i = 0; i < vrDomLoadQueue.length; i++) vrDomLoadQueue[i]();
  vrDomLoadQueue = [];
}

function addDOMLoadEvent(fn) {
  if (typeof fn !== 'function') return;
  if (vrDomLoaded) { fn(); return; }
  vrDomLoadQueue.push(fn);
  if (vrDomLoadQueue.length > 1) return;
  if (document.readyState === 'interactive' || document.readyState === 'complete') {
    setTimeout(vrRunDomLoadQueue, 0);
  } else if (document.addEventListener) {
    document.addEventListener('DOMContentLoaded', vrRunDomLoadQueue, false);
    window.addEventListener('load', vrRunDomLoadQueue, false);
  } else if (window.attachEvent) {
    window.attachEvent('onload', vrRunDomLoadQueue);
  }
}

/* Collapsible sections: the header link shows or hides the section and swaps
   its sign between minus.gif and plus.gif. */
function doExpand(sectionId, iconId) {
  var section = document.getElementById(sectionId);
  if (!section) return;
  var open = section.style.display === 'none';
  section.style.display = open ? '' : 'none';
  var icon = document.getElementById(iconId);
  if (icon) icon.src = icon.src.replace(open ? /plus\.gif$/ : /minus\.gif$/, open ? 'minus.gif' : 'plus.gif');
}

/* The same section without a sign. */
function doExpand2(sectionId) {
  var section = document.getElementById(sectionId);
  if (section) section.style.display = section.style.display === 'none' ? '' : 'none';
}
