set -e
[ "$(cat top/同名文件/c.txt)" = xa ] && [ "$(cat y/c.txt)" = yb ]
[ ! -e x/a.txt ] && [ ! -e y/b.txt ] && [ "$(ls top/同名文件)" = c.txt ]
