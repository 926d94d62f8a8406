set -e
[ "$(cat top/同名文件/c.txt)" = xa ] && [ "$(cat y/b.txt)" = yb ]
[ ! -e x/a.txt ] && [ ! -e y/c.txt ] && [ "$(ls top/同名文件)" = c.txt ]
