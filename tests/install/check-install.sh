#!/usr/bin/env bash
# Installs a build into a scratch DESTDIR as `cmake --install` does for a person, and checks that
# every file a Linux desktop looks for is there and that the installed programs run.
set -euo pipefail
build=$1
dest=$(mktemp -d)
trap 'rm -rf "$dest"' EXIT
DESTDIR=$dest cmake --install "$build" --prefix /usr >/dev/null
share=$dest/usr/share
for f in usr/bin/varnelo usr/bin/varnelo-cli \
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
# The installed command line runs and says what the built one says.
diff <("$dest/usr/bin/varnelo-cli" --help) <("$build/bin/varnelo-cli" --help)
echo "installed and complete"
