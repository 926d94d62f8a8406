# Stored settings with a font size that is not a number before the user's colours
printf '[字体]\r\nid=黑体\r\n[大小]\r\nid=big\r\n[前景]\r\nid=255\r\n[背景]\r\nid=16777215\r\n' | iconv -f UTF-8 -t GBK > "$CONFIG_DIR/tool.ini"
