mkdir -p one two book gap
