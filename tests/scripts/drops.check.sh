# The save after the drop went into the dropped file; the file current before it is untouched
[ "$(cat books/sub/deep.txt)" = "$(printf 'deeper\r\n')" ]
[ "$(cat books/a.txt)" = "$(printf 'first\r\n')" ]
