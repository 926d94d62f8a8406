// The batch rename: item i of ListBox1 becomes ListBox2[i] + "." + ListBox3[i], journalled first.
#pragma once
class TForm1;
void BatchRename(TForm1& f);
