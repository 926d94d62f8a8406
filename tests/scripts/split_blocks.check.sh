set -e
# the blocks start at lines 0, 3500 and 7000; each file gets one more line end
awk 'NR <= 3500' src/big.txt | cat - <(printf '\r\n') | cmp - out/big1.txt
awk 'NR > 3500 && NR <= 7000' src/big.txt | cat - <(printf '\r\n') | cmp - out/big2.txt
awk 'NR > 7000' src/big.txt | cat - <(printf '\r\n') | cmp - out/big3.txt
[ "$(wc -l < out/mid1.txt)" = 3501 ] && [ "$(wc -l < out/mid2.txt)" = 3501 ]
[ ! -e out/small1.txt ] && [ ! -e out/empty1.txt ] && [ ! -e out/bin1.txt ] && [ ! -e out/gone1.txt ]
[ "$(wc -l < out/after3.txt)" = 1001 ]
