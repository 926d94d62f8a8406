#!/usr/bin/env bash
# Seeds for utf8_replace_fuzz: find text, NUL, replacement, NUL, text, all GB18030; texts where
# the find text also stands across characters (from a trail byte on) and with characters outside
# GBK.
set -euo pipefail
out="$1"
mkdir -p "$out"
seed() { printf '%s\0%s\0%s' "$2" "$3" "$4" | iconv -f UTF-8 -t GB18030 > "$out/$1"; }
seed plain '旧词' '新词' '第一章 旧词新说，旧词😀𠀀。'
seed across '旧词' '新词' '熬纱时旧词'
seed letters 'ab' 'x' '乤b ab aab'
seed reform '()' ')(' '((((()))))'
