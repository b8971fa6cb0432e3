#!/usr/bin/env bash
# Installs the built programs into a temporary prefix and checks the installation:
# the installed batch modes find their shipped files through share/ (nothing lies
# beside the installed executables), a user's own template comes first, and the
# desktop files pass the desktop's validators.
#   install_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build="$1"
source="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
prefix="$work/prefix"
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null
for file in bin/quorvin bin/vestrel share/quorvin/template.ini share/vestrel/setfind.ini \
            share/vestrel/TemplateIndex/search.html share/man/man1/quorvin.1 \
            share/man/man1/vestrel.1 share/mime/packages/quorvin.xml \
            libexec/quorvin/quorvin-read-headers \
            share/icons/hicolor/scalable/apps/org.example.quorvin.svg \
            share/icons/hicolor/scalable/apps/org.example.vestrel.svg; do
  [ -e "$prefix/$file" ] || fail "not installed: $file"
done
[ -z "$(ls "$prefix/bin" | grep -v -x -e quorvin -e vestrel)" ] || fail "more than the programs in bin/"

# The batch modes, run from elsewhere, with a home of their own.
export HOME="$work/home" XDG_CONFIG_HOME="" XDG_DATA_HOME=""
mkdir -p "$HOME" "$work/run"
cd "$work/run"
cp "$source/examples/quorvin/TRingBuffer.ini" doc.ini
"$prefix/bin/quorvin" --export doc.ini || fail "quorvin --export with the shipped template"
[ -s TRingBuffer.html ] || fail "quorvin wrote no class page"
printf 'class Probe { public: void Run(); };\n' >probe.h
"$prefix/bin/quorvin" --import probe.h --output docs >/dev/null ||
  fail "quorvin --import with the installed header reader"
grep -q "Run" docs/Probe.ini || fail "quorvin imported nothing"

cp "$source/examples/help/intro.htm" "$source/examples/help/help.css" .
"$prefix/bin/vestrel" --new index.html intro.htm --mark "Start here" ||
  fail "vestrel --new with the shipped template and setfind.ini"
grep -q "Start here" index.html || fail "vestrel's index lacks the marked page"

# A user's template is listed first, so the batch export takes it.
mkdir -p "$HOME/.local/share/quorvin/template"
printf '<p>the user template</p>\n' >"$HOME/.local/share/quorvin/template/0-mine.html"
"$prefix/bin/quorvin" --export doc.ini || fail "quorvin --export with the user's template"
grep -q "the user template" TRingBuffer.html || fail "the user's template did not come first"

"$prefix/bin/quorvin" --version | grep -q "^quorvin " || fail "quorvin --version"

desktop-file-validate "$prefix"/share/applications/*.desktop
appstreamcli validate --no-net --pedantic "$prefix"/share/metainfo/*.metainfo.xml >/dev/null ||
  { appstreamcli validate --no-net --pedantic "$prefix"/share/metainfo/*.metainfo.xml; fail "appstreamcli validate"; }
for page in quorvin vestrel; do
  warnings="$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$prefix/share/man/man1/$page.1" 2>&1 >/dev/null)"
  [ -z "$warnings" ] || fail "man page $page.1: $warnings"
done
echo "install test passed"
