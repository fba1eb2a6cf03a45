#!/usr/bin/env python3
"""The browser extension end to end: real headless Chromium or Firefox ESR, the real varnelo-host
the browser starts through native messaging, and the real varnelo program running offscreen in a
temporary program folder.

    extension_e2e.py --browser chromium|firefox --bin BUILD/bin --extension SOURCE/extension

Every case checks what the program received (its log of handed-in pages, its answers) and what
the page holds. Every wait has a deadline; the browser and the program are ended at the end."""

import argparse
import base64
import contextlib
import http.server
import json
import os
import shutil
import signal
import socket
import sqlite3
import struct
import subprocess
import sys
import tempfile
import threading
import time
import urllib.request

import websocket

CHROMIUM_EXTENSION_ID = "bgaeakcofccgehpdmphklnkjkdfblgig"
FIREFOX_ADDON_ID = "varnelo@varnelo.org"
# What a form-fill entry types: it must arrive as text, quotes and markup included.
FILL_CONTENT = 'é✓ "quoted" </script><script>alert(1)</script>'
FILL_ENTRY = "Signature"
BOOKMARKS = [("Red news daily", "http://red.example/news"), ("Blue weather", "https://blue.example/"),
             ("Red script", "javascript:alert(1)"), ("Red local page", "{base}/linked.html")]

PAGE = """<!doctype html><html><head><meta charset="utf-8"><title>Varnelo test page</title>
<script>window.alerts = 0; window.alert = () => { window.alerts++; };</script></head><body>
<p id="text">Some text of the page.</p>
<input id="name" type="text" value="">
<textarea id="notes">Notes: </textarea>
<a id="link" href="/linked.html">The  linked
 page</a>
<iframe id="inner" src="/inner.html"></iframe>
</body></html>"""
INNER = """<!doctype html><html><head><meta charset="utf-8"><title>inner</title>
<script>window.alerts = 0; window.alert = () => { window.alerts++; };</script></head><body>
<input id="innerField" type="text" value="start:"></body></html>"""


class Failure(Exception):
    pass


def wait_for(what, check, timeout=30.0, interval=0.1):
    """Polls `check` until it returns something true; fails after `timeout` seconds."""
    deadline = time.monotonic() + timeout
    last = None
    while time.monotonic() < deadline:
        try:
            last = check()
            if last:
                return last
        except Exception as e:  # the thing waited for may not be there yet
            last = e
        time.sleep(interval)
    raise Failure(f"timed out waiting for {what} (last: {last!r})")


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class TestPages:
    """The local test page (a text field, a text area, a link and an iframe) on 127.0.0.1."""

    def __init__(self):
        pages = {"/page.html": PAGE, "/inner.html": INNER,
                 "/linked.html": "<!doctype html><title>linked</title>"}

        class Handler(http.server.BaseHTTPRequestHandler):
            def do_GET(self):
                body = pages.get(self.path)
                self.send_response(200 if body else 404)
                self.send_header("Content-Type", "text/html; charset=utf-8")
                self.end_headers()
                self.wfile.write((body or "").encode())

            def log_message(self, *args):
                pass

        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        self.base = f"http://127.0.0.1:{self.server.server_address[1]}"
        threading.Thread(target=self.server.serve_forever, daemon=True).start()

    def close(self):
        self.server.shutdown()


class Program:
    """The folders of one run and the real varnelo program in them."""

    def __init__(self, bindir):
        self.bindir = bindir
        self.root = tempfile.mkdtemp(prefix="varnelo-ext-")
        self.home = os.path.join(self.root, "home")
        self.runtime = os.path.join(self.root, "runtime")
        for folder in (self.home, self.runtime):
            os.makedirs(folder, mode=0o700)
        self.env = dict(os.environ, QT_QPA_PLATFORM="offscreen", HOME=self.home, XDG_RUNTIME_DIR=self.runtime,
                        VARNELO_HOME=os.path.join(self.root, "program"),
                        XDG_CONFIG_HOME=os.path.join(self.root, "config"),
                        XDG_STATE_HOME=os.path.join(self.root, "state"))
        self.env.pop("VARNELO_HOST_PROGRAM", None)
        self.process = None

    @property
    def socket_path(self):
        return os.path.join(self.runtime, "varnelo", "instance")

    @property
    def log_file(self):
        return os.path.join(self.root, "state", "varnelo", "varnelo.log")

    @property
    def registry_file(self):
        return os.path.join(self.root, "config", "varnelo", "registry.reg")

    def run(self, *args, stdin=None):
        done = subprocess.run([os.path.join(self.bindir, args[0]), *args[1:]], env=self.env, input=stdin,
                              capture_output=True, timeout=120)
        if done.returncode != 0:
            raise Failure(f"{' '.join(args)} failed ({done.returncode}): {done.stderr.decode(errors='replace')}")
        return done.stdout.decode()

    def request(self, message, timeout=10):
        with socket.socket(socket.AF_UNIX) as s:
            s.settimeout(timeout)
            s.connect(self.socket_path)
            body = json.dumps(message).encode()
            s.sendall(struct.pack(">I", len(body)) + body)
            head = s.recv(4, socket.MSG_WAITALL)
            (length,) = struct.unpack(">I", head)
            return json.loads(s.recv(length, socket.MSG_WAITALL))

    def start(self):
        self.process = subprocess.Popen([os.path.join(self.bindir, "varnelo")], env=self.env,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wait_for("the program's socket", lambda: self.request({"command": "raise"}).get("ok"), timeout=60)

    def stop(self):
        if self.process and self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait(5)
        self.process = None

    def seed(self, base):
        """The program folder laid out by a first start, a few bookmarks, a form-fill entry."""
        self.start()
        self.stop()
        html = "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<DL><p><DT><H3>News</H3><DL><p>\n" + "".join(
            f'<DT><A HREF="{address.format(base=base)}">{title}</A>\n' for title, address in BOOKMARKS) + "</DL><p></DL>\n"
        bookmark_file = os.path.join(self.root, "bookmarks.html")
        with open(bookmark_file, "w", encoding="utf-8") as f:
            f.write(html)
        self.env["VARNELO_PASSWORD"] = ""
        self.run("varnelo-cli", "import-html", "--user", "ADMINISTER", bookmark_file)
        del self.env["VARNELO_PASSWORD"]
        self.write_form_fill_entry(FILL_ENTRY, FILL_CONTENT)

    def write_form_fill_entry(self, name, content):
        """The entry as the program's menu editor saves it: a registry key naming a page that types
        the content, written as a script literal."""
        folder = os.path.join(self.env["VARNELO_HOME"], "IE_shortcut_menu")
        os.makedirs(folder, exist_ok=True)
        page = os.path.join(folder, name + ".htm")
        literal = json.dumps(content, ensure_ascii=False)
        for raw, escaped in (("<", "\\u003c"), (">", "\\u003e"), ("&", "\\u0026")):
            literal = literal.replace(raw, escaped)
        with open(page, "w", encoding="utf-8", newline="") as f:
            f.write('<script LANGUAGE="JavaScript" defer> var parentwin=external.menuArguments;'
                    'var doc=parentwin.document;var sel=doc.selection;var rng=sel.createRange();\r\n'
                    'if (doc.activeElement.type=="text"||doc.activeElement.type=="textarea"||'
                    'doc.activeElement.type=="password")  rng.text=' + literal + ";\r\n</script>\r\n")
        with open(self.registry_file, "a", encoding="utf-8") as f:
            f.write(f'\n[Software\\Microsoft\\Internet Explorer\\MenuExt\\{name}]\n""="file://{page}"\n'
                    '"Contexts"=dword:4\n')

    def visits(self, title):
        """The visit count and last-visit time of the bookmark, read from the program's database."""
        path = os.path.join(self.env["VARNELO_HOME"], "database.mdb")
        with contextlib.closing(sqlite3.connect(f"file:{path}?mode=ro", uri=True, timeout=10)) as db:
            return db.execute("select number, mytime from my_address where name=?", (title,)).fetchone()

    def set_common_settings(self, values):
        """Sets keys of the section "common" of myini.ini, as the preferences dialog saves them."""
        self.set_settings("common", values)

    def set_settings(self, wanted, values):
        """Sets keys of a section of myini.ini."""
        path = os.path.join(self.env["VARNELO_HOME"], "myini.ini")
        lines = []
        with contextlib.suppress(FileNotFoundError):
            with open(path, encoding="utf-8") as f:
                lines = [line.rstrip("\r\n") for line in f]
        section = None
        kept = []
        for line in lines:
            if line.startswith("["):
                section = line.strip()[1:-1]
            if section == wanted and line.split("=", 1)[0] in values:
                continue
            kept.append(line)
        if f"[{wanted}]" not in kept:
            kept.insert(0, f"[{wanted}]")
        at = kept.index(f"[{wanted}]") + 1
        kept[at:at] = [f"{key}={value}" for key, value in values.items()]
        with open(path, "w", encoding="utf-8") as f:
            f.write("\r\n".join(kept) + "\r\n")

    def handed_in_pages(self):
        """The pages clients handed the program to add, from its log: (title, address)."""
        marker = "A client hands in a page to add: "
        pages = []
        with contextlib.suppress(FileNotFoundError):
            with open(self.log_file, encoding="utf-8") as f:
                for line in f:
                    if marker in line:
                        text = line.rstrip("\n").split(marker, 1)[1]
                        title, _, address = text.rpartition(" <")
                        pages.append((title, address.removesuffix(">")))
        return pages

    def cleanup(self):
        self.stop()
        shutil.rmtree(self.root, ignore_errors=True)


class DevTools:
    """A small client of a browser's debugging websocket: Chrome's DevTools protocol or WebDriver
    BiDi. Events are kept until someone asks for them."""

    def __init__(self, url):
        self.socket = websocket.create_connection(url, timeout=30, suppress_origin=True)
        self.next_id = 0
        self.events = []

    def send(self, method, params=None, session=None, timeout=30):
        self.next_id += 1
        message = {"id": self.next_id, "method": method, "params": params or {}}
        if session:
            message["sessionId"] = session
        self.socket.send(json.dumps(message))
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            self.socket.settimeout(max(0.1, deadline - time.monotonic()))
            answer = json.loads(self.socket.recv())
            if answer.get("id") == self.next_id:
                if "error" in answer:
                    raise Failure(f"{method}: {answer['error']} {answer.get('message', '')}")
                return answer.get("result", {})
            self.events.append(answer)
        raise Failure(f"{method}: no answer")

    def close(self):
        with contextlib.suppress(Exception):
            self.socket.close()


class Browser:
    """One headless browser process with its own profile below the run's home folder."""

    def __init__(self, program, extension, log_name):
        self.program = program
        self.extension = extension
        self.port = free_port()
        self.log = open(os.path.join(program.root, log_name), "wb")
        self.process = None

    def launch(self, command):
        # A session of its own, so that ending it ends every process the browser started.
        self.process = subprocess.Popen(command, env=self.program.env, stdout=self.log, stderr=self.log,
                                        start_new_session=True)

    def quit(self):
        if self.process and self.process.poll() is None:
            with contextlib.suppress(ProcessLookupError):
                os.killpg(self.process.pid, signal.SIGTERM)
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                with contextlib.suppress(ProcessLookupError):
                    os.killpg(self.process.pid, signal.SIGKILL)
                self.process.wait(5)
        self.log.close()


class Chromium(Browser):
    name = "chromium"

    def start(self):
        # The user-level host manifests are read from the profile's NativeMessagingHosts folder,
        # where the registration writes them for ~/.config/chromium.
        profile = os.path.join(self.program.home, ".config", "chromium")
        command = [shutil.which("chromium") or "chromium", "--headless", "--disable-gpu", "--no-first-run",
                   "--no-default-browser-check", f"--user-data-dir={profile}",
                   f"--remote-debugging-port={self.port}", f"--load-extension={self.extension}",
                   "--disable-features=DisableLoadExtensionCommandLineSwitch", "--enable-unsafe-extension-debugging",
                   "about:blank"]
        if os.geteuid() == 0:
            command.insert(1, "--no-sandbox")
        self.launch(command)
        version = wait_for("Chromium's debugging port", lambda: json.load(
            urllib.request.urlopen(f"http://127.0.0.1:{self.port}/json/version", timeout=2)))
        self.devtools = DevTools(version["webSocketDebuggerUrl"])
        # An attached debugger keeps the extension's service worker from being stopped when idle.
        worker_url = f"chrome-extension://{CHROMIUM_EXTENSION_ID}/background.js"
        worker = wait_for("the extension's service worker", lambda: next(
            (t for t in self.devtools.send("Target.getTargets")["targetInfos"]
             if t["type"] == "service_worker" and t["url"] == worker_url), None))
        self.worker = self.devtools.send("Target.attachToTarget",
                                         {"targetId": worker["targetId"], "flatten": True})["sessionId"]

    def evaluate(self, session, expression, timeout=30):
        result = self.devtools.send("Runtime.evaluate", {"expression": expression, "awaitPromise": True,
                                                         "returnByValue": True}, session, timeout)
        if "exceptionDetails" in result:
            raise Failure(f"{expression}: {result['exceptionDetails']}")
        return result["result"].get("value")

    def in_extension(self, expression, timeout=60):
        return self.evaluate(self.worker, expression, timeout)

    def open_tab(self, url):
        target = self.devtools.send("Target.createTarget", {"url": url})["targetId"]
        session = self.devtools.send("Target.attachToTarget", {"targetId": target, "flatten": True})["sessionId"]
        return target, session

    def open_test_page(self, url):
        self.page_target, self.page = self.open_tab(url)
        wait_for("the test page", lambda: self.evaluate(
            self.page, "document.readyState === 'complete' && "
                       "document.getElementById('inner').contentDocument?.readyState === 'complete'"))
        # What a person's menu click grants: the extension may touch this tab (activeTab), and it
        # sees the tab's address.
        tab = wait_for("the test page's tab target", lambda: next(
            (t for t in self.devtools.send("Target.getTargets", {"filter": [{"type": "tab"}]})["targetInfos"]
             if t["url"] == url), None))
        self.devtools.send("Extensions.triggerAction", {"id": CHROMIUM_EXTENSION_ID, "targetId": tab["targetId"]})
        self.tab_id = wait_for("the test page's tab", lambda: self.in_extension(
            f"chrome.tabs.query({{}}).then(tabs => tabs.find(t => t.url === {json.dumps(url)})?.id)"))

    def frame_ids(self):
        """The extension's frame ids of the test page: the top frame and the iframe. Waited for, as
        the tab's grant from the action and the frames' registration reach the extension late
        when the machine is busy."""
        def both_frames():
            frames = self.in_extension(
                f"chrome.scripting.executeScript({{target: {{tabId: {self.tab_id}, "
                f"allFrames: true}}, func: () => location.pathname}}).then(r => r.map(f => [f.frameId, f.result]))")
            found = {path: frame for frame, path in frames}
            return found if "/page.html" in found and "/inner.html" in found else None
        return wait_for("the extension to see both frames of the test page", both_frames)

    def page_value(self, expression):
        return self.evaluate(self.page, expression)

    def focus(self, expression):
        # As a click at the end of the field leaves the caret.
        self.evaluate(self.page, f"(f => {{ f.focus(); f.setSelectionRange(f.value.length, f.value.length); "
                                 f"return true; }})({expression})")

    def menu_command(self, entry, frame, element_id):
        """What choosing `entry` in the menu opened on the element of `frame` ("top" or "inner") does:
        the element is focused as the right-click would, and the menu's click handler is called with
        the data Chromium gives it. Resolves with the extension's problem line, None when none."""
        info = self.click_data(entry, frame, element_id)
        return self.in_extension(
            f"chrome.tabs.get({self.tab_id}).then(tab => varneloMenuClicked({json.dumps(info)}, tab))")

    def start_menu_command(self, entry, frame, element_id):
        """Chooses the entry without waiting for the command to end; command_pending() tells."""
        info = self.click_data(entry, frame, element_id)
        self.in_extension(f"(globalThis.varneloPending = true, chrome.tabs.get({self.tab_id}).then(tab => "
                          f"varneloMenuClicked({json.dumps(info)}, tab)).finally(() => {{ "
                          "globalThis.varneloPending = false; }), true)")

    def command_pending(self):
        return self.in_extension("globalThis.varneloPending === true")

    def click_data(self, entry, frame, element_id):
        frames = self.frame_ids()
        document = "document" if frame == "top" else "document.getElementById('inner').contentDocument"
        element = f"{document}.getElementById({json.dumps(element_id)})"
        info = {"pageUrl": self.page_value("location.href"),
                "frameId": frames["/page.html" if frame == "top" else "/inner.html"]}
        if entry == "Add bookmark to Varnelo":
            info["menuItemId"] = "varnelo-add-page"
        elif entry == "Add link to Varnelo":
            info.update(menuItemId="varnelo-add-link", linkUrl=self.page_value(f"{element}.href"))
        else:
            self.focus(element)
            info.update(menuItemId="varnelo-fill:" + entry, editable=True)
        return info

    def host_manifest_folders(self):
        return [os.path.join(self.program.home, ".config", "chromium", "NativeMessagingHosts")]

    def tab_addresses(self):
        return [t["url"] for t in self.devtools.send("Target.getTargets")["targetInfos"] if t["type"] == "page"]

    def menu_problem(self):
        """The title of the menu's problem entry after a rebuild, empty when there is none."""
        return self.in_extension("varneloRebuildMenu().then(() => varneloMenuProblem ?? '')")

    def menu_entries_in_extension(self):
        return self.in_extension("VarneloHost.request({command: 'menu-entries'})")

    def popup(self):
        target, session = self.open_tab(f"chrome-extension://{CHROMIUM_EXTENSION_ID}/popup.html")
        wait_for("the popup", lambda: self.evaluate(session, "document.body.dataset.ready === 'true'"))
        return Popup(lambda expression: self.evaluate(session, expression),
                     lambda path: self.screenshot(session, path))

    def screenshot(self, session, path):
        self.devtools.send("Emulation.setDeviceMetricsOverride",
                           {"width": 380, "height": 320, "deviceScaleFactor": 1, "mobile": False}, session)
        data = self.devtools.send("Page.captureScreenshot", {"format": "png"}, session)["data"]
        with open(path, "wb") as f:
            f.write(base64.b64decode(data))


class Popup:
    def __init__(self, evaluate, screenshot):
        self.evaluate = evaluate
        self.screenshot = screenshot

    def problem(self):
        return self.evaluate("document.getElementById('problem').hidden ? '' : "
                             "document.getElementById('problem').textContent")

    def rows(self, section):
        return self.evaluate(f"[...document.querySelectorAll('#{section} li')].map(li => "
                             "[li.firstChild.textContent, li.title, li.className])")

    def click_row(self, section, title):
        self.evaluate(f"[...document.querySelectorAll('#{section} li')].find(li => li.firstChild.textContent === "
                      f"{json.dumps(title)}).click() ?? true")

    def type_keywords(self, text):
        self.evaluate(f"(() => {{ const box = document.getElementById('keywords'); box.value = {json.dumps(text)};"
                      "box.dispatchEvent(new Event('input')); return true; })()")
        wait_for("the search's rows", lambda: self.evaluate("document.body.dataset.searched") == text)


def check(condition, message):
    if not condition:
        raise Failure(message)


def run_cases(browser, program, pages, screenshot):
    failures = []

    def case(name, body):
        try:
            body()
            print(f"[ OK ] {browser.name}: {name}", flush=True)
        except Exception as e:
            failures.append(name)
            print(f"[FAIL] {browser.name}: {name}: {e}", flush=True)

    page_url = pages.base + "/page.html"
    browser.open_test_page(page_url)

    def add_page():
        problem = browser.menu_command("Add bookmark to Varnelo", "top", "text")
        check(problem is None, f"the extension reports: {problem}")
        wait_for("the handed-in page", lambda: ("Varnelo test page", page_url) in program.handed_in_pages())
        check(browser.page_value("location.href") == page_url, "the page moved")

    def add_link():
        link = pages.base + "/linked.html"
        problem = browser.menu_command("Add link to Varnelo", "top", "link")
        check(problem is None, f"the extension reports: {problem}")
        wait_for("the handed-in link", lambda: ("The linked page", link) in program.handed_in_pages())
        check(browser.page_value("location.href") == page_url, "the link was followed")

    def menu_lists_the_form_fill_entry():
        entries = browser.menu_entries_in_extension()
        check({"name": FILL_ENTRY, "contexts": 4} in entries.get("entries", []), f"menu entries: {entries}")

    def fill_in_frames():
        # The text area of the top frame: the content goes in at the caret, after what is there.
        problem = browser.menu_command(FILL_ENTRY, "top", "notes")
        check(problem is None, f"the extension reports: {problem}")
        notes = wait_for("the filled text area", lambda: (v := browser.page_value(
            "document.getElementById('notes').value")) != "Notes: " and v, timeout=10)
        check(notes == "Notes: " + FILL_CONTENT, f"the text area holds {notes!r}")
        # The field of the iframe, focused there: only that frame's field changes.
        problem = browser.menu_command(FILL_ENTRY, "inner", "innerField")
        check(problem is None, f"the extension reports: {problem}")
        inner_value = "document.getElementById('inner').contentDocument.getElementById('innerField').value"
        inner = wait_for("the filled field of the iframe",
                         lambda: (v := browser.page_value(inner_value)) != "start:" and v, timeout=10)
        check(inner == "start:" + FILL_CONTENT, f"the iframe's field holds {inner!r}")
        check(browser.page_value("document.getElementById('notes').value") == "Notes: " + FILL_CONTENT,
              "the top frame's text area changed again")
        check(browser.page_value("document.getElementById('name').value") == "", "the text field changed")
        alerts = browser.page_value("window.alerts + document.getElementById('inner').contentWindow.alerts")
        check(alerts == 0, f"a script ran: {alerts} alerts")
        scripts = browser.page_value("document.scripts.length + "
                                     "document.getElementById('inner').contentDocument.scripts.length")
        check(scripts == 2, f"the page holds {scripts} scripts")

    def popup_search():
        popup = browser.popup()
        check(popup.problem() == "", f"the popup says {popup.problem()!r}")
        popup.type_keywords("red")
        rows = popup.rows("found")
        answer = program.request({"command": "mysearch", "keywords": "red", "kind": 1})
        expected = [row[:2] for row in answer["rows"][:-1]]
        check([[title, address] for title, address, _ in rows] == expected, f"popup {rows} != program {expected}")
        check(["Red script", "javascript:alert(1)", "blocked"] in rows, f"a script address may be opened: {rows}")
        check(["Red news daily", "http://red.example/news", ""] in rows, f"rows: {rows}")
        if screenshot:
            popup.screenshot(screenshot)
        # A click counts the visit in the program and opens the bookmark in a new tab; a script
        # address does not open.
        check(program.visits("Red local page")[0] is None, "the bookmark was visited before")
        started = time.strftime("%Y-%m-%d %H:%M:%S")
        popup.click_row("found", "Red script")
        popup.click_row("found", "Red local page")
        local = pages.base + "/linked.html"
        wait_for("the bookmark's tab", lambda: local in browser.tab_addresses())
        check(not any(a.startswith("javascript:") for a in browser.tab_addresses()), "a script address opened")
        number, visited = wait_for("the visit counted in the program",
                                   lambda: (v := program.visits("Red local page")) and v[0] and v, timeout=10)
        check(number == 1 and visited >= started, f"the program stored the visit as {number}, {visited!r}")
        check(program.visits("Red script")[0] is None, "the blocked bookmark was counted")

    def popup_recent_preference():
        program.set_common_settings({"exist icon": 1, "IE bookmarks number": 1})
        rows = browser.popup().rows("recent")
        check(len(rows) == 1, f"one recent bookmark asked for, the popup shows {rows}")
        # More asked for: still only the bookmark opened from the popup, none of those only imported.
        program.set_common_settings({"exist icon": 1, "IE bookmarks number": 5})
        rows = browser.popup().rows("recent")
        check([row[0] for row in rows] == ["Red local page"], f"the recently visited bookmarks shown: {rows}")
        program.set_common_settings({"exist icon": 0, "IE bookmarks number": 1})
        popup = browser.popup()
        check(popup.rows("recent") == [] and popup.rows("subscribed") == [] and popup.problem() == "",
              "the popup shows recent bookmarks with the preference off")

    case("add page reaches the program", add_page)
    case("add link reaches the program with the link's text", add_link)
    case("the menu lists the form-fill entry", menu_lists_the_form_fill_entry)
    case("a form-fill entry arrives literally in the focused field of its frame", fill_in_frames)
    def click_while_nobody_is_logged_in():
        # The bookmark opens all the same; the popup stays and says why the visit was not counted.
        popup = browser.popup()
        popup.type_keywords("blue")
        popup.click_row("found", "Blue weather")
        wait_for("the bookmark's tab", lambda: "https://blue.example/" in browser.tab_addresses())
        problem = wait_for("the popup's line", lambda: popup.problem())
        check("logged in" in problem, f"the popup says {problem!r}")
        check(program.visits("Blue weather")[0] is None, "a visit was counted with nobody logged in")

    case("a click while nobody is logged in opens the bookmark and says it was not counted",
         click_while_nobody_is_logged_in)
    # From here on the administrator is logged in (by himself at the start): the popup's visits
    # are counted for him, and an add opens the add dialog.
    program.stop()
    program.set_settings("ADMINISTER", {"auto": 1, "password": ""})
    program.start()
    wait_for("the administrator logged in", lambda: "has no bookmark" in program.request(
        {"command": "visit", "id": 999999}).get("error", ""))
    case("the popup's search shows the program's rows", popup_search)
    case("the popup opens with as many recent bookmarks as the preference says", popup_recent_preference)

    def add_dialog_with_a_user_logged_in():
        # The add opens the add dialog, which keeps the add waiting until it is closed, while the
        # program answers others.
        handed_in = len(program.handed_in_pages())
        browser.start_menu_command("Add bookmark to Varnelo", "top", "text")
        wait_for("the handed-in page", lambda: program.handed_in_pages()[handed_in:] == [("Varnelo test page",
                                                                                         page_url)])
        searched = program.request({"command": "mysearch", "keywords": "red", "kind": 1})
        check(searched.get("ok") and len(searched["rows"]) == 4, f"the program answers meanwhile: {searched}")
        check(browser.command_pending(), "the add ended without waiting for the add dialog")
        # Ending the program closes the dialog; the pages stay where they were.
        program.stop()
        wait_for("the add's end", lambda: not browser.command_pending(), timeout=30)
        check(browser.page_value("location.href") == page_url, "the page moved")

    case("with a user logged in the add waits for the add dialog", add_dialog_with_a_user_logged_in)
    program.stop()

    def no_program():
        # The host cannot start the program: the popup says so in one line.
        popup = browser.popup()
        check(popup.problem().startswith("Varnelo is not running"), f"the popup says {popup.problem()!r}")
        problem = browser.menu_command("Add bookmark to Varnelo", "top", "text")
        check(problem and problem.startswith("Varnelo is not running"), f"the menu command says {problem!r}")

    case("without the program the popup and the menu say so", no_program)

    def no_host():
        # Without the host manifests the browser cannot start the host: the registration is missing.
        for folder in browser.host_manifest_folders():
            os.rename(os.path.join(folder, "org.varnelo.host.json"), os.path.join(folder, "moved.json"))
        popup = browser.popup()
        check(popup.problem().startswith("Varnelo is not installed"), f"the popup says {popup.problem()!r}")
        check(browser.menu_problem().startswith("Varnelo is not installed"), "the menu does not say so")

    case("without the host the popup and the menu say how to install it", no_host)
    return failures


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--browser", choices=["chromium", "firefox"], required=True)
    parser.add_argument("--bin", required=True, help="the folder of varnelo, varnelo-host and varnelo-cli")
    parser.add_argument("--extension", required=True)
    parser.add_argument("--screenshot", help="a PNG of the popup with results")
    parser.add_argument("--keep", action="store_true", help="keep the run's folder")
    args = parser.parse_args()

    program = Program(os.path.abspath(args.bin))
    pages = TestPages()
    browser = None
    failures = ["setup"]
    try:
        program.seed(pages.base)
        program.run("varnelo", "--register")
        program.start()
        wait_for("the administrator chosen in the program",
                 lambda: len(program.request({"command": "mysearch", "kind": 1, "keywords": "red"})["rows"]) > 1)
        # The program runs only while the test wants it: the host must not start it again.
        program.env["VARNELO_HOST_PROGRAM"] = "/nonexistent/varnelo"
        browser_class = Chromium if args.browser == "chromium" else Firefox
        browser = browser_class(program, os.path.abspath(args.extension), args.browser + ".log")
        browser.start()
        failures = run_cases(browser, program, pages, args.screenshot)
    except Exception as e:
        print(f"[FAIL] {args.browser}: {e}", flush=True)
    finally:
        if browser:
            browser.quit()
        pages.close()
        if args.keep:
            program.stop()
            print(f"kept {program.root}")
        else:
            program.cleanup()
    if failures:
        print(f"{len(failures)} failed: {', '.join(failures)}")
        return 1
    return 0


class Firefox(Browser):
    """Firefox ESR over WebDriver BiDi: the unpacked folder installed as a temporary add-on, and
    menu entries chosen for real: a right-click on the element opens the page's context menu, and
    the entry is activated in the browser's own window (system access)."""

    name = "firefox"

    def start(self):
        profile = os.path.join(self.program.root, "firefox-profile")
        os.makedirs(profile)
        with open(os.path.join(profile, "user.js"), "w") as f:
            f.write('user_pref("browser.shell.checkDefaultBrowser", false);\n'
                    'user_pref("datareporting.policy.dataSubmissionEnabled", false);\n'
                    'user_pref("browser.startup.homepage_override.mstone", "ignore");\n')
        self.launch([shutil.which("firefox-esr") or "firefox-esr", "--headless", "--no-remote", "--profile", profile,
                     "--remote-debugging-port", str(self.port), "--remote-allow-system-access"])
        self.devtools = wait_for("Firefox's debugging port", lambda: DevTools(
            f"ws://127.0.0.1:{self.port}/session"), timeout=60, interval=0.3)
        self.devtools.send("session.new", {"capabilities": {}}, timeout=60)
        self.devtools.send("webExtension.install", {"extensionData": {"type": "path", "path": self.extension}})
        self.chrome = self.devtools.send("browsingContext.getTree", {"moz:scope": "chrome"})["contexts"][0]["context"]
        self.base_url = self.in_chrome(
            f"WebExtensionPolicy.getByID({json.dumps(FIREFOX_ADDON_ID)}).getURL('')")

    def evaluate(self, context, expression, timeout=30):
        answer = self.devtools.send("script.evaluate", {"expression": expression, "awaitPromise": True,
                                                        "target": {"context": context}}, timeout=timeout)
        if answer.get("type") == "exception":
            raise Failure(f"{expression}: {answer['exceptionDetails'].get('text')}")
        return self.value_of(answer["result"])

    @staticmethod
    def value_of(remote):
        kind = remote.get("type")
        if kind in ("undefined", "null"):
            return None
        if kind == "array":
            return [Firefox.value_of(item) for item in remote.get("value", [])]
        if kind == "object":
            return {key: Firefox.value_of(value) for key, value in remote.get("value", [])}
        return remote.get("value", remote)

    def in_chrome(self, expression, timeout=30):
        return self.evaluate(self.chrome, expression, timeout)

    def top_context(self):
        return self.devtools.send("browsingContext.getTree", {"maxDepth": 0})["contexts"][0]["context"]

    def open_test_page(self, url):
        self.page = self.top_context()
        self.devtools.send("browsingContext.navigate", {"context": self.page, "url": url, "wait": "complete"})
        wait_for("the test page", lambda: self.evaluate(
            self.page, "document.getElementById('inner').contentDocument?.readyState === 'complete'"))

    def page_value(self, expression):
        return self.evaluate(self.page, expression)

    def frame_context(self, frame):
        if frame == "top":
            return self.page
        tree = self.devtools.send("browsingContext.getTree", {"root": self.page})["contexts"][0]
        return tree["children"][0]["context"]

    def right_click(self, frame, element_id):
        context = self.frame_context(frame)
        node = self.devtools.send("script.evaluate", {
            "expression": f"document.getElementById({json.dumps(element_id)})", "awaitPromise": False,
            "target": {"context": context}, "resultOwnership": "root"})["result"]
        origin = {"type": "element", "element": {"sharedId": node["sharedId"]}}
        self.devtools.send("input.performActions", {"context": context, "actions": [{
            "type": "pointer", "id": "mouse", "parameters": {"pointerType": "mouse"}, "actions": [
                {"type": "pointerMove", "x": 0, "y": 0, "origin": origin},
                {"type": "pointerDown", "button": 2}, {"type": "pointerUp", "button": 2}]}]})

    # The page's context menu in the browser window, and its entry of `label` (the extension's
    # entries stand in a submenu when there are several).
    find_entry = """(label => {
        const menu = document.getElementById('contentAreaContextMenu');
        if (menu.state !== 'open') return null;
        return [...menu.querySelectorAll('menuitem')].find(i => i.getAttribute('label') === label && !i.hidden)
            ?? [...menu.querySelectorAll('menuitem')].find(i => (i.getAttribute('label') ?? '').startsWith(label)
                                                               && !i.hidden) ?? null;
    })"""

    def menu_entry_label(self, frame, element_id, label_start):
        """Opens the menu on the element and gives the label of the entry that starts so."""
        self.right_click(frame, element_id)
        try:
            return wait_for(f"the menu entry {label_start!r}", lambda: self.in_chrome(
                f"{self.find_entry}({json.dumps(label_start)})?.getAttribute('label')"), timeout=15)
        finally:
            self.in_chrome("document.getElementById('contentAreaContextMenu').hidePopup(); true")

    def menu_command(self, entry, frame, element_id):
        self.start_menu_command(entry, frame, element_id)
        # The command has ended when it set the button's title again.
        title = wait_for("the end of the menu command", lambda: (t := self.action_title()) != "clicked" and t,
                         timeout=60)
        return None if title == "Varnelo" else title

    def command_pending(self):
        return self.action_title() == "clicked"

    def start_menu_command(self, entry, frame, element_id):
        self.in_extension("browser.action.setTitle({title: 'clicked'}).then(() => true)")
        self.right_click(frame, element_id)
        try:
            wait_for(f"the menu entry {entry!r}",
                     lambda: self.in_chrome(f"!!{self.find_entry}({json.dumps(entry)})"), timeout=15)
            self.in_chrome(f"(() => {{ {self.find_entry}({json.dumps(entry)}).doCommand(); return true; }})()")
        finally:
            self.in_chrome("document.getElementById('contentAreaContextMenu').hidePopup(); true")

    def extension_page(self):
        """A tab of the add-on's own, from which its APIs are reached."""
        if not getattr(self, "extension_tab", None):
            self.extension_tab = self.devtools.send("browsingContext.create", {"type": "tab",
                                                                               "background": True})["context"]
            self.devtools.send("browsingContext.navigate", {"context": self.extension_tab,
                                                            "url": self.base_url + "varnelo.js", "wait": "complete"})
        return self.extension_tab

    def in_extension(self, expression, timeout=60):
        return self.evaluate(self.extension_page(), expression, timeout)

    def action_title(self):
        return self.in_extension("browser.action.getTitle({})")

    def host_manifest_folders(self):
        return [os.path.join(self.program.home, ".mozilla", "native-messaging-hosts")]

    def tab_addresses(self):
        return [c["url"] for c in self.devtools.send("browsingContext.getTree", {"maxDepth": 0})["contexts"]]

    def menu_problem(self):
        return self.menu_entry_label("top", "text", "Varnelo is not") or ""

    def menu_entries_in_extension(self):
        # The entry as the menu on a field really shows it.
        label = self.menu_entry_label("top", "name", FILL_ENTRY)
        return {"entries": [{"name": label, "contexts": 4}]}

    def popup(self):
        context = self.devtools.send("browsingContext.create", {"type": "tab"})["context"]
        self.devtools.send("browsingContext.navigate", {"context": context, "url": self.base_url + "popup.html",
                                                        "wait": "complete"})
        wait_for("the popup", lambda: self.evaluate(context, "document.body.dataset.ready === 'true'"))
        return Popup(lambda expression: self.evaluate(context, expression),
                     lambda path: self.screenshot(context, path))

    def screenshot(self, context, path):
        self.devtools.send("browsingContext.setViewport", {"context": context,
                                                           "viewport": {"width": 380, "height": 320}})
        data = self.devtools.send("browsingContext.captureScreenshot", {"context": context})["data"]
        with open(path, "wb") as f:
            f.write(base64.b64decode(data))


if __name__ == "__main__":
    sys.exit(main())
