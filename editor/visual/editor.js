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
  // The text typed since the last snapshot, and whether bookmark anchors
  // changed since the list was last sent (the editor keeps the list it had).
  var typed = '';
  var anchorsChanged = true;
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

  // The text before the point, measured by the browser itself, plus one for
  // each line break and picture before it: no walk over the document's nodes
  // in script, so that a key costs the same at the end of a long topic.
  function offsetOf(container, offset) {
    if (!document.body || !container) return 0;
    var r = document.createRange();
    try {
      r.setStart(document.body, 0);
      r.setEnd(container, offset);
    } catch (err) {
      return 0;
    }
    var total = r.toString().length;
    var marks = document.body.getElementsByTagName('br');
    for (var i = 0; i < marks.length; i++) if (r.intersectsNode(marks[i])) total++;
    marks = document.body.getElementsByTagName('img');
    for (var j = 0; j < marks.length; j++) if (r.intersectsNode(marks[j])) total++;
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

  function closest(e, selector) {
    return e && e.closest ? e.closest(selector) : null;
  }

  // The table cell at the caret, for the property bar.
  function cellInfo(e) {
    var td = closest(e, 'td');
    if (!td || !document.body.contains(td)) return null;
    var tr = closest(td, 'tr');
    var table = closest(td, 'table');
    var caption = table ? table.querySelector(':scope > caption') : null;
    return {
      td: td.className || '',
      width: td.getAttribute('width') || '',
      tr: tr ? tr.className || '' : '',
      table: table ? table.className || '' : '',
      vr: table ? table.getAttribute('vr') || '' : '',
      caption: caption ? fragmentHtml(caption) : ''
    };
  }

  function bookmarkNames() {
    var names = [];
    var seen = new Set();
    document.querySelectorAll('a.vr-signet-link[name]').forEach(function (a) {
      var name = a.getAttribute('name');
      if (name && !seen.has(name)) {
        seen.add(name);
        names.push(name);
      }
    });
    return names;
  }

  function snapshot(event) {
    var range = selectionRange();
    var selected = range ? elementOfNode(range.commonAncestorContainer) : null;
    var type = 'None';
    if (range && !range.collapsed) {
      var only = range.startContainer === range.endContainer && range.endOffset === range.startOffset + 1 &&
        range.startContainer.nodeType === Node.ELEMENT_NODE ? range.startContainer.childNodes[range.startOffset] : null;
      type = only && only.localName === 'img' ? 'Control' : 'Text';
    }
    var start = range ? offsetOf(range.startContainer, range.startOffset) : 0;
    var end = range && !range.collapsed ? offsetOf(range.endContainer, range.endOffset) : start;
    // The selection's HTML is only made for a selection: a caret costs nothing.
    var html = range && !range.collapsed ? selectionHtml() : '';
    var state = {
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
      hover: hover && hover.isConnected ? handle(hover) : 0,
      hoverChain: hover && hover.isConnected ? chain(hover) : [],
      selEmpty: html === '',
      selAngle: html.indexOf('&lt;') >= 0 || html.indexOf('&gt;') >= 0,
      cell: cellInfo(selected),
      event: event ? event.type : '',
      key: event && event.keyCode ? event.keyCode : 0,
      typed: typed
    };
    typed = '';
    if (anchorsChanged) {
      anchorsChanged = false;
      state.bookmarks = bookmarkNames();
    }
    return state;
  }

  function push(kind, event) {
    if (host) host.event(generation, kind, JSON.stringify(snapshot(event)));
  }

  // ---------------------------------------------------------------- caret context

  // The element tests the editor's guards use, in the order of its context
  // kinds: the first rule that matches anywhere in the ancestry wins.
  var KINDS = [[18, 'span', /^vr-composant/], [15, 'span', 'vr-balise'], [16, 'span', 'vr-web'],
    [1, 'span', 'vr-note'], [17, 'span', 'vr-champ'], [10, 'a', 'vr-signet-link'], [12, 'a', null],
    [20, 'h1,h2,h3,h4,h5,h6', null], [9, 'td', null], [13, 'p', null], [14, 'pre', null],
    [8, 'div', 'vr-bloc-legende'], [4, 'div', 'vr-if-condition'], [3, 'div', 'vr-if'],
    [6, 'div', 'vr-bloc-expand'], [7, 'div', 'vr-div'], [2, 'div', 'vr-tag-html'], [11, 'div', /^info-/]];

  function kindMatches(e, rule) {
    if (rule[1].split(',').indexOf(e.localName) < 0) return false;
    var cls = typeof e.className === 'string' ? e.className : '';
    if (rule[2] === null) return true;
    if (rule[2] instanceof RegExp) return rule[2].test(cls);
    return cls.indexOf(rule[2]) >= 0;
  }

  function contextKind(e) {
    for (var i = 0; i < KINDS.length; i++) {
      for (var n = e; n && n.nodeType === Node.ELEMENT_NODE; n = n.parentElement) {
        if (kindMatches(n, KINDS[i])) return KINDS[i][0];
        if (n === document.body) break;
      }
    }
    return 0;
  }

  function selectionElement() {
    var r = selectionRange();
    return r ? elementOfNode(r.commonAncestorContainer) : null;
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

  // ---------------------------------------------------------------- objects removed

  function skipEntity(e) {
    while (e && e.id === 'vr-entity' && e.parentElement) e = e.parentElement;
    return e;
  }

  function nonEditableAncestor(e) {
    for (var n = e; n && n !== document.body; n = n.parentElement) {
      if ((n.getAttribute('contenteditable') || '').toLowerCase() === 'false') return n;
    }
    return null;
  }

  // A condition block gives up its frame: its condition text and end
  // markers go, the content of both branches stays in the text.
  function unwrapCondition(block) {
    Array.prototype.slice.call(block.children).forEach(function (child) {
      if (child.classList.contains('vr-if-condition')) child.remove();
    });
    block.querySelectorAll(':scope > span.vr-end-if').forEach(function (s) { s.remove(); });
    Array.prototype.slice.call(block.children).forEach(function (child) {
      if (!child.classList.contains('vr-else')) return;
      child.querySelectorAll(':scope > span.vr-end-else').forEach(function (s) { s.remove(); });
      var first = child.firstChild;
      if (first && first.nodeType === Node.TEXT_NODE && first.data.charAt(0) === '\u00A0') {
        first.data = first.data.substring(1);
        if (!first.data) first.remove();
      }
      unwrap(child);
    });
    unwrap(block);
  }

  // An expandable section becomes the content of its body (its second
  // child, or its only one).
  function unwrapExpand(section) {
    var children = section.children;
    var body = children.length >= 2 ? children[1] : children.length === 1 ? children[0] : null;
    if (body) {
      while (body.firstChild) section.parentNode.insertBefore(body.firstChild, section);
    }
    section.remove();
  }

  var FORMATTING = new Set(['strong', 'em', 'b', 'i', 'u', 'span', 'font', 'sup', 'sub', 'code']);

  // Removes or unwraps the object at the caret; `kind` is the editor's
  // context kind. With `formatOnly` only a formatting element is unwrapped
  // (a block made around the selection never takes an object with it).
  function removeObject(kind, formatOnly) {
    var e = skipEntity(current);
    var result = {done: false, note: null};
    if (!e || e === document.body || (documentId && e.id === documentId)) return result;
    if (formatOnly) {
      if (nonEditableAncestor(e) || !FORMATTING.has(e.localName) || (e.getAttribute('vr') || '').indexOf('p:') === 0)
        return result;
      unwrap(e);
      current = null;
      result.done = true;
      return result;
    }
    var locked = nonEditableAncestor(e);
    if (locked && kind !== 6) {
      locked.remove();
      current = null;
      result.done = true;
      return result;
    }
    if (kind === 4 || (kind === 17 && !e.className)) e = e.parentElement || e;
    var marker = e.getAttribute('vr') || '';
    if (marker && e.id !== 'vr-entity') {
      var lower = marker.toLowerCase();
      if (kind === 1) {
        var note = closest(e, 'span.vr-note');
        if (note) {
          result.note = note.textContent;
          note.remove();
        }
      } else if (lower.indexOf('if:') === 0) {
        unwrapCondition(e);
      } else if (lower.indexOf('fig.spr') === 0 || lower.indexOf('thumbnailimage.spr') === 0) {
        var figure = closest(e, 'div.vr-bloc-legende');
        if (figure) figure.remove();
      } else if (lower.indexOf('expand.spr') === 0) {
        var section = closest(e, 'div.vr-bloc-expand');
        if (section) unwrapExpand(section);
      } else if (e.childNodes.length) {
        unwrap(e);
      } else {
        e.remove();
      }
      current = null;
      hover = null;
      result.done = true;
      return result;
    }
    if (kind === 14 || e.className) {
      if (e.childNodes.length) unwrap(e); else e.remove();
      result.done = true;
    }
    current = null;
    hover = null;
    return result;
  }

  // The selection's lines for a list: each paragraph, item or division of
  // the selection is one line (its content), and line breaks cut the rest.
  // Empty lines are dropped.
  function selectionLines() {
    var range = selectionRange();
    if (!range || range.collapsed) return [];
    var lines = [];
    var line = [];
    function flush() {
      var html = line.join('');
      line = [];
      var probe = document.createElement('div');
      probe.innerHTML = html;
      if (probe.textContent.trim() !== '' || probe.querySelector('img')) lines.push(html.trim());
    }
    function walk(node) {
      for (var n = node.firstChild; n; n = n.nextSibling) {
        if (n.nodeType === Node.ELEMENT_NODE && n.localName === 'br') { flush(); continue; }
        if (n.nodeType === Node.ELEMENT_NODE && BLOCKS.has(n.localName) && n.localName !== 'td') {
          flush();
          walk(n);
          flush();
          continue;
        }
        if (n.nodeType === Node.ELEMENT_NODE && (n.localName === 'ul' || n.localName === 'ol')) {
          flush();
          walk(n);
          continue;
        }
        var out = [];
        serializeNode(n, out);
        line.push(out.join(''));
      }
    }
    walk(range.cloneContents());
    flush();
    return lines;
  }

  // The selection's HTML without the empty paragraphs the browser leaves at
  // its edges (a left-aligned paragraph with nothing in it).
  function selectionHtmlWithoutEmptyParagraphs() {
    var range = selectionRange();
    if (!range) return '';
    var fragment = range.cloneContents();
    Array.prototype.slice.call(fragment.querySelectorAll('p')).forEach(function (p) {
      if (p.textContent === '' && !p.querySelector('img, br, span, a')) p.remove();
    });
    return fragmentHtml(fragment);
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
    // The table commands of the property bar, on the cell that holds the
    // selection. Rows with fewer cells than the table's widest are common in
    // pasted tables: a new column is appended to them, a deleted one is
    // skipped there, and every row is changed or none is.
    tableCommand: function (a) {
      var start = selectionElement() || current;
      var table = start ? ancestor(start, 'TABLE', '', false) : null;
      if (!table) return null;
      var cell = ancestor(start, 'TD', '', false) || ancestor(start, 'TH', '', false);
      var row = ancestor(start, 'TR', '', false);
      if (cell && ancestor(cell, 'TABLE', '', false) !== table) cell = null;
      if (row && ancestor(row, 'TABLE', '', false) !== table) row = null;
      var answer = { table: handle(table), n: row ? row.cells.length : 0, c: cell ? cell.cellIndex : -1, removed: false };
      var rows = Array.prototype.slice.call(table.rows).filter(function (r) {
        return ancestor(r, 'TABLE', '', false) === table;
      });
      var removeTable = function () {
        table.remove();
        current = null;
        hover = null;
        answer.removed = true;
      };
      switch (a.op) {
        case 'addRow':
          if (!row) return null;
          var added = row.parentNode.insertBefore(document.createElement('tr'), row.nextSibling);
          for (var i = 0; i < row.cells.length; i++) added.insertCell(0);
          break;
        case 'deleteRow':
          if (!row) return null;
          row.remove();
          if (!table.rows.length) removeTable();
          break;
        case 'addColumn':
          if (!row || !cell) return null;
          rows.forEach(function (r) { r.insertCell(Math.min(answer.c + 1, r.cells.length)); });
          break;
        case 'deleteColumn':
          if (!row || !cell) return null;
          for (var k = 0; k < rows.length; k++) {
            var r = rows[k];
            if (r.cells.length <= answer.c) continue;
            if (r.cells.length === 1) {
              if (table.rows.length === 1) { removeTable(); break; }
              r.remove();
            } else {
              r.deleteCell(answer.c);
            }
          }
          if (!answer.removed && !table.rows.length) removeTable();
          break;
        case 'setWidth':
        case 'setClass':
          if (!cell) return null;
          rows.forEach(function (r) {
            if (r.cells.length <= answer.c) return;
            if (a.op === 'setWidth') r.cells[answer.c].setAttribute('width', a.value);
            else r.cells[answer.c].className = a.value;
          });
          break;
        default:
          return null;
      }
      return answer;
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
    removeObject: function (a) { return removeObject(a.kind, !!a.formatOnly); },
    // HTML from the clipboard, written as the edited HTML is, without what
    // never belongs in a topic: scripts, styles, frames, the head, event
    // attributes and script addresses. Parsed inert (nothing runs or loads).
    cleanHtml: function (a) {
      var t = document.createElement('template');
      t.innerHTML = a.html || '';
      t.content.querySelectorAll('script, style, link, meta, title, head, iframe, frame, frameset, object, embed, ' +
        'applet, base, noscript, template').forEach(function (e) { e.remove(); });
      var walk = document.createTreeWalker(t.content, NodeFilter.SHOW_ELEMENT | NodeFilter.SHOW_COMMENT);
      var drop = [];
      for (var n = walk.nextNode(); n; n = walk.nextNode()) {
        if (n.nodeType === Node.COMMENT_NODE) { drop.push(n); continue; }
        Array.prototype.slice.call(n.attributes).forEach(function (attr) {
          var name = attr.name.toLowerCase();
          var value = attr.value.replace(/[\s\u0000-\u001f]/g, '').toLowerCase();
          if (name.indexOf('on') === 0 || name.indexOf('data-vr-') === 0 ||
              ((name === 'href' || name === 'src' || name === 'action' || name === 'formaction') &&
               (value.indexOf('javascript:') === 0 || value.indexOf('vbscript:') === 0))) {
            n.removeAttribute(attr.name);
          }
        });
      }
      drop.forEach(function (c) { c.remove(); });
      return fragmentHtml(t.content).trim();
    },
    selectionLines: function () { return selectionLines(); },
    selectionHtmlClean: function () { return selectionHtmlWithoutEmptyParagraphs(); },
    bookmarks: function () { return bookmarkNames(); },
    // The current element made the element that holds the selection.
    currentFromSelection: function () { current = selectionElement(); return true; },
    // Inserts HTML in place of the nearest ancestor of the current element
    // of that tag and class (a part of its class attribute), or at the
    // selection when there is none.
    replaceAncestor: function (a) {
      var e = null;
      for (var n = current; n && n !== document.body && n.nodeType === Node.ELEMENT_NODE; n = n.parentElement) {
        if (n.localName === a.tag && (n.className || '').indexOf(a.cls) >= 0) { e = n; break; }
      }
      if (!e) return insertHtml(a.html);
      var fragment = parseHtml(a.html);
      var last = fragment.lastChild;
      e.replaceWith(fragment);
      current = null;
      if (last && last.parentNode) {
        var after = document.createRange();
        after.setStartAfter(last);
        after.collapse(true);
        select(after);
      }
      return true;
    },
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

  // One snapshot for each key release, click and mouse-up; the other events
  // only record where they happened (a double click is announced without
  // one: the click before it brought the state).
  function listen(type, record, passive, send) {
    document.addEventListener(type, function (event) {
      if (record === 'current') current = event.target && event.target.nodeType === Node.ELEMENT_NODE ? event.target : current;
      else if (record === 'current-key') {
        // The caret moved by the keyboard: the element under the mouse no
        // longer tells where the author works.
        current = keySource();
        hover = null;
      }
      else if (record === 'both') { current = event.target; hover = event.target; }
      else if (record === 'hover') hover = event.target;
      if (!passive) event.stopPropagation();
      if (send === 'state') push(type, event);
      else if (send === 'bare' && host) host.event(generation, type, '');
    }, true);
  }

  // What may not be typed where the caret is: notes, condition texts,
  // bookmark anchors, tag markers and fields hold no typed text.
  var LOCKED = new Set([1, 4, 10, 15, 17]);

  function holdsAnchor(node) {
    if (node.nodeType !== Node.ELEMENT_NODE) return false;
    return (node.localName === 'a' && node.classList.contains('vr-signet-link')) ||
      !!node.querySelector('a.vr-signet-link');
  }

  // Whether a change of the document may have added, removed or renamed a
  // bookmark anchor: typing text changes none.
  function touchesAnchors(record) {
    if (record.type === 'characterData') return false;
    if (record.type === 'attributes') {
      var t = record.target;
      return t.localName === 'a' && (record.attributeName === 'name' || record.attributeName === 'class');
    }
    for (var i = 0; i < record.addedNodes.length; i++) if (holdsAnchor(record.addedNodes[i])) return true;
    for (var j = 0; j < record.removedNodes.length; j++) if (holdsAnchor(record.removedNodes[j])) return true;
    return false;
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
        if (!anchorsChanged && touchesAnchors(r)) anchorsChanged = true;
        if (r.type !== 'attributes' || r.attributeName.indexOf('data-vr-') !== 0) changed = true;
      }
    }).observe(document.body || document.documentElement,
               {childList: true, subtree: true, characterData: true, attributes: true});
    // Enter: nothing in a heading; a new paragraph (or item) in a paragraph
    // or a list item, Shift or not; elsewhere a line break, and Shift+Enter
    // a paragraph. Ctrl+Enter aligns the paragraph (the editor does it).
    document.addEventListener('keydown', function (event) {
      keyCount++;
      if (event.key === 'Enter' && !event.isComposing && document.designMode === 'on') {
        event.preventDefault();
        if (event.ctrlKey) return;
        var at = selectionElement();
        if (!at || closest(at, 'h1,h2,h3,h4,h5,h6')) return;
        if (LOCKED.has(contextKind(at))) return;
        var paragraph = closest(at, 'p, li') || event.shiftKey;
        document.execCommand(paragraph ? 'insertParagraph' : 'insertLineBreak', false, null);
      }
    }, true);
    // Typing is swallowed where no text may be typed.
    document.addEventListener('beforeinput', function (event) {
      var type = event.inputType || '';
      if (type.indexOf('insert') !== 0) return;
      var at = selectionElement();
      if (at && LOCKED.has(contextKind(at))) {
        event.preventDefault();
        return;
      }
      if (type === 'insertText' && event.data) typed += event.data;
    }, true);
    // The editor pastes itself, from the clipboard's formats (the page never
    // takes the engine's paste).
    document.addEventListener('paste', function (event) { event.preventDefault(); }, true);
    document.addEventListener('drop', function (event) { event.preventDefault(); }, true);
    listen('click', 'current', false, 'state');
    listen('mouseup', 'both', false, 'state');
    listen('keyup', 'current-key', false, 'state');
    listen('dblclick', null, true, 'bare');
    listen('mouseover', 'hover', true, null);
    // Bold and italic typed by the browser's own keys are written as strong and em.
    document.addEventListener('input', renameInline, true);
  }

  install();
  new QWebChannel(qt.webChannelTransport, function (channel) {
    host = channel.objects.vrHost;
    host.ready(generation, JSON.stringify(snapshot()));
  });
})();
