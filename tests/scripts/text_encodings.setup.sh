# The chapter in four encodings as for the text commands, and a copy of them as they were.
source "$(dirname "${BASH_SOURCE[0]}")/text_commands_encodings.setup.sh"
mkdir -p before
cp -r gbk utf8 utf8bom utf16le before/
