#!/usr/bin/env bash
# Installs a build into a scratch DESTDIR as `cmake --install` does for a person, and checks that
# every file a Linux desktop looks for is there and that the installed programs run.
set -euo pipefail
build=$1
dest=$(mktemp -d)
trap 'rm -rf "$dest"' EXIT
DESTDIR=$dest cmake --install "$build" --prefix /usr >/dev/null
share=$dest/usr/share
for f in usr/bin/varnelo usr/bin/varnelo-cli usr/bin/varnelo-host \
         usr/share/applications/varnelo.desktop usr/share/metainfo/org.example.varnelo.metainfo.xml \
         usr/share/icons/hicolor/scalable/apps/varnelo.svg usr/share/man/man1/varnelo-cli.1 \
         usr/share/bash-completion/completions/varnelo-cli; do
  [[ -f $dest/$f ]] || { echo "missing: /$f"; exit 1; }
done
for size in 16 22 24 32 48 64 128 256; do
  png=$share/icons/hicolor/${size}x${size}/apps/varnelo.png
  [[ -f $png ]] || { echo "missing: $png"; exit 1; }
  # The PNG header says its width and height (bytes 16 to 23).
  read -r w h < <(od -An -tu1 -j16 -N8 "$png" | awk '{print $3*256+$4, $7*256+$8}')
  [[ $w == "$size" && $h == "$size" ]] || { echo "$png is ${w}x${h}"; exit 1; }
done
# The entry starts a program that the installation holds.
exec_line=$(sed -n 's/^Exec=//p' "$share/applications/varnelo.desktop")
[[ -x $dest/usr/bin/${exec_line%% *} ]] || { echo "Exec=$exec_line names no installed program"; exit 1; }
icon=$(sed -n 's/^Icon=//p' "$share/applications/varnelo.desktop")
[[ -f $share/icons/hicolor/scalable/apps/$icon.svg ]] || { echo "Icon=$icon is not installed"; exit 1; }
# The browser extension: the packed files hold every file of the unpacked folder, and the
# machine's browsers are pointed at them.
ext=$share/varnelo/extension
for f in varnelo.zip varnelo.xpi unpacked/manifest.json unpacked/background.js unpacked/popup.html; do
  [[ -f $ext/$f ]] || { echo "missing: $ext/$f"; exit 1; }
done
python3 - "$dest" <<'PY'
import json, os, sys, zipfile
dest = sys.argv[1]
ext = f"{dest}/usr/share/varnelo/extension"
unpacked = sorted(os.listdir(f"{ext}/unpacked"))
for archive in ("varnelo.zip", "varnelo.xpi"):
    with zipfile.ZipFile(f"{ext}/{archive}") as z:
        assert z.testzip() is None, archive
        assert sorted(z.namelist()) == unpacked, f"{archive} holds {z.namelist()}, the folder {unpacked}"
        manifest = json.loads(z.read("manifest.json"))
        assert manifest["browser_specific_settings"]["gecko"]["id"] == "varnelo@varnelo.org", archive
policy = json.load(open(f"{dest}/etc/firefox/policies/policies.json"))["policies"]
entry = policy["ExtensionSettings"]["varnelo@varnelo.org"]
assert entry["installation_mode"] == "force_installed", entry
assert entry["install_url"] == "file:///usr/share/varnelo/extension/varnelo.xpi", entry
assert policy["Preferences"]["xpinstall.signatures.required"]["Value"] is False, policy
chromium = f"{dest}/usr/share/chromium/extensions/bgaeakcofccgehpdmphklnkjkdfblgig.json"
crx_built = os.path.exists(f"{ext}/varnelo.crx")
assert os.path.exists(chromium) == crx_built, f"{chromium} without a signed .crx, or the other way round"
if crx_built:
    external = json.load(open(chromium))
    assert external["external_crx"] == "/usr/share/varnelo/extension/varnelo.crx", external
    assert external["external_version"] == manifest["version"], external
    with open(f"{dest}{external['external_crx']}", "rb") as f:
        assert f.read(4) == b"Cr24", "the .crx is not a packed extension"
PY
# Installed elsewhere than under /usr, nothing outside the prefix is written.
local_dest=$(mktemp -d)
trap 'rm -rf "$dest" "$local_dest"' EXIT
DESTDIR=$local_dest cmake --install "$build" --prefix /usr/local >/dev/null
[[ ! -e $local_dest/etc && -f $local_dest/usr/local/share/varnelo/extension/varnelo.xpi ]] ||
  { echo "an installation under /usr/local wrote outside its prefix"; exit 1; }
# The installed command line runs and says what the built one says.
diff <("$dest/usr/bin/varnelo-cli" --help) <("$build/bin/varnelo-cli" --help)
echo "installed and complete"
