// The context menu: adding the page or a link to Varnelo, and the person's form-fill entries on
// editable fields. Chromium runs this as a service worker, Firefox as a background script.
"use strict";

if (typeof VarneloHost === "undefined" && typeof importScripts === "function") importScripts("varnelo.js");

const menus = extensionApi.menus ?? extensionApi.contextMenus;
const addPageId = "varnelo-add-page";
const addLinkId = "varnelo-add-link";
const problemId = "varnelo-problem";
const fillPrefix = "varnelo-fill:";

// The entries last shown, so that an unchanged list is not rebuilt.
let shownEntries = null;
let rebuilding = Promise.resolve();

function createEntry(properties) {
  return new Promise((resolve) => {
    menus.create(properties, () => {
      void extensionApi.runtime.lastError;
      resolve();
    });
  });
}

// Builds the menu from the host's list; when the host cannot be reached, the fixed entries stay
// and one disabled entry says how to fix it.
async function rebuildMenu() {
  const answer = await VarneloHost.request({ command: "menu-entries" });
  const problem = VarneloHost.problemLine(answer, answer.connectError);
  const entries = problem ? [] : (answer.entries ?? []).filter((e) => typeof e.name === "string");
  const signature = JSON.stringify({ problem, entries });
  if (signature === shownEntries) return false;
  shownEntries = signature;
  globalThis.varneloMenuProblem = problem;
  await menus.removeAll();
  await createEntry({ id: addPageId, title: VarneloHost.addPageEntry, contexts: ["page"] });
  await createEntry({ id: addLinkId, title: VarneloHost.addLinkEntry, contexts: ["link", "image"] });
  if (problem) {
    await createEntry({ id: problemId, title: problem, enabled: false, contexts: ["page", "link", "image", "editable"] });
    return true;
  }
  for (const entry of entries) {
    if (!(entry.contexts & VarneloHost.contextFormField)) continue;
    await createEntry({ id: fillPrefix + entry.name, title: entry.name, contexts: ["editable"] });
  }
  return true;
}

function scheduleRebuild() {
  rebuilding = rebuilding.then(rebuildMenu).catch(() => false);
  return rebuilding;
}

// Shown on the toolbar button when a menu command failed; the popup shows the same line.
async function reportProblem(line) {
  await extensionApi.action.setBadgeText({ text: line ? "!" : "" });
  await extensionApi.action.setTitle({ title: line ? line : "Varnelo" });
}

// Runs in the page's frame: the text of the link (or the image's alternative text) the menu was
// opened on. Chromium's click data lacks it.
function readLinkText(address) {
  const visible = (text) => (text ?? "").replace(/\s+/g, " ").trim();
  for (const anchor of document.querySelectorAll("a[href]")) {
    if (anchor.href === address) return visible(anchor.innerText || anchor.textContent);
  }
  for (const image of document.querySelectorAll("img")) {
    if (image.src === address) return visible(image.alt || image.title);
  }
  return "";
}

// Runs in the page's frame: puts `content` into the focused field as typed text, never as markup.
function insertIntoFocusedField(content) {
  let field = document.activeElement;
  while (field && field.shadowRoot && field.shadowRoot.activeElement) field = field.shadowRoot.activeElement;
  if (!field) return "no-field";
  const isTextInput =
    field instanceof HTMLTextAreaElement ||
    (field instanceof HTMLInputElement && typeof field.setRangeText === "function" && field.selectionStart !== null);
  if (isTextInput) {
    field.setRangeText(content, field.selectionStart, field.selectionEnd, "end");
    field.dispatchEvent(new InputEvent("input", { bubbles: true, inputType: "insertText", data: content }));
    field.dispatchEvent(new Event("change", { bubbles: true }));
    return "inserted";
  }
  if (field.isContentEditable) {
    if (!document.execCommand("insertText", false, content)) {
      const selection = window.getSelection();
      if (!selection.rangeCount) return "no-field";
      const range = selection.getRangeAt(0);
      range.deleteContents();
      range.insertNode(document.createTextNode(content));
      range.collapse(false);
    }
    return "inserted";
  }
  return "no-field";
}

async function runInFrame(tab, frameId, func, args) {
  const results = await extensionApi.scripting.executeScript({
    target: { tabId: tab.id, frameIds: [frameId ?? 0] },
    func,
    args,
  });
  return results && results[0] ? results[0].result : undefined;
}

async function addToVarnelo(address, title) {
  const answer = await VarneloHost.request({ command: "addurl", address, title });
  return VarneloHost.problemLine(answer, answer.connectError);
}

// The menu's click handler; the end-to-end tests call it directly, as headless browsers have no
// menus to click. Resolves with the problem line, or null when the command went through.
async function menuClicked(info, tab) {
  let problem = null;
  try {
    if (info.menuItemId === addPageId) {
      problem = await addToVarnelo(tab.url, tab.title ?? "");
    } else if (info.menuItemId === addLinkId) {
      const address = info.linkUrl || info.srcUrl;
      let title = info.linkText ?? "";
      if (!title) {
        try {
          title = (await runInFrame(tab, info.frameId, readLinkText, [address])) ?? "";
        } catch {
          title = "";
        }
      }
      problem = await addToVarnelo(address, title);
    } else if (typeof info.menuItemId === "string" && info.menuItemId.startsWith(fillPrefix)) {
      const name = info.menuItemId.slice(fillPrefix.length);
      const answer = await VarneloHost.request({ command: "fill", name });
      problem = VarneloHost.problemLine(answer, answer.connectError);
      if (!problem && typeof answer.content === "string") {
        const inserted = await runInFrame(tab, info.frameId, insertIntoFocusedField, [answer.content]);
        if (inserted !== "inserted") problem = "Varnelo: click into a text field first, then choose the entry.";
      }
    }
  } catch (e) {
    problem = `Varnelo: ${e && e.message ? e.message : e}`;
  }
  await reportProblem(problem);
  // A changed list of entries shows the next time the menu opens.
  scheduleRebuild();
  return problem;
}

globalThis.varneloMenuClicked = menuClicked;
globalThis.varneloRebuildMenu = scheduleRebuild;

menus.onClicked.addListener((info, tab) => {
  menuClicked(info, tab);
});
extensionApi.runtime.onInstalled.addListener(() => scheduleRebuild());
extensionApi.runtime.onStartup.addListener(() => scheduleRebuild());
// Firefox tells when a menu opens: the entries changed in Varnelo since are shown at once.
if (menus.onShown) {
  menus.onShown.addListener(async () => {
    if (await scheduleRebuild()) menus.refresh();
  });
}
// Chromium does not: the list is checked whenever the person turns to another tab or window.
extensionApi.tabs.onActivated.addListener(() => scheduleRebuild());
extensionApi.windows?.onFocusChanged?.addListener(() => scheduleRebuild());
