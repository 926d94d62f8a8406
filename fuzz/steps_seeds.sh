# Seeds for steps_fuzz: the records of companions as batches write them (paths below the folder
# the header names, so without it), the first byte choosing the kind: a rotation through a
# temporary name, a batch cut short, a move to another file system, a creation, a respelling.
set -e
out="$1"
rec() {  # rec NAME LINE... : the records, one a line
  local name="$1"
  shift
  printf '%s\n' "$@" > "$out/$name"
}
intent() {  # intent N OP CODINGS DEV INO KEY FROM TO
  printf 'i %s %s %s %s %s %s %s %s %s%s%s' "$1" "$2" "$3" "$4" "$5" "${#6}" "${#7}" "${#8}" "$6" "$7" "$8"
}
rec rotation "$(intent 1 r AA 1 10 '' d/a.txt d/.quorvel-exchange-1)" "$(intent 2 r AA 1 11 '' d/b.txt d/a.txt)" \
  "$(intent 3 r AA 1 10 '' d/.quorvel-exchange-1 d/b.txt)" "b 3" "e 3 2026-1-5 10:00:01" "u 2026-1-5 10:01:00 3 0"
rec cut "$(intent 1 r GG 1 10 '' d/a.txt d/c.txt)" "$(intent 2 r UU 1 11 '' d/b.txt d/a.txt)" "f 2" "b 2" \
  "$(intent 3 r AA 1 12 '' 'd/=x.txt' 'e/=y.txt')"
rec across "$(intent 1 x AA 1 10 '' d/a.txt e/a.txt)" "p 1 2 20" "$(intent 2 x AA 1 11 '' d/b.txt e/b.txt)"
rec create "$(intent 1 d AA 0 0 di1 '' d/f)" "$(intent 2 r AA 1 10 na1 d/a.txt d/f/a.txt)" "p 1 1 30" "b 2" \
  "$(intent 3 c AA 0 0 di2 '' d/new.txt)" "$(intent 4 n AA 0 0 di3 '' d/a)" "e 2 2026-1-5 10:00:01"
rec respell "$(intent 1 s GU 1 10 '' d/a.txt d/a.txt)" "b 1" "$(intent 2 k AA 1 11 '' d/b.txt e/b.txt)"
