"use strict";
// The web report's page: reads the data in the script element above, shows the header, the tree
// and the procedure list, and grows call and caller trees from the links when they are opened.
// Every project text goes into the page through textContent, never as markup.
(function () {
  const D = JSON.parse(document.getElementById("data").textContent);
  const H = 20; // the height of a row, in pixels
  const EXPAND_LIMIT = 20000; // rows that "*" opens at most
  const HIT_LIMIT = 10000; // hits a search keeps for next and previous
  const $ = (id) => document.getElementById(id);
  const el = (tag, cls, text) => {
    const e = document.createElement(tag);
    if (cls) e.className = cls;
    if (text !== undefined) e.textContent = text;
    return e;
  };

  // ---- the nodes: the written plain nodes first, call nodes appended as they are grown
  const plainCount = D.t.length;
  const parent = [], kids = [], level = [], keyOf = [];
  const callProc = [], callShow = [], callRoot = [], callRows = [], callPath = [];
  const isOpen = new Uint8Array(plainCount);
  let openCall = [];
  const procOfNode = new Int32Array(plainCount).fill(-1);
  D.pn.forEach((n, p) => { if (n >= 0) procOfNode[n] = p; });
  const keyIndex = new Map();
  {
    const left = [], stack = [];
    for (let i = 0; i < plainCount; i++) {
      let p = -1;
      if (i < D.treeNodes) {
        while (stack.length && left[stack[stack.length - 1]] === 0) stack.pop();
        if (stack.length) { p = stack[stack.length - 1]; left[p]--; }
        left[i] = D.c[i];
        stack.push(i);
      }
      parent[i] = p;
      kids[i] = null;
      level[i] = p < 0 ? 0 : level[p] + 1;
      const k = D.k[i];
      keyOf[i] = k[0] === "." && p >= 0 ? keyOf[p] + k : k[0] === "=" ? k.slice(1) : k;
      if (i < D.treeNodes && !keyIndex.has(keyOf[i])) keyIndex.set(keyOf[i], i);
    }
  }
  const roots = [];
  for (let i = 0; i < D.treeNodes; i++) if (parent[i] < 0) roots.push(i);
  const plainKids = [];
  for (let i = 0; i < D.treeNodes; i++) plainKids[i] = [];
  for (let i = 0; i < D.treeNodes; i++) if (parent[i] >= 0) plainKids[parent[i]].push(i);
  const unticked = new Set(D.unticked);
  const frontier = D.frontier;

  const isCall = (n) => n >= plainCount;
  const procOf = (n) => (isCall(n) ? callProc[n - plainCount] : procOfNode[n]);
  const opened = (n) => (isCall(n) ? openCall[n - plainCount] === 1 : isOpen[n] === 1);
  const setOpen = (n, v) => { if (isCall(n)) openCall[n - plainCount] = v ? 1 : 0; else isOpen[n] = v ? 1 : 0; };
  function textOf(n) {
    if (!isCall(n)) return D.t[n];
    const p = callProc[n - plainCount];
    const t = D.t[D.pn[p]];
    return callShow[n - plainCount] ? t + "[" + D.members[D.pbracket[p]] + "]" : t;
  }
  const imageOf = (n) => D.i[isCall(n) ? D.pn[callProc[n - plainCount]] : n];

  // How many of its links a node standing for proc gets, at the path (root procedure, rows): all
  // of them above the depth limit, none once the load stopped growing trees before it.
  function takes(root, rows, proc) {
    const links = D.links[proc];
    if (!links || links.length === 0 || D.nothingGrows) return 0;
    const d = rows.length;
    if (d >= D.depth) return 0;
    if (frontier.length === 0) return links.length;
    const fd = frontier.length - 2;
    if (d < fd) return links.length;
    if (d > fd) return 0;
    let c = D.order[root] - D.order[frontier[0]];
    for (let j = 0; c === 0 && j < d; j++) c = rows[j] - frontier[j + 1];
    return c < 0 ? links.length : c > 0 ? 0 : Math.min(links.length, frontier[fd + 1]);
  }
  // Where a node's call children start: its procedure and rows, and the path as unticked names it.
  function callBase(n) {
    if (isCall(n)) { const c = n - plainCount; return [callRoot[c], callRows[c], callPath[c]]; }
    const p = procOfNode[n];
    return p < 0 || n >= D.treeNodes ? null : [p, [], String(p)];
  }
  function childrenOf(n) {
    if (kids[n]) return kids[n];
    const list = isCall(n) || n >= D.treeNodes ? [] : plainKids[n].slice();
    const base = D.mode ? callBase(n) : null;
    if (base) {
      const [root, rows, path] = base;
      const proc = procOf(n);
      const count = takes(root, rows, proc);
      for (let r = 0; r < count; r++) {
        const childPath = path + "/" + r;
        if (unticked.has(childPath)) continue;
        const link = D.links[proc][r];
        const id = plainCount + callProc.length;
        callProc.push(link >> 1);
        callShow.push(link & 1);
        callRoot.push(root);
        callRows.push(rows.concat(r));
        callPath.push(childPath);
        openCall.push(0);
        parent[id] = n;
        kids[id] = null;
        level[id] = level[n] + 1;
        list.push(id);
      }
    }
    kids[n] = list;
    return list;
  }
  // Whether a node has children, without growing them.
  function hasChildren(n) {
    if (kids[n]) return kids[n].length > 0;
    if (!isCall(n) && n < D.treeNodes && plainKids[n].length) return true;
    const base = D.mode ? callBase(n) : null;
    if (!base) return false;
    const count = takes(base[0], base[1], procOf(n));
    for (let r = 0; r < count; r++) if (!unticked.has(base[2] + "/" + r)) return true;
    return false;
  }

  // ---- the rows in view: the open part of the tree, in display order
  let rows = [];
  function appendVisible(n, out, limit) {
    // depth first, on a stack: a deep call chain needs no recursion
    const stack = [n];
    while (stack.length && out.length < limit) {
      const m = stack.pop();
      out.push(m);
      if (opened(m)) { const c = childrenOf(m); for (let i = c.length - 1; i >= 0; i--) stack.push(c[i]); }
    }
    return out;
  }
  function rebuildRows() {
    const out = [];
    for (const r of roots) appendVisible(r, out, Infinity);
    rows = out;
  }
  function rowOf(n) { return rows.indexOf(n); }
  function expandAt(i) {
    const n = rows[i];
    if (opened(n) || !hasChildren(n)) return;
    setOpen(n, true);
    const below = [];
    for (const c of childrenOf(n)) appendVisible(c, below, Infinity);
    rows = rows.slice(0, i + 1).concat(below, rows.slice(i + 1));
  }
  function collapseAt(i) {
    const n = rows[i];
    if (!opened(n)) return;
    setOpen(n, false);
    let j = i + 1;
    while (j < rows.length && level[rows[j]] > level[n]) j++;
    rows.splice(i + 1, j - i - 1);
  }
  // Opens the whole subtree of the row, up to EXPAND_LIMIT more rows; says when it stopped.
  function expandAllAt(i) {
    const n = rows[i];
    let added = 0, stopped = false;
    const stack = [n];
    while (stack.length) {
      const m = stack.pop();
      if (!hasChildren(m)) continue;
      const c = childrenOf(m);
      if (!opened(m)) {
        if (added + c.length > EXPAND_LIMIT) { stopped = true; continue; }
        setOpen(m, true);
        added += c.length;
      }
      for (let k = c.length - 1; k >= 0; k--) stack.push(c[k]);
    }
    let j = i + 1;
    while (j < rows.length && level[rows[j]] > level[n]) j++;
    const below = [];
    for (const c of childrenOf(n)) appendVisible(c, below, Infinity);
    rows = rows.slice(0, i + 1).concat(below, rows.slice(j));
    say(stopped ? "展開は上限の " + EXPAND_LIMIT + " 行で止めました (* をもう一度で続き)" : "");
  }

  // ---- drawing the tree: only the rows in sight are in the page
  const treeBox = $("tree"), treeSpacer = treeBox.firstElementChild;
  let selected = -1, matchProc = null, matchNode = null;
  const pool = [];
  function colourClass(n) { const l = level[n]; return l === 0 ? " c1" : l === 1 ? " c2" : l === 2 ? " c3" : ""; }
  function drawTree() {
    treeSpacer.style.height = rows.length * H + "px";
    const first = Math.max(0, Math.floor(treeBox.scrollTop / H) - 2);
    const last = Math.min(rows.length, first + Math.ceil(treeBox.clientHeight / H) + 5);
    let used = 0;
    for (let i = first; i < last; i++, used++) {
      let row = pool[used];
      if (!row) {
        row = el("div", "r");
        row.append(el("span", "tw"), el("span", "ic"), el("span", "tx"));
        row.setAttribute("role", "treeitem");
        treeBox.appendChild(row);
        pool.push(row);
      }
      const n = rows[i];
      row.hidden = false;
      row.dataset.row = i;
      row.style.top = i * H + "px";
      row.style.paddingLeft = level[n] * 16 + 2 + "px";
      const hit = matchProc && (isCall(n) ? matchCall(n) : matchNode[n]);
      row.className = "r" + colourClass(n) + (n === selected ? " sel" : "") + (hit ? " m" : "");
      const [tw, ic, tx] = row.children;
      tw.textContent = hasChildren(n) ? (opened(n) ? "▾" : "▸") : "";
      ic.className = "ic i" + imageOf(n);
      tx.textContent = textOf(n);
      row.setAttribute("aria-expanded", hasChildren(n) ? String(opened(n)) : "");
    }
    for (; used < pool.length; used++) pool[used].hidden = true;
  }
  let drawPending = false;
  function redraw() {
    if (drawPending) return;
    drawPending = true;
    requestAnimationFrame(() => { drawPending = false; if (view === "tree") drawTree(); else drawList(); });
  }
  treeBox.addEventListener("scroll", redraw);
  window.addEventListener("resize", redraw);

  function select(n, scroll) {
    selected = n;
    const i = rowOf(n);
    // the page must be tall enough before it can be scrolled there
    treeSpacer.style.height = rows.length * H + "px";
    if (i >= 0 && scroll) {
      const top = i * H;
      if (top < treeBox.scrollTop) treeBox.scrollTop = top;
      else if (top + H > treeBox.scrollTop + treeBox.clientHeight) treeBox.scrollTop = top + H - treeBox.clientHeight;
    }
    if (n >= 0) history.replaceState(null, "", "#" + fragmentOf(n));
    if (view === "tree") drawTree(); else redraw();
  }

  treeBox.addEventListener("click", (e) => {
    const row = e.target.closest(".r");
    if (!row) return;
    const i = +row.dataset.row;
    if (e.target.classList.contains("tw")) { opened(rows[i]) ? collapseAt(i) : expandAt(i); }
    select(rows[i], false);
    treeBox.focus({ preventScroll: true });
  });
  treeBox.addEventListener("dblclick", (e) => {
    const row = e.target.closest(".r");
    if (!row) return;
    const n = rows[+row.dataset.row];
    // a call node jumps to the procedure it stands for, when that is in the report
    if (isCall(n)) { const p = D.pn[procOf(n)]; if (p < D.treeNodes) reveal(p); }
    else { const i = +row.dataset.row; opened(n) ? collapseAt(i) : expandAt(i); redraw(); }
  });
  treeBox.addEventListener("keydown", (e) => {
    if (!rows.length) return;
    let i = rowOf(selected);
    if (i < 0) i = 0;
    const n = rows[i];
    const page = Math.max(1, Math.floor(treeBox.clientHeight / H) - 1);
    switch (e.key) {
      case "ArrowDown": i = Math.min(rows.length - 1, i + 1); break;
      case "ArrowUp": i = Math.max(0, i - 1); break;
      case "PageDown": i = Math.min(rows.length - 1, i + page); break;
      case "PageUp": i = Math.max(0, i - page); break;
      case "Home": i = 0; break;
      case "End": i = rows.length - 1; break;
      case "ArrowRight":
        if (hasChildren(n) && !opened(n)) expandAt(i); else if (hasChildren(n)) i++;
        break;
      case "ArrowLeft":
        if (opened(n)) collapseAt(i); else if (parent[n] >= 0) i = rowOf(parent[n]);
        break;
      case "Enter": opened(n) ? collapseAt(i) : expandAt(i); break;
      case "*": expandAllAt(i); break;
      default: return;
    }
    e.preventDefault();
    select(rows[i], true);
  });

  // ---- links: a plain node by its key, a call node by its procedure's key and rows
  const enc = (s) => encodeURIComponent(s).replace(/~/g, "%7E");
  function fragmentOf(n) {
    if (!isCall(n)) return enc(keyOf[n]);
    const c = n - plainCount;
    return enc(keyOf[D.pn[callRoot[c]]]) + "~" + callRows[c].join("~");
  }
  function nodeOfFragment(f) {
    const parts = f.split("~");
    let n;
    try { n = keyIndex.get(decodeURIComponent(parts[0])); } catch (e) { return -1; }
    if (n === undefined) return -1;
    for (let j = 1; j < parts.length; j++) {
      const r = +parts[j];
      const c = childrenOf(n).find((m) => isCall(m) && callRows[m - plainCount][j - 1] === r);
      if (c === undefined) return -1;
      n = c;
    }
    return n;
  }
  // Opens every node above n, shows it in the middle and selects it.
  function reveal(n) {
    showView("tree");
    for (let a = parent[n]; a >= 0; a = parent[a]) setOpen(a, true);
    rebuildRows();
    const i = rowOf(n);
    treeSpacer.style.height = rows.length * H + "px";
    treeBox.scrollTop = Math.max(0, i * H - treeBox.clientHeight / 2);
    select(n, true);
    treeBox.focus({ preventScroll: true });
  }
  function openFragment() {
    const f = location.hash.slice(1);
    if (!f) return;
    const n = nodeOfFragment(f);
    if (n >= 0) reveal(n); else say("リンク先のノードはこのレポートにありません");
  }
  window.addEventListener("hashchange", () => {
    if (selected < 0 || location.hash.slice(1) !== fragmentOf(selected)) openFragment();
  });

  // ---- search: the window's matching, NFKC with letter case folded
  const fold = (s) => s.normalize("NFKC").toLowerCase();
  // Every text as it is compared, and each procedure's as its call nodes show it with the member:
  // folded a piece at a time while the page is idle, the rest at the first search.
  const folded = new Array(plainCount), foldedShown = new Array(D.pn.length);
  let foldedUpTo = 0;
  function foldSome(count) {
    const total = plainCount + D.pn.length, end = Math.min(total, foldedUpTo + count);
    for (; foldedUpTo < end; foldedUpTo++) {
      if (foldedUpTo < plainCount) { folded[foldedUpTo] = fold(D.t[foldedUpTo]); continue; }
      const p = foldedUpTo - plainCount, n = D.pn[p];
      if (n >= 0) foldedShown[p] = fold(D.t[n] + "[" + D.members[D.pbracket[p]] + "]");
    }
    return foldedUpTo >= total;
  }
  const later = window.requestIdleCallback || ((f) => setTimeout(f, 50));
  const foldWhileIdle = () => { if (!foldSome(2000)) later(foldWhileIdle); };
  function matchCall(n) {
    const c = n - plainCount;
    return callShow[c] ? matchProc[2 * callProc[c] + 1] : matchProc[2 * callProc[c]];
  }
  let hits = [], hitCount = 0, hitAt = -1, lastQuery = "";
  // Walks the whole tree in display order, call trees included as they would grow, without
  // growing them: counts the hits and keeps the first HIT_LIMIT as paths.
  function search(query) {
    lastQuery = query;
    hits = []; hitCount = 0; hitAt = -1;
    if (!query) { matchProc = null; matchNode = null; showCount(); redraw(); return; }
    const q = fold(query);
    foldSome(Infinity);
    matchNode = new Uint8Array(plainCount);
    for (let i = 0; i < plainCount; i++) matchNode[i] = folded[i].includes(q) ? 1 : 0;
    matchProc = new Uint8Array(D.pn.length * 2);
    D.pn.forEach((n, p) => {
      if (n < 0) return;
      matchProc[2 * p] = matchNode[n];
      matchProc[2 * p + 1] = foldedShown[p].includes(q) ? 1 : 0;
    });
    const hit = (h) => { if (hits.length < HIT_LIMIT) hits.push(h); hitCount++; };
    memo = [];
    const plainStack = roots.slice().reverse();
    while (plainStack.length) {
      const n = plainStack.pop();
      if (matchNode[n]) hit([n]);
      const p = procOfNode[n];
      if (D.mode && p >= 0) walkCalls(p, hit);
      for (let i = plainKids[n].length - 1; i >= 0; i--) plainStack.push(plainKids[n][i]);
    }
    showCount();
    redraw();
  }
  // Below a node whose subtree grows the same wherever it stands (no unticked node under it, not on
  // the path to where the load stopped growing), the hits are counted once per procedure, depth and
  // limit, not walked: a walk goes only into subtrees that hold hits, until HIT_LIMIT are kept.
  let memo = null;
  function below(q, d, limit) {
    if (d >= limit) return 0;
    const slot = d * 16 + limit; // a table per depth and limit, by procedure; -1 not yet counted
    let known = memo[slot];
    if (!known) known = memo[slot] = new Float64Array(D.pn.length).fill(-1);
    if (known[q] >= 0) return known[q];
    let v = 0;
    for (const link of D.links[q]) {
      const t = link >> 1;
      v += matchProc[link & 1 ? 2 * t + 1 : 2 * t] + below(t, d + 1, limit);
    }
    known[q] = v;
    return v;
  }
  // The depth above which everything below the node grows whole; -1 on the way to the frontier.
  function limitFor(root, rows) {
    if (D.nothingGrows) return 0;
    if (frontier.length === 0) return D.depth;
    const fd = frontier.length - 2;
    let c = D.order[root] - D.order[frontier[0]];
    for (let j = 0; c === 0 && j < Math.min(rows.length, fd); j++) c = rows[j] - frontier[j + 1];
    if (c === 0 && rows.length <= fd) return -1;
    return Math.min(D.depth, c < 0 ? fd + 1 : fd);
  }
  const untickedAbove = new Set();
  for (const u of unticked) {
    const parts = u.split("/");
    for (let j = 1; j < parts.length; j++) untickedAbove.add(parts.slice(0, j).join("/"));
  }
  function walkCalls(root, hit) {
    const checkUnticked = unticked.size > 0;
    // the hits below the node at rows when its subtree is uniform and need not be walked; else -1
    const counted = (q, rows, name) => {
      if (checkUnticked && untickedAbove.has(name)) return -1;
      const limit = limitFor(root, rows);
      if (limit < 0) return -1;
      const v = below(q, rows.length, limit);
      return v === 0 || hits.length >= HIT_LIMIT ? v : -1;
    };
    const path = [];
    const first = counted(root, path, String(root));
    if (first >= 0) { hitCount += first; return; }
    const procs = [root], next = [0], ends = [takes(root, path, root)], names = [String(root)];
    while (procs.length) {
      const top = procs.length - 1;
      const r = next[top];
      if (r >= ends[top]) { procs.pop(); next.pop(); ends.pop(); names.pop(); path.pop(); continue; }
      next[top] = r + 1;
      const name = checkUnticked ? names[top] + "/" + r : "";
      if (checkUnticked && unticked.has(name)) continue;
      const link = D.links[procs[top]][r];
      const q = link >> 1;
      path.push(r);
      if (matchProc[link & 1 ? 2 * q + 1 : 2 * q]) hit([D.pn[root]].concat(path));
      const c = counted(q, path, name);
      if (c >= 0) { hitCount += c; path.pop(); continue; }
      procs.push(q); next.push(0); ends.push(takes(root, path, q)); names.push(name);
    }
  }
  // The node of a hit, grown when it lies in a call tree.
  function nodeOfHit(h) {
    let n = h[0];
    for (let j = 1; j < h.length; j++) {
      const c = childrenOf(n).find((m) => isCall(m) && callRows[m - plainCount][j - 1] === h[j]);
      if (c === undefined) return -1;
      n = c;
    }
    return n;
  }
  function showCount() {
    const c = $("count");
    if (view === "list") { c.textContent = listRows.length + "/" + listAll.length + " 件"; return; }
    if (!lastQuery) { c.textContent = ""; return; }
    c.textContent = hitCount ? (hitAt >= 0 ? hitAt + 1 + "/" : "") + hitCount + " 件" + (hitCount > hits.length ? " (巡回は先頭 " + hits.length + " 件)" : "") : "0 件";
  }
  function step(forward) {
    const query = $("q").value;
    if (query !== lastQuery) search(query);
    if (!hits.length) { say(query ? "見つかりません: " + query : ""); return; }
    let wrapped = false;
    if (forward) { hitAt++; if (hitAt >= hits.length) { hitAt = 0; wrapped = hits.length > 1; } }
    else { hitAt--; if (hitAt < 0) { hitAt = hits.length - 1; wrapped = hits.length > 1; } }
    const n = nodeOfHit(hits[hitAt]);
    if (n >= 0) reveal(n);
    $("q").focus();
    showCount();
    say(wrapped ? (forward ? "先頭から検索しました" : "末尾から検索しました") : "");
  }
  let typing = 0;
  $("q").addEventListener("input", () => {
    clearTimeout(typing);
    typing = setTimeout(() => {
      if (view === "list") filterList(); else if ($("q").value !== lastQuery) search($("q").value);
    }, 200);
  });
  $("q").addEventListener("keydown", (e) => {
    if (e.key === "Enter") { e.preventDefault(); if (view === "list") filterList(); else step(!e.shiftKey); }
    else if (e.key === "Escape") { $("q").value = ""; if (view === "list") filterList(); else search(""); }
  });
  $("next").addEventListener("click", () => step(true));
  $("prev").addEventListener("click", () => step(false));

  // ---- the procedure list: the ticked procedures, sortable, each row a jump to the tree
  const columns = [
    ["キー", (p) => keyOf[D.pn[p]]],
    ["プロシージャ", (p) => D.pname[p]],
    ["モジュール", (p) => D.members[D.pmember[p]]],
    ["スコープ", (p) => D.scopes[D.pscope[p]]],
    ["種類", (p) => D.kinds[D.pkind[p]]],
    ["行", (p) => D.pline[p], true],
    ["呼出元", (p) => D.pcallers[p], true],
    ["呼出先", (p) => D.pcallees[p], true],
    ["状態", (p) => D.states[D.pstate[p]]],
    ["要確認の理由", (p) => D.preason[p]],
  ];
  const REASON = columns.length - 1; // its cell is a link to the place the reason names
  const listAll = [];
  D.pn.forEach((n, p) => { if (n >= 0 && n < D.treeNodes) listAll.push(p); });
  let listRows = listAll.slice(), listSel = -1, sortColumn = -1, sortDir = 1;
  const listBox = $("listBody"), listSpacer = listBox.firstElementChild, listPool = [];
  const head = $("listHead");
  columns.forEach(([name], c) => {
    const cell = el("span", "w" + c, name);
    cell.setAttribute("role", "columnheader");
    cell.addEventListener("click", () => sortList(c));
    head.appendChild(cell);
  });
  // Every click turns the direction round, whichever column, the first one descending: as the
  // window's list sorts.
  function sortList(c) {
    sortDir = -sortDir;
    sortColumn = c;
    const [, value, numeric] = columns[c];
    // texts without regard to letter case, in code-point order otherwise
    const keyed = listRows.map((p) => [numeric ? value(p) : String(value(p)).toLowerCase(), p]);
    keyed.sort((a, b) => (a[0] < b[0] ? -1 : a[0] > b[0] ? 1 : 0) * sortDir || a[1] - b[1]);
    listRows = keyed.map((x) => x[1]);
    [...head.children].forEach((cell, j) => {
      cell.textContent = columns[j][0] + (j === c ? (sortDir > 0 ? " ▲" : " ▼") : "");
      cell.setAttribute("aria-sort", j === c ? (sortDir > 0 ? "ascending" : "descending") : "none");
    });
    redraw();
  }
  function filterList() {
    const q = fold($("q").value);
    listRows = q ? listAll.filter((p) => fold(keyOf[D.pn[p]] + "\n" + D.pname[p] + "\n" + D.members[D.pmember[p]]).includes(q)) : listAll.slice();
    if (sortColumn >= 0) { sortDir = -sortDir; sortList(sortColumn); }
    showCount();
    redraw();
  }
  function drawList() {
    listSpacer.style.height = listRows.length * H + "px";
    const first = Math.max(0, Math.floor(listBox.scrollTop / H) - 2);
    const last = Math.min(listRows.length, first + Math.ceil(listBox.clientHeight / H) + 5);
    let used = 0;
    for (let i = first; i < last; i++, used++) {
      let row = listPool[used];
      if (!row) {
        row = el("div", "lrow");
        row.setAttribute("role", "row");
        columns.forEach((_, c) => row.appendChild(el("span", "w" + c)));
        listBox.appendChild(row);
        listPool.push(row);
      }
      const p = listRows[i];
      row.hidden = false;
      row.dataset.row = i;
      row.style.top = i * H + "px";
      row.className = "lrow" + (p === listSel ? " sel" : "");
      columns.forEach(([, value], c) => { row.children[c].textContent = value(p); });
      row.children[REASON].className = "w" + REASON + (D.preasonAt[p] ? " reason" : "");
    }
    for (; used < listPool.length; used++) listPool[used].hidden = true;
  }
  listBox.addEventListener("scroll", redraw);
  listBox.addEventListener("click", (e) => {
    const row = e.target.closest(".lrow");
    if (!row) return;
    listSel = listRows[+row.dataset.row];
    // A reason to review leads to the place it names, the rest of the row to the procedure.
    if (e.target.closest(".reason")) {
      const n = keyIndex.get(D.preasonAt[listSel]);
      if (n === undefined) { say("リンク先のノードはこのレポートにありません"); return; }
      reveal(n);
      return;
    }
    reveal(D.pn[listSel]);
  });
  listBox.addEventListener("keydown", (e) => {
    let i = listRows.indexOf(listSel);
    if (e.key === "ArrowDown") i = Math.min(listRows.length - 1, i + 1);
    else if (e.key === "ArrowUp") i = Math.max(0, i - 1);
    else if (e.key === "Enter" && listSel >= 0) { reveal(D.pn[listSel]); e.preventDefault(); return; }
    else return;
    e.preventDefault();
    listSel = listRows[i];
    const top = i * H;
    if (top < listBox.scrollTop) listBox.scrollTop = top;
    else if (top + H > listBox.scrollTop + listBox.clientHeight) listBox.scrollTop = top + H - listBox.clientHeight;
    redraw();
  });

  // ---- views, header, footer
  let view = "tree";
  function showView(v) {
    view = v;
    $("tree").hidden = v !== "tree";
    $("list").hidden = v !== "list";
    $("tabTree").className = v === "tree" ? "on" : "";
    $("tabList").className = v === "list" ? "on" : "";
    $("tabTree").setAttribute("aria-selected", String(v === "tree"));
    $("tabList").setAttribute("aria-selected", String(v === "list"));
    if (v === "list") filterList(); else { showCount(); redraw(); }
  }
  $("tabTree").addEventListener("click", () => showView("tree"));
  $("tabList").addEventListener("click", () => showView("list"));
  function say(text) { $("msg").textContent = text; }

  for (const h of D.heads) {
    const table = el("table", "head-table");
    const rowOfHead = (caption, value, cls) => {
      const tr = table.insertRow();
      if (cls) tr.className = cls;
      tr.insertCell().textContent = caption;
      tr.insertCell().textContent = value;
    };
    rowOfHead("ファイル名", h.file);
    rowOfHead("パス", h.folder);
    rowOfHead("更新日時", h.modified);
    rowOfHead("表示:", h.shown);
    rowOfHead("種類:", h.kind, "kind");
    $("heads").appendChild(table);
    for (const note of h.notes) $("heads").appendChild(el("div", "note", note));
  }
  $("foot").append(el("div", "", "Created By \"" + D.foot.desc + "\" Ver" + D.foot.version), el("div", "", D.foot.at));
  if (D.mode) say((D.mode === 2 ? "逆引きツリー" : "呼出ツリー") + "は最深 " + D.depth + " 段");

  // The first screen: the projects and their folders open, members closed.
  for (const r of roots) { isOpen[r] = 1; for (const f of plainKids[r]) isOpen[f] = 1; }
  rebuildRows();
  if (location.hash.length > 1) openFragment(); else drawTree();
  later(foldWhileIdle);
  // What a test or a script reading the page can ask: the rows open now, as level and text.
  window.kestrune = { rows: () => rows.map((n) => [level[n], textOf(n)]) };
  document.body.dataset.ready = "1";
  // When the first screen was built, and drawn, from the start of navigation: for the benchmark.
  document.body.dataset.firstScreenMs = performance.now().toFixed(1);
  requestAnimationFrame(() => { document.body.dataset.firstScreenMs = performance.now().toFixed(1); });
})();
