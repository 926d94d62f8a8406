# Two files to be named c, one to be named d (held in 同名文件 already), one to be named n
# (held in its own folder).
set -e
mkdir -p top/同名文件 x y z w
printf 'held' > top/同名文件/d.txt
printf 'xa' > x/a.txt
printf 'yb' > y/b.txt
printf 'zq' > z/q.txt
printf 'wm' > w/m.txt
printf 'wn' > w/n.txt
find . -type f ! -name '*.before' | sort | while read -r f; do printf '%s %s\n' "$f" "$(md5sum < "$f")"; done > tree.before
