#!/usr/bin/env python3
"""Remakes the bookmark files in tests/data/browsers/ and their expected import.

Firefox ESR and Chromium build real profiles from the content below and write their bookmark
HTML files with their own exporters:
  - Firefox ESR imports a source file at its first start (browser.places.importBookmarksHTML),
    then, started again with browser.bookmarks.autoExportHTML, exports on a clean quit that
    WebDriver BiDi asks for (browser.close).
  - Chromium starts on a Bookmarks file written here, under Xvfb with a window, and its own
    bookmark manager exports (chrome.bookmarkManagerPrivate.export on chrome://bookmarks, reached
    through the DevTools protocol); xdotool answers the save dialog.
The Internet Explorer 11, Safari and bookmarking-service files cannot be made here; they are
written by hand after those programs' layouts.

Every browser runs with HOME in a temporary folder. Needs: firefox-esr, chromium, xvfb, xdotool.
Firefox ESR also leaves its own places.sqlite (firefox-profile/), and a Chromium profile's Bookmarks
file is written in Chromium's form (chromium-profile/Default/), for the imports straight from a profile.
Usage: scripts/make-browser-fixtures.py [--only firefox|chromium|hand|profiles] [--out DIR]
"""
import argparse
import hashlib
import html
import html.parser
import json
import os
import shutil
import socket
import sqlite3
import subprocess
import sys
import tempfile
import time
import urllib.request

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from websocketclient import WebSocket  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "tests", "data", "browsers")
DISPLAY = ":91"

# --- the content ----------------------------------------------------------------------------------


class Link:
    def __init__(self, title, url, description=""):
        self.title, self.url, self.description = title, url, description


class Folder:
    def __init__(self, title, children, attributes=""):
        self.title, self.children, self.attributes = title, children, attributes


def long_title():
    words = ("A title well over three hundred characters, as some pages give themselves: "
             "Annual report & accounts <draft> \"final\" version, chapter ")
    text = ""
    n = 1
    while len(text) < 340:
        text += words + str(n) + "; "
        n += 1
    return text.rstrip("; ")


def signed_url():
    # A pre-signed download link: long query values made of letters, digits and %-escapes, as
    # storage services hand out. Made from a hash chain so that it is the same on every run.
    digest = hashlib.sha256(b"varnelo").hexdigest()
    token = ""
    while len(token) < 1900:
        digest = hashlib.sha256(digest.encode()).hexdigest()
        token += digest[:20] + "%2F" + digest[20:40].upper() + "%2B"
    return ("https://downloads.example.com/reports/annual-2024.pdf?X-Amz-Algorithm=AWS4-HMAC-SHA256"
            "&X-Amz-Credential=AKIAEXAMPLE%2F20240101%2Fus-east-1%2Fs3%2Faws4_request&X-Amz-Date=20240101T000000Z"
            "&X-Amz-Expires=3600&X-Amz-SignedHeaders=host&X-Amz-Security-Token=" + token
            + "&X-Amz-Signature=" + hashlib.sha256(token.encode()).hexdigest())


BOOKMARKLET_ALERT = 'javascript:(function(){var t=document.title;alert("Title: "+t+" & <more>");})();'
BOOKMARKLET_TRANSLATE = ("javascript:void(location.href='https://translate.example/?u='"
                         "+encodeURIComponent(location.href)+'&lang=en')")
EMPTY_TITLE_URL = "https://empty-title.example/path?q=1&r=2"


def nested_folders():
    """A category holding four levels of folders, links after subfolders, and an empty folder."""
    return Folder("Tom & Jerry's <Cartoons> \"Classics\"", [
        Link("Tom & Jerry: \"The Night Before Christmas\" <1941>", "https://cartoons.example/tom-and-jerry?id=1941&lang=en"),
        Folder("世界のニュース 🌏", [
            Link("東京新聞 — 最新ニュース", "https://www.tokyo-np.co.jp/"),
            Folder("עברית — חדשות", [
                Link("הארץ – חדשות, ידיעות וכתבות", "https://www.haaretz.co.il/"),
                Folder("العربية ← أخبار", [
                    Link("الجزيرة نت – آخر الأخبار", "https://www.aljazeera.net/"),
                ]),
                Link("Link after the deepest folder", "https://after-deepest.example/"),
            ]),
            Link("中文链接 after a third-level folder", "https://www.example.cn/news"),
        ]),
        Link("Link after a subfolder, in the category itself", "https://after-subfolder.example/"),
        Folder("Empty folder", []),
    ])


def bookmarklets():
    return Folder("Bookmarklets & <Tools>", [
        Link("Show \"title\" & <more>", BOOKMARKLET_ALERT),
        Link("Translate 'this' page", BOOKMARKLET_TRANSLATE),
    ])


def signed_and_emoji():
    return Folder("Signed links & \"emoji\" 😀👍🏽", [
        Link("Signed download link (over 2,000 characters)", signed_url()),
        Link("Emoji only: 🎉🎂🎈", "https://party.example/"),
    ])


UNFILED_LINK = Link("It's \"unfiled\" <here> & there", "https://unfiled.example/?a=1&b=2")
DEBIAN = Link("Debian — the universal operating system", "https://www.debian.org/")
AFTER_FOLDERS = Link("Top-level link after the folders 🚀", "https://after-folders.example/")
EMPTY_TITLE = Link("", EMPTY_TITLE_URL)
LONG_TITLE = Link(long_title(), "https://long-title.example/")
TOOLBAR_AFTER = Link("Toolbar link after a subfolder", "https://toolbar-after.example/")

# Smart bookmarks: Firefox stores and exports them as place: queries; the import skips them.
MOST_VISITED = Link("Most Visited", "place:sort=8&maxResults=10")
RECENT_TAGS = Link("Recent Tags", "place:type=6&sort=14&maxResults=10")

# The names Firefox ESR and Chromium give their root folders in an export.
FIREFOX_TOOLBAR = "Bookmarks Toolbar"
FIREFOX_OTHER = "Other Bookmarks"
CHROMIUM_BAR = "Bookmarks bar"


def firefox_tree():
    """The file's top level as Firefox writes it: the menu's items, then the toolbar and unfiled roots."""
    return [
        DEBIAN,
        RECENT_TAGS,
        nested_folders(),
        bookmarklets(),
        EMPTY_TITLE,
        AFTER_FOLDERS,
        Folder(FIREFOX_TOOLBAR, [MOST_VISITED, LONG_TITLE, signed_and_emoji(), TOOLBAR_AFTER],
               'PERSONAL_TOOLBAR_FOLDER="true"'),
        Folder(FIREFOX_OTHER, [UNFILED_LINK], 'UNFILED_BOOKMARKS_FOLDER="true"'),
    ]


def chromium_tree():
    """The file's top level as Chromium writes it: the bookmarks bar as a folder, then the items of
    "Other bookmarks" without a folder of their own. Links before and after folders sit in the bar."""
    # Chromium keeps addresses in its canonical form, which escapes apostrophes in a query.
    translate = Link("Translate 'this' page", BOOKMARKLET_TRANSLATE.split("?", 1)[0] + "?"
                     + BOOKMARKLET_TRANSLATE.split("?", 1)[1].replace("'", "%27"))
    tools = Folder("Bookmarklets & <Tools>", [bookmarklets().children[0], translate])
    return [
        Folder(CHROMIUM_BAR, [DEBIAN, nested_folders(), tools, EMPTY_TITLE, AFTER_FOLDERS, LONG_TITLE,
                              signed_and_emoji(), TOOLBAR_AFTER], 'PERSONAL_TOOLBAR_FOLDER="true"'),
        UNFILED_LINK,
        Folder("Other's <sub> & folder", [Link("Nested in other bookmarks", "https://other-nested.example/")]),
        Link("Last link of other bookmarks", "https://other-last.example/"),
    ]


# --- the expected import --------------------------------------------------------------------------


def expected_rows(top):
    """Rows in file order: level-1 folders are categories, level-2 subcategories, deeper folders fold
    into their level-2 ancestor; top-level links go to "Ordinary"/"Often", a category's own links to
    that category/"Often". Links without address and place: queries are skipped; a link without
    title takes its address as title."""
    rows, skipped = [], []

    def walk(items, path):
        for item in items:
            if isinstance(item, Folder):
                walk(item.children, path + [item.title])
                continue
            if not item.url or item.url.startswith("place:"):
                skipped.append(item)
                continue
            category = path[0] if path else "Ordinary"
            subcategory = path[1] if len(path) > 1 else "Often"
            rows.append((category, subcategory, item.title or item.url, item.url, item.description))

    walk(top, [])
    return rows, skipped


def tsv_field(text):
    return text.replace("\\", "\\\\").replace("\t", "\\t").replace("\n", "\\n")


def write_expected(name, rows):
    with open(os.path.join(OUT, name + ".expected.tsv"), "w", encoding="utf-8", newline="\n") as f:
        for row in rows:
            f.write("\t".join(tsv_field(c) for c in row) + "\n")


class TreeReader(html.parser.HTMLParser):
    """Reads a browser's export back into folders and links, only to check that the browser kept
    everything that was put in (names, addresses, nesting, order)."""

    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.stack = [[]]
        self.pending = None  # a folder whose list has not opened yet
        self.text = None
        self.href = None

    def handle_starttag(self, tag, attrs):
        if tag in ("h3", "a"):
            self.text = ""
            self.href = dict(attrs).get("href") if tag == "a" else None
        elif tag == "dl" and self.pending is not None:
            self.stack.append(self.pending.children)
            self.pending = None

    def handle_endtag(self, tag):
        if tag == "h3":
            self.pending = Folder(self.text, [])
            self.stack[-1].append(self.pending)
            self.text = None
        elif tag == "a":
            self.stack[-1].append(Link(self.text, self.href or ""))
            self.text = None
        elif tag == "dl" and len(self.stack) > 1:
            self.stack.pop()

    def handle_data(self, data):
        if self.text is not None:
            self.text += data


def shape(items):
    return [(i.title, shape(i.children)) if isinstance(i, Folder) else (i.title, i.url) for i in items]


def check_export(path, top):
    reader = TreeReader()
    with open(path, encoding="utf-8") as f:
        reader.feed(f.read())
    got, want = shape(reader.stack[0]), shape(top)
    if got != want:
        raise SystemExit(f"{path}: the browser's export differs from what was put in:\n{got}\n---\n{want}")


# --- running browsers -----------------------------------------------------------------------------


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def wait_for(what, check, seconds):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        result = check()
        if result:
            return result
        time.sleep(0.2)
    raise SystemExit(f"timed out waiting for {what}")


def connect(port, path, seconds=60):
    def attempt():
        try:
            return WebSocket("127.0.0.1", port, path)
        except OSError:
            return None
    return wait_for(f"the browser on port {port}", attempt, seconds)


def stop(process):
    if process.poll() is None:
        process.terminate()
        try:
            process.wait(10)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


def netscape_line(item, indent):
    dates = 'ADD_DATE="1700000000" LAST_MODIFIED="1700000100"'
    if isinstance(item, Folder):
        attributes = dates + (" " + item.attributes if item.attributes else "")
        lines = [f"{indent}<DT><H3 {attributes}>{html.escape(item.title)}</H3>", f"{indent}<DL><p>"]
        for child in item.children:
            lines += netscape_line(child, indent + "    ")
        return lines + [f"{indent}</DL><p>"]
    return [f'{indent}<DT><A HREF="{html.escape(item.url)}" {dates}>{html.escape(item.title)}</A>']


def firefox_source(top):
    lines = ["<!DOCTYPE NETSCAPE-Bookmark-file-1>",
             '<META HTTP-EQUIV="Content-Type" CONTENT="text/html; charset=UTF-8">',
             "<TITLE>Bookmarks</TITLE>", "<H1>Bookmarks Menu</H1>", "<DL><p>"]
    for item in top:
        lines += netscape_line(item, "    ")
    return "\n".join(lines + ["</DL><p>", ""])


def run_firefox(profile, home, prefs, until=None):
    """Starts Firefox ESR headless on the profile, waits for `until`, then has it quit cleanly."""
    with open(os.path.join(profile, "user.js"), "w") as f:
        for key, value in prefs.items():
            f.write(f"user_pref({json.dumps(key)}, {json.dumps(value)});\n")
    port = free_port()
    env = dict(os.environ, HOME=home, MOZ_HEADLESS="1")
    process = subprocess.Popen(["firefox-esr", "--headless", "--no-remote", "--profile", profile,
                                "--remote-debugging-port", str(port), "about:blank"], env=env,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        bidi = connect(port, "/session")
        bidi.call("session.new", {"capabilities": {}})
        if until:
            wait_for("Firefox's bookmark import", until, 60)
        bidi.call("browser.close")
        process.wait(60)
    finally:
        stop(process)


def places_rows(profile):
    # Firefox holds places.sqlite locked: read a copy of it and its write-ahead log.
    with tempfile.TemporaryDirectory() as copy:
        for suffix in ("", "-wal"):
            source = os.path.join(profile, "places.sqlite" + suffix)
            if os.path.exists(source):
                shutil.copy(source, os.path.join(copy, "places.sqlite" + suffix))
        if not os.path.exists(os.path.join(copy, "places.sqlite")):
            return []
        try:
            db = sqlite3.connect(os.path.join(copy, "places.sqlite"))
            rows = db.execute("select p.url from moz_bookmarks b join moz_places p on p.id = b.fk").fetchall()
            db.close()
            return [r[0] for r in rows]
        except sqlite3.Error:
            return []


def make_firefox():
    top = firefox_tree()
    last_url = top[-1].children[-1].url
    with tempfile.TemporaryDirectory() as work:
        home, profile = os.path.join(work, "home"), os.path.join(work, "profile")
        os.makedirs(home)
        os.makedirs(profile)
        source = os.path.join(work, "source.html")
        with open(source, "w", encoding="utf-8") as f:
            f.write(firefox_source(top))
        run_firefox(profile, home, {"browser.places.importBookmarksHTML": True, "browser.bookmarks.file": source},
                    until=lambda: last_url in places_rows(profile))
        exported = os.path.join(work, "exported.html")
        run_firefox(profile, home, {"browser.places.importBookmarksHTML": False,
                                    "browser.bookmarks.autoExportHTML": True, "browser.bookmarks.file": exported})
        if not os.path.exists(exported):
            raise SystemExit("Firefox quit without exporting its bookmarks")
        check_export(exported, top)
        shutil.copy(exported, os.path.join(OUT, "firefox-esr.html"))
    rows, skipped = expected_rows(top)
    write_expected("firefox-esr.html", rows)
    return rows, skipped


def chromium_json(top, mobile_links=()):
    ids = iter(range(4, 10000))
    stamp = "13350000000000000"  # microseconds since 1601: 2024-01-18

    def node(item):
        n = next(ids)
        out = {"date_added": stamp, "guid": f"00000000-0000-4000-8000-{n:012d}", "id": str(n), "name": item.title}
        if isinstance(item, Folder):
            out.update(children=[node(c) for c in item.children], date_modified=stamp, type="folder")
        else:
            out.update(type="url", url=item.url)
        return out

    def root(n, guid, item):
        out = node(item)
        out.update(id=str(n), guid=guid)
        return out

    bar = root(1, "0bc5d13f-2cba-5d74-951f-3f233fe6c908", top[0])
    other = root(2, "82b081ec-3dd3-529c-8475-ab6c344590dd", Folder("Other bookmarks", top[1:]))
    mobile = root(3, "4cf2e351-0e85-532b-bb37-df045d8f8d0f", Folder("Mobile bookmarks", list(mobile_links)))

    # Chromium's checksum: MD5 over ids, UTF-16 names, and kinds and addresses, in tree order.
    digest = hashlib.md5()

    def add(n):
        digest.update(n["id"].encode())
        digest.update(n["name"].encode("utf-16-le"))
        if n["type"] == "url":
            digest.update(b"url")
            digest.update(n["url"].encode())
        else:
            digest.update(b"folder")
            for c in n["children"]:
                add(c)

    for r in (bar, other, mobile):
        add(r)
    return {"checksum": digest.hexdigest(), "roots": {"bookmark_bar": bar, "other": other, "synced": mobile},
            "version": 1}


def make_chromium():
    top = chromium_tree()
    with tempfile.TemporaryDirectory() as work:
        home, data = os.path.join(work, "home"), os.path.join(work, "data")
        os.makedirs(home)
        os.makedirs(os.path.join(data, "Default"))
        with open(os.path.join(data, "Default", "Bookmarks"), "w", encoding="utf-8") as f:
            json.dump(chromium_json(top), f, ensure_ascii=False, indent=3)
        exported = os.path.join(work, "exported.html")
        xvfb = subprocess.Popen(["Xvfb", DISPLAY, "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        port = free_port()
        env = dict(os.environ, HOME=home, DISPLAY=DISPLAY)
        chromium = None
        try:
            wait_for("Xvfb", lambda: subprocess.run(["xdotool", "getmouselocation"], env=env,
                                                     capture_output=True).returncode == 0, 20)
            chromium = subprocess.Popen(["chromium", "--no-sandbox", f"--user-data-dir={data}",
                                         f"--remote-debugging-port={port}", "--no-first-run", "--disable-gpu",
                                         "--password-store=basic", "--no-default-browser-check", "about:blank"],
                                        env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

            def version():
                try:
                    return json.load(urllib.request.urlopen(f"http://127.0.0.1:{port}/json/version", timeout=2))
                except OSError:
                    return None

            address = wait_for("Chromium", version, 60)["webSocketDebuggerUrl"]
            cdp = connect(port, address.split(str(port), 1)[1])
            target = cdp.call("Target.createTarget", {"url": "chrome://bookmarks/"})["targetId"]
            session = cdp.call("Target.attachToTarget", {"targetId": target, "flatten": True})["sessionId"]

            def evaluate(expression):
                reply = cdp.call("Runtime.evaluate", {"expression": expression, "awaitPromise": True,
                                                      "userGesture": True, "returnByValue": True},
                                 sessionId=session)
                return reply.get("result", {}).get("value")

            wait_for("the bookmark manager", lambda: evaluate("typeof chrome.bookmarkManagerPrivate") == "object", 30)
            evaluate("chrome.bookmarkManagerPrivate.export(); true")

            def dialog():
                found = subprocess.run(["xdotool", "search", "--name", "^Save File$"], env=env, capture_output=True,
                                       text=True).stdout.split()
                return found[0] if found else None

            window = wait_for("Chromium's save dialog", dialog, 30)
            subprocess.run(["xdotool", "windowfocus", "--sync", window], env=env, check=True)
            subprocess.run(["xdotool", "key", "ctrl+a"], env=env, check=True)
            subprocess.run(["xdotool", "type", "--delay", "20", exported], env=env, check=True)

            # Without a window manager the name field takes no Return: press the dialog's Save
            # button, at the bottom right corner, again while the dialog may still be settling.
            def written():
                return os.path.exists(exported) and os.path.getsize(exported) > 0

            def press_save():
                geometry = subprocess.run(["xdotool", "getwindowgeometry", "--shell", window], env=env,
                                          capture_output=True, text=True).stdout
                size = dict(line.split("=") for line in geometry.split())
                if size:
                    subprocess.run(["xdotool", "mousemove", "--window", window, str(int(size["WIDTH"]) - 50),
                                    str(int(size["HEIGHT"]) - 24), "click", "1"], env=env)
                deadline = time.monotonic() + 3
                while time.monotonic() < deadline and not written():
                    time.sleep(0.2)
                return written()

            wait_for("Chromium's export", press_save, 40)
            cdp.call("Browser.close")
            chromium.wait(30)
        finally:
            if chromium:
                stop(chromium)
            stop(xvfb)
        check_export(exported, top)
        shutil.copy(exported, os.path.join(OUT, "chromium.html"))
    rows, skipped = expected_rows(top)
    write_expected("chromium.html", rows)
    return rows, skipped


# --- files written by hand after the layouts of programs that cannot run here ---------------------

IE11 = """<!DOCTYPE NETSCAPE-Bookmark-file-1>
<!-- This is an automatically generated file.
It will be read and overwritten.
Do Not Edit! -->
<META HTTP-EQUIV="Content-Type" CONTENT="text/html; charset=UTF-8">
<TITLE>Bookmarks</TITLE>
<H1>Bookmarks</H1>
<DL><p>
    <DT><A HREF="http://www.msn.com/" ADD_DATE="1420070400" LAST_VISIT="1420156800" LAST_MODIFIED="1420070400" >MSN</A>
    <DT><H3 FOLDED ADD_DATE="1420070400" >Favorites Bar</H3>
    <DL><p>
        <DT><A HREF="http://go.microsoft.com/fwlink/?LinkId=255142" ADD_DATE="1420070400" LAST_VISIT="1420070400" LAST_MODIFIED="1420070400" >Suggested Sites</A>
        <DT><H3 FOLDED ADD_DATE="1420070400" >Web Slice Gallery</H3>
        <DL><p>
        </DL><p>
    </DL><p>
    <DT><H3 FOLDED ADD_DATE="1420070400" >Links</H3>
    <DL><p>
        <DT><A HREF="http://www.debian.org/" ADD_DATE="1420070400" LAST_VISIT="1420156800" LAST_MODIFIED="1420070400" >Debian's home</A>
        <DT><H3 FOLDED ADD_DATE="1420070400" >Tools</H3>
        <DL><p>
            <DT><A HREF="http://tools.example/validator?doc=1&amp;level=2" ADD_DATE="1420070400" LAST_VISIT="1420070400" LAST_MODIFIED="1420070400" >Validator</A>
            <DT><H3 FOLDED ADD_DATE="1420070400" >Deeper</H3>
            <DL><p>
                <DT><A HREF="http://deeper.example/" ADD_DATE="1420070400" LAST_VISIT="1420070400" LAST_MODIFIED="1420070400" >Deeper still</A>
            </DL><p>
        </DL><p>
        <DT><A HREF="http://after-tools.example/" ADD_DATE="1420070400" LAST_VISIT="1420070400" LAST_MODIFIED="1420070400" >After Tools</A>
    </DL><p>
    <DT><A HREF="http://www.bing.com/" ADD_DATE="1420070400" LAST_VISIT="1420070400" LAST_MODIFIED="1420070400" >Bing</A>
</DL><p>
"""

IE11_ROWS = [
    ("Ordinary", "Often", "MSN", "http://www.msn.com/", ""),
    ("Favorites Bar", "Often", "Suggested Sites", "http://go.microsoft.com/fwlink/?LinkId=255142", ""),
    ("Links", "Often", "Debian's home", "http://www.debian.org/", ""),
    ("Links", "Tools", "Validator", "http://tools.example/validator?doc=1&level=2", ""),
    ("Links", "Tools", "Deeper still", "http://deeper.example/", ""),
    ("Links", "Often", "After Tools", "http://after-tools.example/", ""),
    ("Ordinary", "Often", "Bing", "http://www.bing.com/", ""),
]

SAFARI = """<!DOCTYPE NETSCAPE-Bookmark-file-1>
\t<HTML>
\t<META HTTP-EQUIV="Content-Type" CONTENT="text/html; charset=UTF-8">
\t<Title>Bookmarks</Title>
\t<H1>Bookmarks</H1>
\t<DT><H3 FOLDED>Favorites</H3>
\t<DL><p>
\t\t<DT><A HREF="https://www.apple.com/">Apple</A>
\t\t<DT><A HREF="https://www.wikipedia.org/">Wikipedia &amp; friends</A>
\t\t<DT><H3 FOLDED>日本語 &lt;ニュース&gt;</H3>
\t\t<DL><p>
\t\t\t<DT><A HREF="https://www.nhk.or.jp/">NHK ニュース</A>
\t\t</DL><p>
\t</DL><p>
\t<DT><H3 FOLDED>Bookmarks Menu</H3>
\t<DL><p>
\t</DL><p>
\t<DT><H3 FOLDED>Travel &quot;2024&quot;</H3>
\t<DL><p>
\t\t<DT><H3 FOLDED>מפות</H3>
\t\t<DL><p>
\t\t\t<DT><A HREF="https://maps.example/?q=Tel%20Aviv&amp;z=12">מפת תל אביב</A>
\t\t</DL><p>
\t\t<DT><A HREF="https://hotels.example/">Hotels after the maps</A>
\t</DL><p>
\t<DT><H3 id="com.apple.ReadingList">Reading List</H3>
\t<DL><p>
\t\t<DT><A HREF="https://longread.example/article">A long read</A>
\t</DL><p>
</HTML>
"""

SAFARI_ROWS = [
    ("Favorites", "Often", "Apple", "https://www.apple.com/", ""),
    ("Favorites", "Often", "Wikipedia & friends", "https://www.wikipedia.org/", ""),
    ("Favorites", "日本語 <ニュース>", "NHK ニュース", "https://www.nhk.or.jp/", ""),
    ("Travel \"2024\"", "מפות", "מפת תל אביב", "https://maps.example/?q=Tel%20Aviv&z=12", ""),
    ("Travel \"2024\"", "Often", "Hotels after the maps", "https://hotels.example/", ""),
    ("Reading List", "Often", "A long read", "https://longread.example/article", ""),
]

SERVICE = """<!DOCTYPE NETSCAPE-Bookmark-file-1>
<META HTTP-EQUIV="Content-Type" CONTENT="text/html; charset=UTF-8">
<!-- This is an automatically generated file.
It will be read and overwritten.
Do Not Edit! -->
<TITLE>Bookmarks</TITLE>
<H1>Bookmarks</H1>
<DL><p>
<DT><A HREF="https://www.debian.org/releases/" ADD_DATE="1700000000" PRIVATE="0" TOREAD="0" TAGS="linux,debian">Debian releases</A>
<DD>Which release is stable &amp; which is testing
<DT><A HREF="https://sqlite.org/wal.html" ADD_DATE="1700000100" PRIVATE="1" TOREAD="1" TAGS="database,sqlite">Write-Ahead Logging</A>
<DD>How WAL works:
readers do not block writers &lt;and the reverse&gt;
<DT><A HREF="https://no-description.example/" ADD_DATE="1700000200" PRIVATE="0" TOREAD="0" TAGS="">No description</A>
<DT><A HREF="https://one.example/" ADD_DATE="1700000300" TAGS="a">One on a shared line</A><DD>First of the shared line<DT><A HREF="https://two.example/?x=1&amp;y=2" ADD_DATE="1700000400" TAGS="b">Two on a shared line</A><DD>Second &quot;quoted&quot;
<dt><a href="https://lower.example/" add_date="1700000500" private="0" tags="lowercase">Lower-case tags</a>
<dd>Written in lower case
<DT><A HREF="" ADD_DATE="1700000600" TAGS="broken">No address</A>
<DT><A HREF="https://after-broken.example/" ADD_DATE="1700000700" TAGS="">Tom&#39;s &lt;notes&gt;</A>
<DD>It&#39;s the last one
</DL><p>
"""

SERVICE_ROWS = [
    ("Ordinary", "Often", "Debian releases", "https://www.debian.org/releases/",
     "Which release is stable & which is testing"),
    ("Ordinary", "Often", "Write-Ahead Logging", "https://sqlite.org/wal.html",
     "How WAL works: readers do not block writers <and the reverse>"),
    ("Ordinary", "Often", "No description", "https://no-description.example/", ""),
    ("Ordinary", "Often", "One on a shared line", "https://one.example/", "First of the shared line"),
    ("Ordinary", "Often", "Two on a shared line", "https://two.example/?x=1&y=2", "Second \"quoted\""),
    ("Ordinary", "Often", "Lower-case tags", "https://lower.example/", "Written in lower case"),
    ("Ordinary", "Often", "Tom's <notes>", "https://after-broken.example/", "It's the last one"),
]


# --- browser profiles: the browsers' own stores ---------------------------------------------------


def see_through_rows(roots):
    """Rows of a browser's own store, whose roots are see-through: a folder in a root is a category,
    its subfolders subcategories (deeper ones fold in), the category's own links "Often"; a link
    lying directly in a root goes to a category named after the root, subcategory "Often"."""
    rows = []

    def add(item, category, subcategory):
        if not item.url or item.url.startswith("place:"):
            return
        rows.append((category, subcategory, item.title or item.url, item.url))

    def all_links(items, category, subcategory):
        for item in items:
            if isinstance(item, Folder):
                all_links(item.children, category, subcategory)
            else:
                add(item, category, subcategory)

    for name, items in roots:
        for item in items:
            if isinstance(item, Folder):
                category = item.title or "Ordinary"
                for child in item.children:
                    if isinstance(child, Folder):
                        all_links(child.children, category, child.title or "Often")
                    else:
                        add(child, category, "Often")
            else:
                add(item, name or "Ordinary", "Often")
    return rows


MOBILE_LINK = Link("Read on the phone", "https://mobile.example/article")


def make_firefox_profile():
    """places.sqlite as Firefox ESR lays it out: a fresh profile imports the source at its first
    start and quits cleanly, which folds the write-ahead log into the file."""
    top = firefox_tree()
    last_url = top[-1].children[-1].url
    target = os.path.join(OUT, "firefox-profile")
    os.makedirs(target, exist_ok=True)
    with tempfile.TemporaryDirectory() as work:
        home, profile = os.path.join(work, "home"), os.path.join(work, "profile")
        os.makedirs(home)
        os.makedirs(profile)
        source = os.path.join(work, "source.html")
        with open(source, "w", encoding="utf-8") as f:
            f.write(firefox_source(top))
        run_firefox(profile, home, {"browser.places.importBookmarksHTML": True, "browser.bookmarks.file": source},
                    until=lambda: last_url in places_rows(profile))
        # Firefox keeps its write-ahead log even after a clean quit: fold it into a copy of the file,
        # and vacuum, as Firefox grows the file in large steps (the same tables and rows in few pages).
        copy = os.path.join(work, "copy")
        os.makedirs(copy)
        for suffix in ("", "-wal"):
            if os.path.exists(os.path.join(profile, "places.sqlite" + suffix)):
                shutil.copy(os.path.join(profile, "places.sqlite" + suffix), os.path.join(copy, "places.sqlite" + suffix))
        db = sqlite3.connect(os.path.join(copy, "places.sqlite"))
        db.execute("pragma wal_checkpoint(truncate)")
        # Every table and index takes at least a page, and Firefox's pages are 32 KiB.
        db.execute("pragma journal_mode=delete")
        db.execute("pragma page_size=1024")
        db.execute("vacuum")
        db.execute("pragma journal_mode=wal")
        db.close()
        shutil.copy(os.path.join(copy, "places.sqlite"), os.path.join(target, "places.sqlite"))
    menu = [item for item in top if not (isinstance(item, Folder) and item.title in (FIREFOX_TOOLBAR, FIREFOX_OTHER))]
    roots = [("Bookmarks Menu", menu), (FIREFOX_TOOLBAR, top[-2].children), (FIREFOX_OTHER, top[-1].children)]
    rows = see_through_rows(roots)
    with open(os.path.join(target, "expected.tsv"), "w", encoding="utf-8", newline="\n") as f:
        for row in rows:
            f.write("\t".join(tsv_field(c) for c in row) + "\n")
    return rows, []


def make_chromium_profile():
    """A profile's Bookmarks file in Chromium's own form (ids, guids, checksum), the one the export
    above starts Chromium on, with a link in the mobile root as well."""
    top = chromium_tree()
    target = os.path.join(OUT, "chromium-profile", "Default")
    os.makedirs(target, exist_ok=True)
    with open(os.path.join(target, "Bookmarks"), "w", encoding="utf-8") as f:
        json.dump(chromium_json(top, [MOBILE_LINK]), f, ensure_ascii=False, indent=3)
    roots = [(CHROMIUM_BAR, top[0].children), ("Other bookmarks", top[1:]), ("Mobile bookmarks", [MOBILE_LINK])]
    rows = see_through_rows(roots)
    with open(os.path.join(OUT, "chromium-profile", "expected.tsv"), "w", encoding="utf-8", newline="\n") as f:
        for row in rows:
            f.write("\t".join(tsv_field(c) for c in row) + "\n")
    return rows, []


def make_hand_written():
    for name, text, rows in (("ie11.htm", IE11, IE11_ROWS), ("safari.html", SAFARI, SAFARI_ROWS),
                             ("bookmarking-service.html", SERVICE, SERVICE_ROWS)):
        # Internet Explorer wrote CR LF line ends.
        newline = "\r\n" if name == "ie11.htm" else "\n"
        with open(os.path.join(OUT, name), "w", encoding="utf-8", newline=newline) as f:
            f.write(text)
        write_expected(name, rows)


def main():
    global OUT
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--only", choices=["firefox", "chromium", "hand", "profiles"])
    parser.add_argument("--out", default=OUT)
    args = parser.parse_args()
    OUT = args.out
    os.makedirs(OUT, exist_ok=True)
    if args.only in (None, "hand"):
        make_hand_written()
    for name, make in (("firefox", make_firefox), ("chromium", make_chromium),
                       ("profiles", make_firefox_profile), ("profiles", make_chromium_profile)):
        if args.only in (None, name):
            rows, skipped = make()
            print(f"{name}: {len(rows)} links stored, {len(skipped)} skipped")


if __name__ == "__main__":
    main()
