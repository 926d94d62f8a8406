mkdir -p music/pop/x music/pop/y d/pop/x
printf 'new a' > music/pop/x/a.mp3
printf 'new b' > music/pop/x/b.mp3
printf 'c' > music/pop/y/c.mp3
printf 'kept b' > d/pop/x/b.mp3
