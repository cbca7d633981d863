#!/usr/bin/env bash
# screenshots.sh <folder>: builds and writes PNG screenshots of the program's windows
# (every window test whose name holds "Screenshot") into <folder>. Among them the main
# window at its default size 800x600 in German, French and Czech (DefaultSize.*):
# diagram-overflow-*, statprofile-*, displayprofile-*; its current values in all eight
# languages (DefaultSizeValues.*): currentvalues-*, and in a narrower window a name cut
# short shown whole on hover: currentvalues-hover-it; a window too low for the current
# values' rows, its lists scrolling: current-values-scrolled; the setup tool enabled and
# disabled: setup-tool-*; and dialogs on a screen smaller than their default size
# (Screen1024x600.*, Screen800x600.*): profil-dlg-small-screen, notizen-verw-dlg-small-screen,
# profil-dlg-800x600 (every column of its lists in view, a name cut with "…"),
# stat-profil-dlg-800x600; with a window manager (openbox), each dialog's first opening
# over the maximised main window at the browser view's 1280x800, at 1024x600 and centred
# at 800x600 (WindowManagerScreen*; "Tag wählen" among them): wm-1280x800-*, wm-1024x600-*, wm-800x600-*;
# closing while another program holds the settings' lock, the note that the program
# waits: lock-wait; F1 where no viewer opens the manual, message 1.028 with the manual's
# address in the browser view: manual-not-opened;
# and the printed pages (printed to a PDF through the print dialog, rendered at 100 dpi):
# diagram-printed, stat-printed; and the print dialog's preview: diagram-preview, stat-preview.
# Values named with 60 characters (names cut with "…", every list a third of its dialog,
# the diagram's plot half the window): both profile dialogs with openbox at 800x600 and
# 1280x800: stat-profil-dlg-long-names-wm-*, profil-dlg-long-names-wm-*, and without one
# at 800x600: stat-profil-dlg-long-names-800x600; the diagram at 800x600 and its printed page:
# diagram-long-names-800x600, diagram-long-names-printed; the wizard's names grid with names
# too long for their column: setup_p3_long_names_800x600; and with names from the setup
# file longer than the 32 characters that may be typed (shown whole or cut with "…",
# labels whole): setup_p3_names_over_32.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
[ $# -ge 1 ] || { echo "usage: $0 <folder>" >&2; exit 2; }
mkdir -p "$1"
out=$(cd "$1" && pwd)
"$root/scripts/build.sh" "$root/build"
cd "$root/build"
DABREL_SCREENSHOT_DIR="$out" ctest -L gui -R Screenshot -j"$(nproc)" --output-on-failure
echo "screenshots: $(find "$out" -name '*.png' | wc -l) files in $out"
