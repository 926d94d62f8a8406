mkdir -p n
# both runs have three items: the second journal gets a counter instead of replacing the first
d="$(date +%Y-%-m-%-d)"
ln -s "创建日记/jl${d}x3.ini" "$HOME_DIR/first.ini"
ln -s "创建日记/jl${d}x3-2.ini" "$HOME_DIR/second.ini"
