set -e
[ -f k/README ] && [ ! -e k/a.txt ] && [ ! -e k/b.doc ] && [ -d k/sub ]
[ ! -e p/a ] && [ -f p/b/.git/config ] && [ ! -e p/b/y.txt ]
[ ! -e doomed ] && [ "$(cat outside/keep.txt)" = precious ]
