// The editing core of the visual editor. It runs in the page's application
// world (the page's own scripts never run: JavaScript is off for the page's
// content) and speaks to the editor through the web channel object "vrHost".
//
// Each page load has a generation number, given in the page address
// ("vrgen"). Every message the core sends carries it, and a call made for
// another generation is refused, so that nothing of one topic reaches the
// next.
//
// The core pushes one state snapshot for each selection change, key and
// mouse event; the editor reads its state from the last snapshot. Every
// command is one call that makes the whole change and answers with the
// result and a fresh snapshot. The editor holds no DOM node, only element
// handles, which are numbers valid for one generation.
/* global QWebChannel, qt */
(function () {
  'use strict';
  if (window.vrEditor) return;

  var query = new URLSearchParams(location.search);
  var generation = parseInt(query.get('vrgen') || '0', 10);
  var documentId = query.get('vrid') || '';
  var host = null;
  var handles = new Map();
  var handleOf = new WeakMap();
  var nextHandle = 1;
  var current = null;
  var hover = null;
  var keyCount = 0;
  var searchRange = null;
  var pushPending = false;
  // The page was changed since it was loaded (by the author or a command).
  var changed = false;
  // The page as it was loaded, written as the edited HTML is: what the
  // editor compares the edited page with, to keep the markup as written
  // wherever the author changed nothing.
  var loadedHtml = null;

  // ---------------------------------------------------------------- characters

  // The characters of Windows-1252 above 127 that are not Latin-1 (and the
  // five bytes the code page leaves unassigned, which keep their numbers).
  var CP1252 = [0x20AC, 0x81, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x8D, 0x017D, 0x8F, 0x90, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D, 0x017E, 0x0178];
  var codePage = new Set(CP1252);

  function inCodePage(code) {
    return code < 0x80 || (code >= 0xA0 && code <= 0xFF) || codePage.has(code);
  }

  function entitySpan(code) {
    return '<span id="vr-entity" vr="' + code + '">&#' + code + ';</span>';
  }

  function escapeText(text, insideEntity) {
    var out = '';
    for (var ch of text) {
      var code = ch.codePointAt(0);
      if (ch === '&') out += '&amp;';
      else if (ch === '<') out += '&lt;';
      else if (ch === '>') out += '&gt;';
      else if (code === 0xA0) out += '&nbsp;';
      else if (!inCodePage(code)) out += insideEntity ? '&#' + code + ';' : entitySpan(code);
      else out += ch;
    }
    return out;
  }

  function escapeAttribute(text) {
    var out = '';
    for (var ch of text) {
      var code = ch.codePointAt(0);
      if (ch === '&') out += '&amp;';
      else if (ch === '"') out += '&quot;';
      else if (code < 32 || !inCodePage(code)) out += '&#' + code + ';';
      else out += ch;
    }
    return out;
  }

  // ---------------------------------------------------------------- the edited HTML

  var VOID = new Set(['area', 'base', 'br', 'col', 'embed', 'hr', 'img', 'input', 'link', 'meta', 'source',
    'track', 'wbr']);
  var BLOCKS = new Set(['p', 'div', 'li', 'td', 'th', 'h1', 'h2', 'h3', 'h4', 'h5', 'h6', 'pre', 'blockquote',
    'caption', 'dd', 'dt']);
  var RAW = new Set(['script', 'style', 'textarea']);

  function outputName(element) {
    var name = element.localName;
    if (name === 'b') return 'strong';
    if (name === 'i') return 'em';
    return name;
  }

  function isInternal(attribute) {
    return attribute.name.indexOf('data-vr-') === 0;
  }

  // The line break the browser puts in an empty block to keep it open is no
  // line of the topic.
  function isClosingBreak(br) {
    var parent = br.parentNode;
    if (!parent || parent === document.body || !BLOCKS.has(parent.localName)) return false;
    for (var n = parent.firstChild; n; n = n.nextSibling) {
      if (n !== br && (n.nodeType !== Node.TEXT_NODE || n.data.length > 0)) return false;
    }
    return true;
  }

  function openTag(element, name) {
    var out = '<' + name;
    for (var i = 0; i < element.attributes.length; i++) {
      var a = element.attributes[i];
      if (isInternal(a)) continue;
      out += ' ' + a.name.toLowerCase() + '="' + escapeAttribute(a.value) + '"';
    }
    return out + '>';
  }

  function serializeNode(node, out) {
    if (node.nodeType === Node.TEXT_NODE) {
      var parent = node.parentNode;
      if (parent && parent.nodeType === Node.ELEMENT_NODE && RAW.has(parent.localName)) out.push(node.data);
      else out.push(escapeText(node.data, false));
      return;
    }
    if (node.nodeType === Node.COMMENT_NODE) {
      out.push('<!--' + node.data + '-->');
      return;
    }
    if (node.nodeType !== Node.ELEMENT_NODE) return;
    var name = outputName(node);
    if (name === 'br' && isClosingBreak(node)) return;
    if (name === 'span' && node.id === 'vr-entity') {
      // The span holds one character; what was typed after it inside the
      // span follows the span.
      var text = node.textContent;
      var first = text.length ? String.fromCodePoint(text.codePointAt(0)) : '';
      out.push(openTag(node, name) + escapeText(first, true) + '</span>');
      if (text.length > first.length) out.push(escapeText(text.substring(first.length), false));
      return;
    }
    out.push(openTag(node, name));
    if (VOID.has(name)) return;
    serializeChildren(node, out);
    out.push('</' + name + '>');
  }

  function serializeChildren(node, out) {
    for (var child = node.firstChild; child; child = child.nextSibling) serializeNode(child, out);
  }

  function editedHtml() {
    if (!document.body) return '';
    var out = [];
    serializeChildren(document.body, out);
    // The blank of an empty topic's page is no text; the blanks around a
    // topic's text are the author's.
    var html = out.join('');
    return html.trim() === '' ? '' : html;
  }

  function fragmentHtml(fragment) {
    var out = [];
    serializeChildren(fragment, out);
    return out.join('');
  }

  // ---------------------------------------------------------------- handles and elements

  function handle(element) {
    if (!element || element.nodeType !== Node.ELEMENT_NODE) return 0;
    var h = handleOf.get(element);
    if (!h) {
      h = nextHandle++;
      handleOf.set(element, h);
      handles.set(h, element);
    }
    return h;
  }

  function element(h) {
    var e = handles.get(h);
    return e && e.isConnected ? e : null;
  }

  function elementOfNode(node) {
    if (!node) return null;
    return node.nodeType === Node.ELEMENT_NODE ? node : node.parentElement;
  }

  function info(e) {
    if (!e) return null;
    return {
      h: handle(e),
      tag: e.tagName,
      cls: typeof e.className === 'string' ? e.className : '',
      id: e.id || '',
      vr: e.getAttribute('vr') || '',
      ce: e.getAttribute('contenteditable') || ''
    };
  }

  // The element and its ancestors up to the body, nearest first.
  function chain(e) {
    var list = [];
    for (var n = e; n && n.nodeType === Node.ELEMENT_NODE; n = n.parentElement) {
      list.push(info(n));
      if (n === document.body) break;
    }
    return list;
  }

  // ---------------------------------------------------------------- character offsets

  // Offsets count the characters of the text, one for each line break and
  // picture, in document order from the start of the body.
  function walker() {
    return document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT | NodeFilter.SHOW_ELEMENT, {
      acceptNode: function (n) {
        if (n.nodeType === Node.TEXT_NODE) return NodeFilter.FILTER_ACCEPT;
        return n.localName === 'br' || n.localName === 'img' ? NodeFilter.FILTER_ACCEPT : NodeFilter.FILTER_SKIP;
      }
    });
  }

  function lengthOf(n) {
    return n.nodeType === Node.TEXT_NODE ? n.data.length : 1;
  }

  // The first node at or after a boundary point, in document order (null at
  // the end of the document).
  function nodeAfter(container, offset) {
    if (container.nodeType === Node.TEXT_NODE) return container;
    if (offset < container.childNodes.length) return container.childNodes[offset];
    for (var n = container; n && n !== document.body; n = n.parentNode) {
      if (n.nextSibling) return n.nextSibling;
    }
    return null;
  }

  function offsetOf(container, offset) {
    if (!document.body || !container) return 0;
    var stop = nodeAfter(container, offset);
    var total = 0;
    var w = walker();
    for (var n = w.nextNode(); n; n = w.nextNode()) {
      if (stop && (n === stop || stop.contains(n) ||
                   (stop.compareDocumentPosition(n) & Node.DOCUMENT_POSITION_FOLLOWING))) {
        if (n === container) total += offset;
        break;
      }
      total += lengthOf(n);
    }
    return total;
  }

  function pointAt(position) {
    var w = walker();
    var last = null;
    for (var n = w.nextNode(); n; n = w.nextNode()) {
      var len = lengthOf(n);
      if (position <= len && n.nodeType === Node.TEXT_NODE) return {node: n, offset: position};
      if (position < len) {
        var parent = n.parentNode;
        return {node: parent, offset: Array.prototype.indexOf.call(parent.childNodes, n)};
      }
      position -= len;
      last = n;
    }
    if (last) {
      if (last.nodeType === Node.TEXT_NODE) return {node: last, offset: last.data.length};
      var p = last.parentNode;
      return {node: p, offset: Array.prototype.indexOf.call(p.childNodes, last) + 1};
    }
    return {node: document.body, offset: document.body ? document.body.childNodes.length : 0};
  }

  function selectionRange() {
    var s = getSelection();
    return s && s.rangeCount > 0 ? s.getRangeAt(0) : null;
  }

  function select(range) {
    var s = getSelection();
    s.removeAllRanges();
    if (range) s.addRange(range);
  }

  // ---------------------------------------------------------------- the snapshot

  function snapshot() {
    var range = selectionRange();
    var selected = range ? elementOfNode(range.commonAncestorContainer) : null;
    var type = 'None';
    if (range && !range.collapsed) {
      var only = range.startContainer === range.endContainer && range.endOffset === range.startOffset + 1 &&
        range.startContainer.nodeType === Node.ELEMENT_NODE ? range.startContainer.childNodes[range.startOffset] : null;
      type = only && only.localName === 'img' ? 'Control' : 'Text';
    }
    var start = range ? offsetOf(range.startContainer, range.startOffset) : 0;
    var end = range ? offsetOf(range.endContainer, range.endOffset) : 0;
    return {
      gen: generation,
      keys: keyCount,
      changed: changed,
      type: type,
      start: start,
      end: end,
      text: range ? range.toString() : '',
      bold: document.queryCommandState('bold'),
      italic: document.queryCommandState('italic'),
      selected: selected ? chain(selected) : [],
      current: current && current.isConnected ? chain(current) : [],
      hover: hover && hover.isConnected ? handle(hover) : 0
    };
  }

  function push(kind) {
    if (host) host.event(generation, kind, JSON.stringify(snapshot()));
  }

  // Selection changes come in bursts; one snapshot per burst.
  function pushSoon() {
    if (pushPending) return;
    pushPending = true;
    setTimeout(function () {
      pushPending = false;
      push('selection');
    }, 0);
  }

  // ---------------------------------------------------------------- edits

  function parseHtml(html) {
    var t = document.createElement('template');
    t.innerHTML = html;
    return t.content;
  }

  function sameOpening(a, b) {
    if (!a || !b || a.nodeType !== Node.ELEMENT_NODE || b.nodeType !== Node.ELEMENT_NODE) return false;
    if (a.localName !== b.localName || a.attributes.length !== b.attributes.length) return false;
    for (var i = 0; i < a.attributes.length; i++) {
      if (b.getAttribute(a.attributes[i].name) !== a.attributes[i].value) return false;
    }
    return true;
  }

  // An element that begins with a copy of its own opening tag (a paragraph
  // pasted into the same paragraph) loses the copy's tag; its content stays.
  // Empty copies go.
  function repairWrapper(parent) {
    if (!parent || parent === document.body || parent.nodeType !== Node.ELEMENT_NODE) return;
    var first = parent.firstChild;
    while (first && first.nodeType === Node.TEXT_NODE && first.data.trim() === '') first = first.nextSibling;
    if (!sameOpening(first, parent)) return;
    Array.prototype.slice.call(parent.children).forEach(function (child) {
      if (child !== first && sameOpening(child, parent) && child.childNodes.length === 0) child.remove();
    });
    while (first.firstChild) parent.insertBefore(first.firstChild, first);
    first.remove();
  }

  function insertHtml(html) {
    var range = selectionRange();
    if (!html || !range) return false;
    range.deleteContents();
    var fragment = parseHtml(html);
    var last = fragment.lastChild;
    range.insertNode(fragment);
    var parent = elementOfNode(range.commonAncestorContainer);
    if (last && last.parentNode) {
      var after = document.createRange();
      after.setStartAfter(last);
      after.collapse(true);
      select(after);
    }
    repairWrapper(parent);
    return true;
  }

  function selectionHtml() {
    var range = selectionRange();
    if (!range) return '';
    return fragmentHtml(range.cloneContents());
  }

  // Bold and italic are written as strong and em (the browser makes b and i);
  // the selection stays on the same characters.
  function renameInline() {
    if (!document.body || !document.body.querySelector('b, i')) return;
    var range = selectionRange();
    var saved = range ? {s: offsetOf(range.startContainer, range.startOffset), e: offsetOf(range.endContainer, range.endOffset)} : null;
    [['b', 'strong'], ['i', 'em']].forEach(function (pair) {
      Array.prototype.slice.call(document.body.querySelectorAll(pair[0])).forEach(function (old) {
        var e = document.createElement(pair[1]);
        for (var i = 0; i < old.attributes.length; i++) e.setAttribute(old.attributes[i].name, old.attributes[i].value);
        while (old.firstChild) e.appendChild(old.firstChild);
        old.replaceWith(e);
      });
    });
    if (saved) selectOffsets(saved.s, saved.e - saved.s);
  }

  function toggle(command) {
    document.execCommand(command, false, null);
    renameInline();
  }

  function selectOffsets(start, length) {
    var a = pointAt(start);
    var b = pointAt(start + length);
    var r = document.createRange();
    r.setStart(a.node, a.offset);
    r.setEnd(b.node, b.offset);
    select(r);
  }

  function matchesPattern(text, pattern) {
    // "*" any run, "?" one character, "[...]" a set; letters as given.
    var source = '';
    for (var i = 0; i < pattern.length; i++) {
      var c = pattern[i];
      if (c === '*') source += '.*';
      else if (c === '?') source += '.';
      else if (c === '[') {
        var close = pattern.indexOf(']', i);
        if (close < 0) source += '\\[';
        else {
          source += '[' + pattern.substring(i + 1, close).replace(/\\/g, '\\\\').replace(/^!/, '^') + ']';
          i = close;
        }
      } else source += c.replace(/[.+^${}()|\\]/g, '\\$&');
    }
    return new RegExp('^' + source + '$').test(text);
  }

  function classMatches(e, cls) {
    if (!cls) return true;
    var name = typeof e.className === 'string' ? e.className : '';
    if (cls.indexOf('*') >= 0 || cls.indexOf('?') >= 0) return matchesPattern(name, cls);
    return name.indexOf(cls) >= 0;
  }

  function ancestor(e, tag, cls, pattern) {
    for (var n = e; n && n.nodeType === Node.ELEMENT_NODE; n = n.parentElement) {
      var ok = pattern ? matchesPattern(n.tagName.toUpperCase(), tag.toUpperCase())
        : n.tagName.toUpperCase() === tag.toUpperCase();
      if (ok && classMatches(n, cls)) return n;
      if (n === document.body) break;
    }
    return null;
  }

  function containsOnlyClass(e, cls) {
    var name = typeof e.className === 'string' ? e.className : '';
    return !cls || name.indexOf(cls) >= 0;
  }

  function plainAncestor(tag, cls) {
    for (var n = current; n && n.nodeType === Node.ELEMENT_NODE; n = n.parentElement) {
      if (n.tagName.toUpperCase() === tag.toUpperCase() && containsOnlyClass(n, cls)) return n;
      if (n === document.body) break;
    }
    return null;
  }

  // The selection text without one inline wrapper (a span, strong or em
  // around the whole selection), unless its end belongs to a note call.
  function stripInlineWrapper(text) {
    var lower = text.toLowerCase();
    if (!(lower.indexOf('<span') === 0 || lower.indexOf('<strong>') === 0 || lower.indexOf('<em>') === 0)) return text;
    var closing = lower.indexOf('<span') === 0 ? '</span>' : lower.indexOf('<strong>') === 0 ? '</strong>' : '</em>';
    var body = text.substring(text.indexOf('>') + 1);
    var lowerBody = body.toLowerCase();
    if (lowerBody.endsWith('</span></span>')) {
      var pairAt = body.length - 14;
      var gt = body.lastIndexOf('>', pairAt - 1);
      if (/^N[0-9]$/.test(body.substring(gt + 1, pairAt))) return body;
    }
    if (lowerBody.endsWith(closing)) body = body.substring(0, body.length - closing.length);
    return body;
  }

  function wrapSelection(tag, attributes, cls, style, tableTest) {
    if (!tag) return false;
    var text = selectionHtml();
    var upper = tag.toUpperCase();
    if (upper === 'P' || upper === 'DIV') text = stripInlineWrapper(text);
    if (tableTest && /<t[dr][\s>]/i.test(text)) return false;
    if (!text && current && current.tagName.toUpperCase() === upper) {
      current.className = cls;
      return true;
    }
    var html = '<' + tag + (attributes ? ' ' + attributes : '') + (cls ? ' class="' + cls + '"' : '') +
      (style ? ' style="' + style + '"' : '') + '>' + text + '</' + tag + '>';
    return insertHtml(html);
  }

  function unwrap(e) {
    var parent = e.parentNode;
    while (e.firstChild) parent.insertBefore(e.firstChild, e);
    e.remove();
  }

  function unwrapCurrent() {
    if (!current) return false;
    var e = current;
    if (documentId && e.id === documentId) return false;
    Array.prototype.slice.call(e.querySelectorAll('span.vr-end-info')).forEach(function (s) {
      if (s.getAttribute('vr') === 'info' && s.childNodes.length === 0) s.remove();
    });
    if (documentId && e.querySelector('#' + CSS.escape(documentId))) return false;
    if (!e.childNodes.length) return false;
    unwrap(e);
    current = null;
    hover = null;
    return true;
  }

  // The text of the body from the selection's end on, searched without
  // regard to case over its text nodes; the match is selected.
  function findText(text) {
    if (!text || !document.body) return false;
    var range = selectionRange();
    if (!range) return false;
    var from = offsetOf(range.endContainer, range.endOffset);
    if (!range.collapsed) from = offsetOf(range.startContainer, range.startOffset) + 1;
    var all = '';
    var w = walker();
    for (var n = w.nextNode(); n; n = w.nextNode()) all += n.nodeType === Node.TEXT_NODE ? n.data : '\n';
    var at = all.toLowerCase().indexOf(text.toLowerCase(), from);
    if (at < 0) {
      selectOffsets(1, 0);
      searchRange = null;
      return false;
    }
    selectOffsets(at, text.length);
    searchRange = selectionRange();
    return true;
  }

  function findInRange(text) {
    // The next occurrence from the start of the selection.
    var range = selectionRange();
    if (!text || !range) return false;
    var from = offsetOf(range.startContainer, range.startOffset);
    var all = '';
    var w = walker();
    for (var n = w.nextNode(); n; n = w.nextNode()) all += n.nodeType === Node.TEXT_NODE ? n.data : '\n';
    var at = all.toLowerCase().indexOf(text.toLowerCase(), from);
    if (at < 0) return false;
    selectOffsets(at, text.length);
    return true;
  }

  // ---------------------------------------------------------------- commands

  var commands = {
    editedHtml: function () { return editedHtml(); },
    loadedHtml: function () { return loadedHtml === null ? editedHtml() : loadedHtml; },
    // The content of one element of the page, as the edited HTML is written.
    innerHtmlOf: function (a) {
      var e = document.getElementById(a.id);
      return e ? fragmentHtml(e).trim() : null;
    },
    bodyHtml: function () { return document.body ? document.body.innerHTML : ''; },
    setDesignMode: function (a) { document.designMode = a.on ? 'on' : 'off'; return true; },
    focus: function () { window.focus(); if (document.body) document.body.focus(); return true; },
    hideFocus: function () { if (current) current.setAttribute('data-vr-nofocus', '1'); return true; },
    setSelectedText: function (a) {
      var r = selectionRange();
      if (!a.text || !r) return false;
      r.deleteContents();
      r.insertNode(document.createTextNode(a.text));
      return true;
    },
    selectRange: function (a) {
      getSelection().removeAllRanges();
      if (a.start === -1) return true;
      selectOffsets(a.start, a.length);
      window.focus();
      return true;
    },
    selectionHtml: function () {
      var html = selectionHtml();
      return html;
    },
    currentElementHtml: function () {
      if (!current) return '';
      if (current.localName === 'body') return selectionHtml().trim();
      return fragmentHtml(current);
    },
    copySelection: function () {
      var s = getSelection();
      if (!s.rangeCount || s.isCollapsed) return null;
      return selectionHtml().replace(/\r\n/g, '');
    },
    deleteSelection: function () { document.execCommand('delete', false, null); return true; },
    insertHtml: function (a) { return insertHtml(a.html); },
    setOuterHtml: function (a) {
      var e = element(a.h);
      if (!e) return insertHtml(a.html);
      try {
        e.outerHTML = a.html;
        return true;
      } catch (err) {
        return false;
      }
    },
    removeElement: function (a) { var e = element(a.h); if (e) e.remove(); return true; },
    wrapSelection: function (a) { return wrapSelection(a.tag, a.attributes, a.cls, a.style, a.tableTest); },
    unwrapCurrent: function () { return unwrapCurrent(); },
    unwrapAncestor: function (a) {
      var e = plainAncestor(a.tag, a.cls);
      if (!e || e === document.body) return false;
      unwrap(e);
      return true;
    },
    removeAncestor: function (a) {
      var e = plainAncestor(a.tag, a.cls);
      if (!e || e === document.body) return false;
      e.remove();
      current = null;
      return true;
    },
    setCurrent: function (a) { current = a.h ? element(a.h) : null; if (!a.h) hover = null; return true; },
    setHover: function (a) { hover = a.h ? element(a.h) : null; return true; },
    setCurrentClass: function (a) { if (current) current.className = a.cls; return true; },
    getAttribute: function (a) {
      var e = element(a.h);
      return e ? e.getAttribute(a.name) || '' : '';
    },
    setAttribute: function (a) {
      var e = element(a.h);
      if (!e) return false;
      e.setAttribute(a.name, a.value);
      return true;
    },
    findChild: function (a) {
      var parent = element(a.h);
      if (!parent) return 0;
      for (var i = 0; i < parent.children.length; i++) {
        var c = parent.children[i];
        if (c.tagName.toUpperCase() === a.tag.toUpperCase() && classMatches(c, a.cls)) return handle(c);
      }
      return 0;
    },
    hasAncestor: function (a) { var e = element(a.h); return !!(e && ancestor(e, a.tag, a.cls, true)); },
    ancestorChildrenHtml: function (a) {
      var e = plainAncestor(a.tag, a.cls);
      if (!e) return [];
      return Array.prototype.map.call(e.children, function (c) { return fragmentHtml(c); });
    },
    scrollToAnchor: function (a) {
      var anchors = document.querySelectorAll('a[name]');
      for (var i = 0; i < anchors.length; i++) {
        if (anchors[i].getAttribute('name') === a.name) {
          anchors[i].scrollIntoView(true);
          return true;
        }
      }
      return false;
    },
    toggleBold: function () { toggle('bold'); return true; },
    toggleItalic: function () { toggle('italic'); return true; },
    orderedList: function () { return document.execCommand('insertOrderedList', false, null); },
    unorderedList: function () { return document.execCommand('insertUnorderedList', false, null); },
    execCommand: function (a) { return document.execCommand(a.command, !!a.prompt, a.input || null); },
    findText: function (a) { return findText(a.text); },
    findInRange: function (a) { return findInRange(a.text); },
    collapseFound: function () {
      if (!searchRange) return false;
      var r = selectionRange();
      if (r) {
        r.collapse(false);
        select(r);
      }
      return true;
    },
    bodyText: function () { return document.body ? document.body.innerText : ''; },
    replaceSelection: function (a) { return insertHtml(escapeText(a.text, false)); },
    typeText: function (a) { return document.execCommand('insertText', false, a.text); }
  };

  // One command: {gen, op, args} in, {ok, result, state} out (as JSON texts).
  function call(json) {
    var request = JSON.parse(json);
    if (request.gen !== generation) return JSON.stringify({stale: true, gen: generation});
    var command = commands[request.op];
    if (!command) return JSON.stringify({ok: false, error: 'unknown command ' + request.op});
    var result;
    try {
      result = command(request.args || {});
    } catch (err) {
      return JSON.stringify({ok: false, error: String(err), state: snapshot()});
    }
    return JSON.stringify({ok: true, result: result === undefined ? null : result, state: snapshot()});
  }

  window.vrEditor = {call: call, generation: generation};

  // ---------------------------------------------------------------- events

  function keySource() {
    var r = selectionRange();
    return r ? elementOfNode(r.startContainer) : document.body;
  }

  function listen(type, record, passive) {
    document.addEventListener(type, function (event) {
      if (record === 'current') current = event.target && event.target.nodeType === Node.ELEMENT_NODE ? event.target : current;
      else if (record === 'current-key') current = keySource();
      else if (record === 'both') { current = event.target; hover = event.target; }
      else if (record === 'hover') hover = event.target;
      if (!passive) event.stopPropagation();
      push(type);
    }, true);
  }

  function install() {
    document.execCommand('defaultParagraphSeparator', false, 'p');
    var style = document.createElement('style');
    style.textContent = '[data-vr-nofocus]{outline:none}';
    (document.head || document.documentElement).appendChild(style);
    if (query.get('vrdesign') === '1') document.designMode = 'on';
    loadedHtml = editedHtml();
    // Any change of the document's content after the load; the core's own
    // focus marks are none.
    new MutationObserver(function (records) {
      for (var i = 0; i < records.length; i++) {
        var r = records[i];
        if (r.type !== 'attributes' || r.attributeName.indexOf('data-vr-') !== 0) {
          changed = true;
          return;
        }
      }
    }).observe(document.body || document.documentElement,
               {childList: true, subtree: true, characterData: true, attributes: true});
    // Enter starts a paragraph, Shift+Enter breaks the line.
    document.addEventListener('keydown', function (event) {
      keyCount++;
      if (event.key === 'Enter' && !event.isComposing && document.designMode === 'on') {
        event.preventDefault();
        document.execCommand(event.shiftKey ? 'insertLineBreak' : 'insertParagraph', false, null);
      }
    }, true);
    listen('click', 'current', false);
    listen('mouseup', 'both', false);
    listen('keyup', 'current-key', false);
    listen('keypress', 'current-key', false);
    listen('dblclick', null, true);
    listen('mouseover', 'hover', true);
    listen('mouseout', null, true);
    listen('keydown', null, true);
    listen('beforeinput', null, true);
    listen('input', null, true);
    document.addEventListener('selectionchange', pushSoon);
    // Bold and italic typed by the browser's own keys are written as strong and em.
    document.addEventListener('input', renameInline, true);
  }

  install();
  new QWebChannel(qt.webChannelTransport, function (channel) {
    host = channel.objects.vrHost;
    host.ready(generation, JSON.stringify(snapshot()));
  });
})();
