// The toolbar button's popup: searches the collection as the person types and lists the
// subscribed, marked and recently visited bookmarks; a click opens one and counts the visit. One
// port to the host carries every request; the host answers them in order.
"use strict";

const searchKind = { keyword: 1, subscribed: 2, marked: 3, recent: 4 };
const typingPause = 200;

let port = null;
let waiting = [];
let portProblem = null;

function showProblem(line) {
  const problem = document.getElementById("problem");
  problem.textContent = line ?? "";
  problem.hidden = !line;
}

function openPort() {
  try {
    port = extensionApi.runtime.connectNative(VarneloHost.name);
  } catch {
    port = null;
    portProblem = VarneloHost.hostMissingLine;
    return;
  }
  port.onMessage.addListener((answer) => {
    const resolve = waiting.shift();
    if (resolve) resolve(answer);
  });
  port.onDisconnect.addListener(() => {
    port = null;
    portProblem = VarneloHost.hostMissingLine;
    for (const resolve of waiting.splice(0)) resolve({ ok: false, connectError: true });
    showProblem(portProblem);
  });
}

function ask(message) {
  if (!port) return Promise.resolve({ ok: false, connectError: true });
  return new Promise((resolve) => {
    waiting.push(resolve);
    port.postMessage(message);
  });
}

// The rows of an answer without the empty end row.
function rowsOf(answer) {
  return (answer.rows ?? []).filter((row) => Array.isArray(row) && (row[0] || row[1]));
}

// Counts the visit in Varnelo, as opening the bookmark there does, then opens it in a new tab.
// The bookmark opens even when the visit cannot be counted; the popup then stays and says why.
async function openBookmark(address, id) {
  if (!VarneloHost.isOpenableAddress(address)) return;
  const counted = Number.isSafeInteger(id) && id > 0 ? await ask({ command: "visit", id }) : { ok: true };
  const problem = VarneloHost.problemLine(counted, counted.connectError);
  showProblem(problem);
  await extensionApi.tabs.create({ url: address });
  if (!problem) window.close();
}

function showRows(sectionId, rows) {
  const section = document.getElementById(sectionId);
  const list = section.querySelector("ul");
  list.replaceChildren();
  for (const [title, address, id] of rows) {
    const item = document.createElement("li");
    const name = document.createElement("span");
    name.textContent = title || address;
    const shown = document.createElement("span");
    shown.className = "address";
    shown.textContent = address;
    item.append(name, shown);
    item.title = address;
    if (VarneloHost.isOpenableAddress(address)) item.addEventListener("click", () => openBookmark(address, id));
    else item.className = "blocked";
    list.append(item);
  }
  section.hidden = rows.length === 0;
}

// Runs one search, at most `limit` rows shown; false when it failed (the problem line is shown).
async function search(sectionId, kind, keywords = "", limit = Infinity) {
  const answer = await ask({ command: "mysearch", keywords, kind });
  const problem = VarneloHost.problemLine(answer, answer.connectError);
  if (problem) {
    showProblem(problem);
    showRows(sectionId, []);
    return false;
  }
  showProblem(null);
  showRows(sectionId, rowsOf(answer).slice(0, limit));
  return true;
}

let typingTimer = null;
let searchCount = 0;

function keywordsChanged() {
  clearTimeout(typingTimer);
  typingTimer = setTimeout(async () => {
    const keywords = document.getElementById("keywords").value.trim();
    const count = ++searchCount;
    if (!keywords) {
      showRows("found", []);
      return;
    }
    await search("found", searchKind.keyword, keywords);
    if (count === searchCount) document.body.dataset.searched = keywords;
  }, typingPause);
}

async function start() {
  openPort();
  document.getElementById("keywords").addEventListener("input", keywordsChanged);
  if (portProblem) {
    showProblem(portProblem);
  } else if (await search("subscribed", searchKind.subscribed)) {
    await search("marked", searchKind.marked);
    // The recently visited bookmarks only when the person's preference asks for them, as many as it says.
    const settings = await ask({ command: "popup-settings" });
    if (settings.ok && settings.recentShown)
      await search("recent", searchKind.recent, "", Math.max(1, Number(settings.recentCount) || 1));
  }
  document.body.dataset.ready = "true";
}

start();
