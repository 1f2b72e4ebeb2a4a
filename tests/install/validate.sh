#!/usr/bin/env bash
# The desktop entry, the icon and the AppStream metadata as installed: the
# validators find nothing to say, and what the validators do not check holds
# too: the entry starts the installed launcher with the installed icon, and
# the metadata describes this release in Russian and English.
# Usage: validate.sh <build-dir> <version>
source "$(dirname "$0")/lib.sh" "$1"
need desktop-file-validate appstreamcli
VERSION=$2
install_to "$ROOT/prefix"
desktop="$PREFIX/share/applications/timpa.desktop"
metainfo=$(ls "$PREFIX"/share/metainfo/*.metainfo.xml)

# Every warning and hint counts: a menu that hides the entry says no more.
out=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate: $out"
[ -z "$out" ] || fail "desktop-file-validate: $out"
out=$(appstreamcli validate --no-net --pedantic "$metainfo" 2>&1) || fail "appstreamcli validate: $out"
grep -v '^✔ Validation was successful.$' <<<"$out" | grep -q . && fail "appstreamcli validate: $out"
note "appstreamcli validate: $out"
# The whole tree: the metadata's launchable is the installed desktop file.
out=$(appstreamcli validate-tree --no-net "$PREFIX" 2>&1) || fail "appstreamcli validate-tree: $out"
note "appstreamcli validate-tree: $out"

python3 - "$PREFIX" "$desktop" "$metainfo" "$VERSION" <<'EOF'
import configparser, os, sys, xml.etree.ElementTree as ET

prefix, desktop, metainfo, version = sys.argv[1:]
faults = []
def expect(ok, what):
    if not ok:
        faults.append(what)

entry = configparser.RawConfigParser(delimiters=("=",), interpolation=None)
entry.optionxform = str
entry.read(desktop, encoding="utf-8")
d = entry["Desktop Entry"]
exe = os.path.join(prefix, "games", d.get("Exec", "").split()[0] if d.get("Exec") else "")
expect(os.access(exe, os.X_OK) and open(exe, "rb").read(2) == b"#!", "Exec= is not the installed launcher: %s" % exe)
icon = os.path.join(prefix, "share/icons/hicolor/scalable/apps", d.get("Icon", "") + ".svg")
expect(os.path.isfile(icon), "Icon= names no installed hicolor icon: %s" % icon)
if os.path.isfile(icon):
    root = ET.parse(icon).getroot()
    expect(root.tag == "{http://www.w3.org/2000/svg}svg" and root.get("viewBox"), "the icon is no SVG with a viewBox")
expect(d.get("Name") == "Тимпа" and d.get("Name[ru]") == "Тимпа", "Name: %s / %s" % (d.get("Name"), d.get("Name[ru]")))
expect(d.get("Comment") and d.get("Comment[ru]") and d.get("Comment") != d.get("Comment[ru]"),
       "Comment needs English and Russian")
expect(d.get("Terminal") == "false", "Terminal=%s" % d.get("Terminal"))

LANG = "{http://www.w3.org/XML/1998/namespace}lang"
c = ET.parse(metainfo).getroot()
cid = c.findtext("id")
expect(c.get("type") == "desktop-application", "component type %s" % c.get("type"))
expect(os.path.basename(metainfo) == cid + ".metainfo.xml", "%s is not named after its id %s" % (metainfo, cid))
expect([l.text for l in c.findall("launchable[@type='desktop-id']")] == [os.path.basename(desktop)],
       "the launchable is not %s" % os.path.basename(desktop))
for tag in ("name", "summary"):
    langs = {e.get(LANG) for e in c.findall(tag)}
    expect(langs == {None, "ru"}, "%s in languages %s, not English and Russian" % (tag, langs))
paras = c.findall("description/p")
expect({p.get(LANG) for p in paras} == {None, "ru"}, "the description is not in English and Russian")
expect(sum(p.get(LANG) is None for p in paras) == sum(p.get(LANG) == "ru" for p in paras),
       "the Russian description has not as many paragraphs as the English one")
releases = [r.get("version") for r in c.findall("releases/release")]
expect(releases[:1] == [version], "the newest release is %s, the project is %s" % (releases[:1], version))
expect(c.find("content_rating").get("type") == "oars-1.1", "no OARS rating")
cats = [e.text for e in c.findall("categories/category")]
expect(cats == [x for x in d.get("Categories", "").split(";") if x],
       "categories differ: metainfo %s, desktop entry %s" % (cats, d.get("Categories")))
for f in faults:
    print("FAIL: " + f, file=sys.stderr)
sys.exit(1 if faults else 0)
EOF
note "desktop entry, icon and metadata agree with the install"
