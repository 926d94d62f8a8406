set -e
[ "$(cat "ads/上海/c.txt")" = first ]
[ -d "ads/北京" ] && [ -z "$(ls -A "ads/北京")" ]
[ "$(ls -A ads | sort | tr '\n' ' ')" = "a.txt b.txt c.txt 上海 北京 " ]
