set -e
[ "$(cat d/pop/x/a.mp3)" = "new a" ] && [ "$(cat d/pop/x/b.mp3)" = "kept b" ] && [ "$(cat d/pop/y/c.mp3)" = c ]
[ "$(cat music/pop/x/b.mp3)" = "new b" ]
[ ! -e music/pop/y ] && [ ! -e music/pop/x/a.mp3 ]
