# Opens both sites in headless Chromium and follows every link from their contents pages.
set -e
command -v chromium >/dev/null || { echo "chromium is not installed"; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
here="$(pwd)"

# Files on disk: pages where the layout puts them, images and icon in every folder with pages.
for d in site3 site3/卷一 site3/卷二 site3/卷三/下 site2; do
  for f in index.htm icon.gif images/paper.png images/banner.svg; do
    test -s "$d/$f" || { echo "missing $d/$f"; exit 1; }
  done
done
test ! -e site2/卷一/index.htm && test ! -e site2/卷一/images || { echo "site2 wrote into a text folder"; exit 1; }
grep -q 'charset=gbk' site3/10001.htm

python3 - "$here" "$work" <<'PY'
import json, sys, pathlib, urllib.request
here, work = sys.argv[1], sys.argv[2]
starts = [pathlib.Path(here, p).as_uri() for p in
          ("site3/index.htm", "site3/卷一/index.htm", "site3/卷二/index.htm", "site3/卷三/下/index.htm", "site2/index.htm")]
harness = """<!DOCTYPE html><html><body><pre id="out">pending</pre><script>
const queue = %s.map(u => new URL(u).href);
const seen = new Set(); const pages = [];
function load(url) { return new Promise(res => { const f = document.createElement('iframe');
  f.onload = () => res(f); f.src = url; document.body.appendChild(f); }); }
async function run() {
  while (queue.length) {
    const url = queue.shift(); if (seen.has(url)) continue; seen.add(url);
    const f = await load(url);
    let doc = null; try { doc = f.contentDocument; } catch (e) {}
    const h1 = doc && doc.querySelector('h1');
    if (!h1) { pages.push({url, missing: true}); f.remove(); continue; }
    const text = doc.querySelector('.text');
    const links = [...doc.querySelectorAll('a')].map(a => ({text: a.textContent, href: a.href}));
    pages.push({url, charset: doc.characterSet, h1: h1.textContent, body: text ? text.innerText : null,
                list: [...doc.querySelectorAll('.content')].map(c => c.innerText).join(''), links});
    for (const l of links) queue.push(l.href.split('#')[0]);
    f.remove();
  }
  document.getElementById('out').textContent = JSON.stringify(pages);
}
run().catch(e => { document.getElementById('out').textContent = 'ERROR ' + e; });
</script></body></html>""" % json.dumps(starts)
pathlib.Path(work, "harness.html").write_text(harness, encoding="utf-8")
PY
chromium --headless --no-sandbox --disable-gpu --disable-quic --no-first-run --disable-background-networking \
  --disable-component-update --disable-sync --user-data-dir="$work/profile" --allow-file-access-from-files \
  --virtual-time-budget=120000 --dump-dom "file://$work/harness.html" > "$work/dom.html" 2> "$work/chromium.log" || {
  echo "chromium failed"; tail -20 "$work/chromium.log"; exit 1; }

python3 - "$here" "$work/dom.html" <<'PY'
import html, json, re, sys, pathlib, urllib.parse
here, dom = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2]).read_text(encoding="utf-8")
m = re.search(r'<pre id="out">(.*?)</pre>', dom, re.S)
assert m and not m.group(1).startswith(("pending", "ERROR")), dom[:2000]
pages = json.loads(html.unescape(m.group(1)))
def path(url):
    return pathlib.Path(urllib.parse.unquote(urllib.parse.urlparse(url).path))
faults = []
by = {path(p["url"]): p for p in pages}
for p in pages:
    if p.get("missing"): faults.append(f"link to a missing page: {path(p['url'])}")
# Text 12 is missing: it has no page, and the links and contents pages pass over it.
present = [k for k in range(1, 51) if k != 12]
def title(k): return "第7章 A&B<c>" if k == 7 else f"第{k}章 春{k}"
def folder(site, k):
    if site == "site2" or k <= 5: return here / site
    return here / site / ("卷一" if k <= 25 else "卷二" if k <= 40 else "卷三/下")
for site in ("site3", "site2"):
    for k in range(1, 51):
        f = folder(site, k) / f"{10000 + k}.htm"
        if k not in present:
            if f.exists(): faults.append(f"{f} written for a text that is not there")
            continue
        p = by.get(f)
        if p is None: faults.append(f"{f} not reached from the contents pages"); continue
        if p["charset"] != "GBK": faults.append(f"{f}: charset {p['charset']}")
        if p["h1"] != title(k): faults.append(f"{f}: title {p['h1']!r}")
        body = p["body"] or ""
        if k == 13:
            if body.strip(): faults.append(f"{f}: the body of an empty text is {body!r}")
        elif f"这是第{k}章的正文。" not in body or any(f"这是第{j}章" in body for j in range(1, 51) if j != k):
            faults.append(f"{f}: body {body!r}")
        links = {l["text"]: path(l["href"]) for l in p["links"]}
        at = present.index(k)
        prev, nxt = present[at - 1], present[(at + 1) % len(present)]
        want = {"上一页": folder(site, prev) / f"{10000 + prev}.htm", "下一页": folder(site, nxt) / f"{10000 + nxt}.htm",
                "目录页": folder(site, k) / "index.htm"}
        for text, target in want.items():
            if links.get(text) != target: faults.append(f"{f}: {text} -> {links.get(text)}, not {target}")
            elif not target.is_file(): faults.append(f"{f}: {text} -> {target} does not exist")
# The one contents page of site2 lists every page, in order, with its title, in sections by folder.
index = by[here / "site2" / "index.htm"]
listed = [(l["text"], path(l["href"]).name) for l in index["links"]]
if listed != [(title(k), f"{10000 + k}.htm") for k in present]: faults.append(f"site2 contents: {listed}")
for section in ("*卷一", "*卷二", "*下"):
    if section not in index["list"]: faults.append(f"site2 contents without the section {section}")
# Each contents page of site3 lists the pages of its own folder.
for sub, ks in (("", range(1, 6)), ("卷一", range(6, 26)), ("卷二", range(26, 41)), ("卷三/下", range(41, 51))):
    p = by[here / "site3" / sub / "index.htm"]
    got = [l["text"] for l in p["links"]]
    if got != [title(k) for k in ks if k in present]: faults.append(f"site3/{sub} contents: {got}")
    if p["h1"] != (sub.split("/")[-1] if sub else "site3"): faults.append(f"site3/{sub} contents title {p['h1']!r}")
if faults:
    print("\n".join(faults[:40])); sys.exit(1)
print(f"{len(pages)} pages followed, every link resolves")
PY
