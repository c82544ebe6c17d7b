/* Pages with a non-scrolling region: the region "nsr" stays at the top and
   the page body "mainbody" scrolls in the space left below it. Called when
   the page loads and whenever the window changes size. */
function resizeSplitWndw() {
  var top = document.getElementById('nsr');
  var body = document.getElementById('mainbody');
  if (!body) return;
  var fixedHeight = top ? top.offsetHeight : 0;
  var windowHeight = window.innerHeight || document.documentElement.clientHeight || document.body.clientHeight;
  var windowWidth = window.innerWidth || document.documentElement.clientWidth || document.body.clientWidth;
  body.style.top = fixedHeight + 'px';
  body.style.height = Math.max(windowHeight - fixedHeight, 0) + 'px';
  body.style.width = Math.max(windowWidth, 0) + 'px';
  body.style.boxSizing = 'border-box';
  var backing = document.getElementById('nsr3');
  if (backing) {
    backing.style.height = fixedHeight + 'px';
    backing.style.width = windowWidth + 'px';
  }
}

if (window.addEventListener) {
  window.addEventListener('resize', resizeSplitWndw, false);
} else if (window.attachEvent) {
  window.attachEvent('onresize', resizeSplitWndw);
}
