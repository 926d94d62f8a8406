mkdir -p k/sub k/.hidden/inner p/a p/b/.git outside doomed/deep
printf 'x' > k/a.txt; printf 'x' > k/b.doc; printf 'x' > k/README
printf 'x' > p/a/x.txt; printf 'x' > p/b/.git/config; printf 'x' > p/b/y.txt
printf 'precious' > outside/keep.txt
printf 'x' > doomed/deep/z.txt
ln -s "$START_DIR/outside" doomed/link
