mkdir -p "lib/三国" "lib/水浒"
printf 'one\r\n' > "lib/三国/001.txt"
printf 'two\r\n' > "lib/三国/002.txt"
printf 'water\r\n' > "lib/水浒/001.txt"
printf 'kept' > "lib/水浒.txt"     # an earlier file in the way of the folder's merge
