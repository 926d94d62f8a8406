#include "form/form.h"

#include "form/commandmap.h"

namespace {

void Set(TControl& c, const char* caption, const char* hint) {
  c.Caption = caption;
  c.Hint = hint;
}

void SetEdit(TEdit& e, const char* text, const char* hint) {
  e.SetTextSilently(text);
  e.Hint = hint;
  e.Color = colour::BtnFace;
}

}  // namespace

TForm1::TForm1(const Places& p, Dialogs& d, Shell& s, WindowPort& w)
    : places(p), dialogs(d), shell(s), window(w) {
  SetUpControls();
}

void TForm1::Register(TControl& c) { byName_[c.Name] = &c; }

void TForm1::SetUpControls() {
  for (TControl* c : std::initializer_list<TControl*>{
           &Form1, &PageControl1, &TabSheet2, &TabSheet3, &Panel1, &Panel2, &Panel3, &Panel4, &Panel5, &Panel6,
           &Panel7, &Panel8, &Panel9, &Panel10, &Panel11, &GroupBox1, &GroupBox2, &GroupBox3, &GroupBox4,
           &GroupBox5, &GroupBox6, &GroupBox7, &GroupBox8, &DriveComboBox1, &FilterComboBox1, &DirectoryListBox1,
           &FileListBox1, &Image1, &ListBox1, &ListBox2, &ListBox3, &ListBox4, &Edit1, &Edit2, &Edit3, &Edit4,
           &Edit5, &Edit6, &Edit7, &Edit8, &Edit9, &Edit10, &Edit11, &Edit12, &Edit13, &Edit14, &Edit15, &Edit16,
           &Edit17, &Edit18, &Edit19, &Edit20, &RadioButton1, &RadioButton2, &RadioButton3, &RadioButton4,
           &RadioButton5, &RadioButton6, &RadioButton7, &RadioButton8, &RadioButton10, &RadioButton11,
           &RadioButton12, &CheckBox1, &CheckBox2, &CheckBox3, &CheckBox4, &CheckBox5, &Button1, &Button2,
           &Button3, &Button4, &Button5, &Button6, &Button7, &Button8, &Button9, &Button10, &Button11, &Button12,
           &Button14, &Button15, &Button16, &Button17, &Button19, &Button20, &BitBtn1, &BitBtn7, &ComboBox1,
           &SpinButton1, &FnemYenf5, &ToolBar1, &PopupMenu1, &PopupMenu2, &PopupMenu3,
           &StatusEncoding})
    Register(*c);

  // The window
  Form1.Caption = "Quorvel";
  StatusEncoding.Visible = false;
  StatusEncoding.Hint = "文件的编码：单击可按另一种编码重新读出";
  Form1.Width = 800;
  Form1.Height = 541;
  Form1.Font = {"MS Sans Serif", 8, colour::Black, true};
  PageControl1.Font = {"MS Sans Serif", 8, colour::Teal, false};
  TabSheet2.Caption = "文件改名";
  TabSheet3.Caption = "文本编辑";

  // Every list box: teal 12-pixel Microsoft Sans Serif on button face.
  for (TListBox* l : {&ListBox1, &ListBox2, &ListBox3, &ListBox4}) {
    l->Font = {"Microsoft Sans Serif", 9, colour::Teal, false};
    l->Color = colour::BtnFace;
  }

  // Rename page
  FilterComboBox1.Hint = "敲击键盘添加种类";
  FilterComboBox1.Filter =
      "all files(*.*)|*.*|text files (*.txt)|*.txt|html files (*.htm)|*.htm|doc file(*.jpg)|*.jpg|"
      "lst file(*.lst)|*.lst|mp3 file(*.mp3)|*.mp3|bmp file(*.bmp)|*.bmp|icon file(*.ico)|*.ico|"
      "exe file(*.exe)|*.exe|ini files(*.ini)|*.ini|word  files (*.doc)|*.doc|xls files (*.xls)|*.xls|"
      "wps files (*.wps)|*.wps|log file(*.log)|*.log";
  FilterComboBox1.ItemIndex = 0;
  DirectoryListBox1.Hint = "如果要删除此目录，须双击选中它";
  FileListBox1.Hint = "右键，批量生成文件或目录";
  Set(GroupBox1, "编辑文件名", "insert end |");
  Set(GroupBox2, "文件、目录改名", "双击_为父目录改名");
  Set(GroupBox3, "创建目录", "");
  Set(Panel9, "名字编辑框", "");

  Set(RadioButton1, "截去X", "双击截去中间值");
  SetEdit(Edit3, "", "取数格式,快速改名,不要与后改文件重名");
  SetEdit(Edit4, "2", "双击执行");
  Set(RadioButton2, "保留H", "双击截取中间值");
  SetEdit(Edit5, "", "双击—名称倒置,按键提取中文，非中文，数字中文,非数字");
  SetEdit(Edit6, "8", "双击执行");
  Set(RadioButton3, "添加+", "清除及替换");
  SetEdit(Edit7, "A", "填加随机数 格内清空");
  SetEdit(Edit8, "Z", "双击执行 insert");
  Set(RadioButton4, "递增3", "中文小写转为数字");
  SetEdit(Edit9, "001", "起始数 双击执行");
  SetEdit(Edit10, "1", "间隔　双击执行　");
  Set(RadioButton5, "递减三", "数字转为中文小写");
  SetEdit(Edit11, "500", "起始数 双击执行");
  SetEdit(Edit12, "1", "间隔　双击执行　");
  Set(RadioButton8, "格式6", "格式000");
  SetEdit(Edit1, "000", "使字符串等长");
  SetEdit(Edit2, "1", "英文大小写转换");
  Set(RadioButton10, "组合K", "智能改名");
  SetEdit(Edit13, "第", "除去标记左边子串");
  SetEdit(Edit14, "章", "除去标记右边子串");
  Set(RadioButton11, "拼音j", "全拼");
  SetEdit(Edit15, "kai", "勿随意修改，可为单数");
  SetEdit(Edit16, "tou", "拼音首字母");
  Set(RadioButton7, "改名恢复", "双击执行");
  Set(RadioButton6, "目录<=>文件", "提取非数字");
  RadioButton6.Width = 99;
  radioGroup_ = {&RadioButton1, &RadioButton2, &RadioButton3, &RadioButton4, &RadioButton5, &RadioButton8,
                 &RadioButton10, &RadioButton11, &RadioButton7, &RadioButton6};
  for (TRadioButton* r : radioGroup_) {
    r->Group = &radioGroup_;
    r->Font = {"宋体", 9, colour::Teal, false};
  }
  Set(Button2, "批量改名", "批量修改文件名，目录名");
  Button2.Font.Bold = true;
  Set(Button1, "提取标题", "从文件中搜索文本，右键为htm标题");
  Set(Button6, "生成文件", "创建新文件夹并把同名文件移入");
  Set(Button4, "创建恢复", "");
  SetEdit(Edit17, "逐项改名", "双击确认(shift)");
  Edit17.UpperCase = true;
  Edit17.Font = {"宋体", 10, colour::Black, false};

  // Text page
  Panel5.Hint = "选定后，用右键单击目标执行，否则易错";
  Set(GroupBox5, "转换文件", "");
  Set(BitBtn1, "&htm=>txt", "须选择方式,右键对应模式");
  Set(Button19, "标 前", "在在选择文前文本定位");
  Set(Button20, "标 后", "在选择文尾文本定位");
  Set(Button7, "除 前", "先选定文本标记");
  Set(Button8, "除 后", "先选定文本标记");
  Set(GroupBox4, "合并分解", "双击替换");
  Set(Button9, "合 并 文 件", "");
  Set(Button3, "留有用", "");
  Set(Button5, "去多余", "先选择去除文本");
  Set(Button10, "搜 索", "结果必须相异");
  Set(Button11, "分 解", "如果右键分解重复标题");
  Set(GroupBox6, "文本样式", "简洁");
  Set(Button14, "背 景", "");
  Set(Button15, "前 景", "");
  SetEdit(Edit18, "12", "");
  Set(GroupBox8, "查找替换", "左键替换所有文件,右键逆操作");
  SetEdit(Edit19, "=\"", "F1-6    . , \" ]");
  SetEdit(Edit20, "\"", "F1F2全部替换(F2带格式)");
  Set(Panel10, "查找", "");
  Set(Panel11, "替换", "");
  Set(GroupBox7, "特殊选项", "滚动");
  Set(CheckBox1, "解析html", "合并项多时，最好取消");
  Set(CheckBox3, "添加标题", "文本压缩");
  Set(CheckBox4, "", "数字空格外上提");
  Set(CheckBox2, "", "支除空行");
  Set(RadioButton12, "即改即存", "随时保存");
  ListBox4.Hint = "字体缩放-样式还原";
  FnemYenf5.Text = "FnemYenf5";
  FnemYenf5.Hint = "速存_F9; 翻页_shift ,除标记_F5 上提_F11";
  FnemYenf5.Font = {"宋体", 10, colour::Teal, false};
  FnemYenf5.Color = colour::BtnFace;

  // Tool bar
  ToolBar1.Caption = "阅读工具栏";
  Set(CheckBox5, "模式", "");
  Set(Button16, "简 洁", "");
  Set(BitBtn7, "还 原", "");
  Set(Button17, "上 翻", "");
  Set(Button12, "下 翻", "");

  // Menu items
  for (const MenuEntry& m : MenuTree()) {
    if (!*m.name) continue;
    auto item = std::make_unique<TMenuItem>(m.name);
    item->Caption = m.caption;
    item->Enabled = !*m.handler || FindHandler(m.handler) != nullptr;
    byName_[m.name] = item.get();
    menus_[m.name] = std::move(item);
  }

  // An edit field or combo box runs its OnChange handler when its text changes.
  for (const Binding& b : EventMap()) {
    if (std::string(b.event) != "OnChange") continue;
    std::string name = b.control;
    if (TEdit* e = EditNamed(name)) {
      e->OnChange = [this, name] { Fire(*this, name, "OnChange", Event{}); };
    } else if (name == "ComboBox1") {
      ComboBox1.OnChange = [this, name] { Fire(*this, name, "OnChange", Event{}); };
    }
  }
}

TControl* TForm1::Find(const std::string& name) {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second;
}

TMenuItem* TForm1::Menu(const std::string& name) {
  auto it = menus_.find(name);
  return it == menus_.end() ? nullptr : it->second.get();
}

TListBox* TForm1::List(const std::string& name) { return dynamic_cast<TListBox*>(Find(name)); }
TEdit* TForm1::EditNamed(const std::string& name) { return dynamic_cast<TEdit*>(Find(name)); }

void TForm1::SetAppTitle(const std::string& t) {
  appTitle_ = t;
  window.TitleChanged(t);
}

bool TForm1::Batch::Step(size_t done, size_t total, const std::string& title) {
  if (!title.empty()) f_.SetAppTitle(title);
  if (!stopped_ && !f_.window.BatchProgress(done, total)) stopped_ = true;
  return !stopped_;
}

void TForm1::Minimize() {
  Minimized = true;
  window.Minimize();
}

void TForm1::Restore() {
  Minimized = false;
  window.Restore();
}

void TForm1::HandlerFailed(const std::string& message) {
  LastError = message;
  HasError = true;
  ++ErrorCount;
  Restore();
}
