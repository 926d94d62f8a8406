/*
 * Maps control events and menu items to handler names, keeps the registry of handler functions
 * that subsystem files fill through static RegisterHandlers objects, and keeps the list of
 * start-up work added through RegisterStartup. EventMap merges the control bindings with every
 * menu entry that names a handler, and turns each such entry into the OnClick of its item. Fire
 * resolves a control's event to a handler name through that merged map. RunHandler looks the name
 * up in the registry and calls it as a member function of the form. RunHandler also counts running
 * handlers, so only the outermost call catches and reports an error, while nested calls pass
 * errors upward.
 */
#include "form/commandmap.h"

#include <map>

#include "form/error_text.h"
#include "form/form.h"
#include "base/errors.h"

namespace {

// A function-local static is constructed on first use, so RegisterHandlers objects in other files
// can add entries during their own static initialisation, whatever order the files are initialised
// in.
std::map<std::string, Handler>& Registry() {
  static std::map<std::string, Handler> r;
  return r;
}

// Rows are (control, event, handler name). One handler can serve several controls: Edit8KeyDown is
// bound to Edit1, Edit2, Edit7, Edit8, Edit19 and Edit20. Edit1 is its first row here, so
// FirstControlOf gives Edit1 as its default sender.
const std::vector<Binding> kControlEvents = {
    {"Form1", "OnCreate", "FormCreate"},
    {"Form1", "OnShow", "FormShow"},
    {"Form1", "OnClose", "FormClose"},
    {"Form1", "OnClick", "FormClick"},
    {"Form1", "OnDblClick", "FormDblClick"},
    {"Form1", "OnMouseDown", "FormMouseDown"},
    {"PageControl1", "OnChange", "PageControl1Change"},
    {"ToolBar1", "OnMouseDown", "ToolBar1MouseDown"},
    {"Panel9", "OnMouseDown", "Panel9MouseDown"},
    {"Panel9", "OnResize", "Panel9Resize"},
    {"Panel1", "OnClick", "Panel1Click"},
    {"FilterComboBox1", "OnChange", "FilterComboBox1Change"},
    {"FilterComboBox1", "OnKeyDown", "FilterComboBox1KeyDown"},
    {"DirectoryListBox1", "OnClick", "DirectoryListBox1Click"},
    {"DirectoryListBox1", "OnKeyDown", "DirectoryListBox1KeyDown"},
    {"DirectoryListBox1", "OnDropFiles", "DirectoryListBox1DropFiles"},
    {"FileListBox1", "OnClick", "FileListBox1Click"},
    {"FileListBox1", "OnMouseDown", "FileListBox1MouseDown"},
    {"Panel3", "OnClick", "Panel3Click"},
    {"ListBox1", "OnClick", "ListBox1Click"},
    {"ListBox1", "OnDblClick", "ListBox1DblClick"},
    {"ListBox1", "OnKeyDown", "ListBox1KeyDown"},
    {"ListBox1", "OnMouseMove", "ListBox1MouseMove"},
    {"ListBox1", "OnDropFiles", "ListBox1DropFiles"},
    {"Panel4", "OnDblClick", "Panel4DblClick"},
    {"GroupBox1", "OnMouseDown", "GroupBox1MouseDown"},
    {"RadioButton1", "OnDblClick", "RadioButton1DblClick"},
    {"RadioButton2", "OnDblClick", "RadioButton2DblClick"},
    {"RadioButton3", "OnDblClick", "RadioButton3DblClick"},
    {"RadioButton4", "OnDblClick", "RadioButton4DblClick"},
    {"RadioButton5", "OnDblClick", "RadioButton5DblClick"},
    {"RadioButton6", "OnDblClick", "RadioButton6DblClick"},
    {"RadioButton6", "OnMouseDown", "RadioButton6MouseDown"},
    {"RadioButton7", "OnClick", "RadioButton7Click"},
    {"RadioButton8", "OnDblClick", "RadioButton8DblClick"},
    {"RadioButton10", "OnDblClick", "RadioButton10DblClick"},
    {"RadioButton11", "OnDblClick", "RadioButton11DblClick"},
    {"ScriptRadio", "OnDblClick", "ScriptRadioDblClick"},
    {"Edit1", "OnChange", "Edit1Change"},
    {"Edit1", "OnDblClick", "Edit1DblClick"},
    {"Edit1", "OnKeyDown", "Edit8KeyDown"},
    {"Edit2", "OnClick", "Edit2Click"},
    {"Edit2", "OnDblClick", "Edit2DblClick"},
    {"Edit2", "OnKeyDown", "Edit8KeyDown"},
    {"Edit3", "OnDblClick", "Edit3DblClick"},
    {"Edit4", "OnDblClick", "Edit4DblClick"},
    {"Edit6", "OnDblClick", "Edit6DblClick"},
    {"Edit5", "OnDblClick", "Edit5DblClick"},
    {"Edit5", "OnEnter", "Edit5Enter"},
    {"Edit5", "OnKeyDown", "Edit5KeyDown"},
    {"Edit7", "OnDblClick", "Edit7DblClick"},
    {"Edit7", "OnKeyDown", "Edit8KeyDown"},
    {"Edit7", "OnMouseMove", "Edit7MouseMove"},
    {"Edit8", "OnDblClick", "Edit8DblClick"},
    {"Edit8", "OnKeyDown", "Edit8KeyDown"},
    {"Edit8", "OnMouseMove", "Edit8MouseMove"},
    {"Edit9", "OnDblClick", "Edit9DblClick"},
    {"Edit10", "OnDblClick", "Edit10DblClick"},
    {"Edit11", "OnDblClick", "Edit11DblClick"},
    {"Edit12", "OnDblClick", "Edit12DblClick"},
    {"Edit13", "OnClick", "Edit14Click"},
    {"Edit13", "OnDblClick", "Edit13DblClick"},
    {"Edit13", "OnKeyDown", "Edit13KeyDown"},
    {"Edit14", "OnClick", "Edit14Click"},
    {"Edit14", "OnDblClick", "Edit14DblClick"},
    {"Edit14", "OnKeyDown", "Edit14KeyDown"},
    {"Edit15", "OnDblClick", "Edit15DblClick"},
    {"Edit16", "OnDblClick", "Edit16DblClick"},
    {"GroupBox2", "OnDblClick", "GroupBox2DblClick"},
    {"Button2", "OnClick", "Button2Click"},
    {"Button1", "OnMouseDown", "Button1MouseDown"},
    {"Button6", "OnClick", "Button6Click"},
    {"Button4", "OnClick", "Button4Click"},
    {"Edit17", "OnDblClick", "Edit17DblClick"},
    {"Edit17", "OnKeyDown", "Edit17KeyDown"},
    {"Edit17", "OnKeyUp", "Edit17KeyUp"},
    {"Panel2", "OnMouseDown", "Panel2MouseDown"},
    {"ListBox2", "OnClick", "ListBox3Click"},
    {"ListBox2", "OnDblClick", "ListBox2DblClick"},
    {"ListBox2", "OnKeyDown", "ListBox1KeyDown"},
    {"ListBox2", "OnMouseMove", "ListBox1MouseMove"},
    {"Panel6", "OnMouseDown", "Panel6MouseDown"},
    {"ListBox3", "OnClick", "ListBox3Click"},
    {"ListBox3", "OnDblClick", "ListBox3DblClick"},
    {"ListBox3", "OnDragDrop", "ListBox3DragDrop"},
    {"ListBox3", "OnKeyDown", "ListBox1KeyDown"},
    {"ListBox3", "OnKeyUp", "ListBox3KeyUp"},
    {"ListBox3", "OnMouseMove", "ListBox1MouseMove"},
    {"Panel5", "OnClick", "Panel5Click"},
    {"Panel5", "OnMouseDown", "Panel5MouseDown"},
    {"GroupBox5", "OnDblClick", "GroupBox5DblClick"},
    {"BitBtn1", "OnMouseDown", "BitBtn1MouseDown"},
    {"Button19", "OnMouseDown", "Button19MouseDown"},
    {"Button20", "OnMouseDown", "Button20MouseDown"},
    {"Button7", "OnClick", "Button7Click"},
    {"Button8", "OnClick", "Button8Click"},
    {"GroupBox4", "OnClick", "GroupBox4Click"},
    {"Button9", "OnClick", "Button9Click"},
    {"Button3", "OnClick", "Button3Click"},
    {"Button5", "OnClick", "Button5Click"},
    {"Button10", "OnClick", "Button10Click"},
    {"Button10", "OnMouseDown", "Button10MouseDown"},
    {"Button11", "OnMouseDown", "Button11MouseDown"},
    {"GroupBox6", "OnDblClick", "GroupBox6DblClick"},
    {"Button14", "OnClick", "Button14Click"},
    {"Button15", "OnClick", "Button15Click"},
    {"ComboBox1", "OnChange", "ComboBox1Change"},
    {"SpinButton1", "OnUpClick", "SpinButton1UpClick"},
    {"SpinButton1", "OnDownClick", "SpinButton1DownClick"},
    {"Edit18", "OnChange", "Edit18Change"},
    {"Edit18", "OnDblClick", "Edit18DblClick"},
    {"Edit18", "OnKeyDown", "Edit18KeyDown"},
    {"GroupBox8", "OnClick", "GroupBox8Click"},
    {"Edit19", "OnClick", "Edit19Click"},
    {"Edit19", "OnDblClick", "Edit19DblClick"},
    {"Edit19", "OnKeyDown", "Edit8KeyDown"},
    {"Edit19", "OnKeyUp", "Edit19KeyUp"},
    {"Edit20", "OnClick", "Edit19Click"},
    {"Edit20", "OnDblClick", "Edit20DblClick"},
    {"Edit20", "OnKeyDown", "Edit8KeyDown"},
    {"Edit20", "OnKeyUp", "Edit20KeyUp"},
    {"Panel10", "OnClick", "Panel10Click"},
    {"Panel10", "OnDblClick", "Panel10DblClick"},
    {"Panel11", "OnClick", "Panel11Click"},
    {"Panel11", "OnDblClick", "Panel11DblClick"},
    {"GroupBox7", "OnClick", "GroupBox7Click"},
    {"CheckBox1", "OnClick", "CheckBox1Click"},
    {"CheckBox2", "OnMouseUp", "CheckBox2MouseUp"},
    {"CheckBox3", "OnMouseUp", "CheckBox3MouseUp"},
    {"CheckBox4", "OnMouseUp", "CheckBox4MouseUp"},
    {"RadioButton12", "OnClick", "RadioButton12Click"},
    {"RadioButton12", "OnMouseDown", "RadioButton12MouseDown"},
    {"Panel8", "OnDragOver", "Panel8DragOver"},
    {"Panel7", "OnDragOver", "Panel7DragOver"},
    {"ListBox4", "OnClick", "ListBox4Click"},
    {"ListBox4", "OnDblClick", "ListBox4DblClick"},
    {"ListBox4", "OnKeyDown", "ListBox1KeyDown"},
    {"ListBox4", "OnKeyUp", "ListBox4KeyUp"},
    {"ListBox4", "OnMouseDown", "ListBox4MouseDown"},
    {"ListBox4", "OnMouseMove", "ListBox1MouseMove"},
    {"ListBox4", "OnDropFiles", "ListBox1DropFiles"},
    {"FnemYenf5", "OnKeyDown", "FnemYenf5KeyDown"},
    {"FnemYenf5", "OnMouseDown", "FnemYenf5MouseDown"},
    {"FnemYenf5", "OnSelectionChange", "FnemYenf5SelectionChange"},
    {"FnemYenf5", "OnDropFiles", "FnemYenf5DropFiles"},
    {"CheckBox5", "OnClick", "CheckBox5Click"},
    {"CheckBox5", "OnMouseDown", "CheckBox5MouseDown"},
    {"Button16", "OnClick", "Button16Click"},
    {"Button16", "OnKeyDown", "Button16KeyDown"},
    {"BitBtn7", "OnClick", "BitBtn7Click"},
    {"BitBtn7", "OnKeyDown", "Button16KeyDown"},
    {"Button17", "OnMouseDown", "Button17MouseDown"},
    {"Button17", "OnKeyDown", "Button17KeyDown"},
    {"Button12", "OnMouseDown", "Button12MouseDown"},
    {"Button12", "OnKeyDown", "Button17KeyDown"},
};

// Rows are (menu, depth, item name, GBK caption, handler). A row with an empty handler yields no
// binding in EventMap. Every other row becomes the OnClick of its item name, so the N32 row binds
// N32 OnClick to N32Click.
const std::vector<MenuEntry> kMenus = {
    {"PopupMenu1", 0, "", "查找F1F2", ""},
    {"PopupMenu1", 1, "N32", "文件F1", "N32Click"},
    {"PopupMenu1", 1, "N1", "目录F2", "N1Click"},
    {"PopupMenu1", 0, "", "当前目录", ""},
    {"PopupMenu1", 1, "N4", "删除(delte)", "N4Click"},
    {"PopupMenu1", 1, "N34", "复制到=>", "N34Click"},
    {"PopupMenu1", 1, "N35", "移动到=>", "N35Click"},
    {"PopupMenu1", 1, "N9", "移动(保留重名文件)", "N9Click"},
    {"PopupMenu1", 1, "N20", "备份还原(列出查找结果)", "N20Click"},
    {"PopupMenu1", 0, "", "从A盘拷", ""},
    {"PopupMenu1", 1, "N77", "贝到当前F3", "N77Click"},
    {"PopupMenu1", 0, "N21", "发送文件", "N21Click"},
    {"PopupMenu1", 0, "", "文件名编码", ""},
    {"PopupMenu1", 1, "NameGbkToUtf8", "GBK→UTF-8", "NameGbkToUtf8Click"},
    {"PopupMenu1", 1, "NameUtf8ToGbk", "UTF-8→GBK", "NameUtf8ToGbkClick"},
    {"PopupMenu1", 0, "NameScript", "繁简转换", "NameScriptClick"},
    {"PopupMenu1", 0, "History", "操作历史", "HistoryClick"},
    {"PopupMenu2", 0, "", "常规操作", ""},
    {"PopupMenu2", 1, "N30", "复制表单", "N30Click"},
    {"PopupMenu2", 1, "N11", "粘贴表单", "N11Click"},
    {"PopupMenu2", 1, "N31", "删除表单(delete)", "N31Click"},
    {"PopupMenu2", 1, "N26", "保留表单(insert)", "N26Click"},
    {"PopupMenu2", 1, "N71", "删除文件ctr+del", "N71Click"},
    {"PopupMenu2", 0, "", "删除框内", ""},
    {"PopupMenu2", 1, "N36", "文件", "N36Click"},
    {"PopupMenu2", 1, "N37", "目录", "N37Click"},
    {"PopupMenu2", 0, "", "框内文件", ""},
    {"PopupMenu2", 1, "N55", "复制", "N55Click"},
    {"PopupMenu2", 1, "N38", "移动", "N38Click"},
    {"PopupMenu2", 1, "N8", "移回", "N8Click"},
    {"PopupMenu2", 1, "N12", "排序", "N12Click"},
    {"PopupMenu2", 1, "N2", "上移", "N2Click"},
    {"PopupMenu2", 0, "", "目录列表", ""},
    {"PopupMenu2", 1, "N46", "添加到c:\\dir.txt", "N46Click"},
    {"PopupMenu2", 1, "N47", "全部清空", "N47Click"},
    {"PopupMenu2", 1, "N48", "查看列表", "N48Click"},
    {"PopupMenu2", 1, "N73", "合并右框>后面", "N73Click"},
    {"PopupMenu2", 1, "N111", "按下载列表筛选", "N111Click"},
    {"PopupMenu2", 0, "", "打开运行", ""},
    {"PopupMenu2", 1, "N39", "当前文件", "N39Click"},
    {"PopupMenu2", 1, "N40", "所有文件", "N40Click"},
    {"PopupMenu2", 0, "", " txt=>htm", ""},
    {"PopupMenu2", 1, "N87", "一次性转HTM", "N87Click"},
    {"PopupMenu2", 1, "N99", "创建主体文件", "N99Click"},
    {"PopupMenu2", 1, "N98", "创建目录文件", "N98Click"},
    {"PopupMenu2", 0, "", " bmp<=>jpg", ""},
    {"PopupMenu2", 1, "bmpjpeg2", "bmp<=>>jpeg", "bmpjpeg2Click"},
    {"PopupMenu2", 1, "jpegbmp1", "bmp+exe<>ico", "jpegbmp1Click"},
    {"PopupMenu3", 0, "", "常规操作", ""},
    {"PopupMenu3", 1, "N22", "复制表单", "N22Click"},
    {"PopupMenu3", 1, "N15", "粘贴表单", "N15Click"},
    {"PopupMenu3", 1, "", "导出导入", ""},
    {"PopupMenu3", 2, "N28", "导出", "N28Click"},
    {"PopupMenu3", 2, "N19", "导入", "N19Click"},
    {"PopupMenu3", 1, "N74", "依据表单(重命名)", "N74Click"},
    {"PopupMenu3", 0, "", "记录操作", ""},
    {"PopupMenu3", 1, "", "按键操作", ""},
    {"PopupMenu3", 2, "N25", "保留表单(insert)", "N25Click"},
    {"PopupMenu3", 2, "N29", "删除表单(delete)", "N29Click"},
    {"PopupMenu3", 2, "N70", "删除文件ctrl+del", "N70Click"},
    {"PopupMenu3", 2, "N66", "文件快存_Shift", "N66Click"},
    {"PopupMenu3", 2, "N27", "编辑表单(Alt)", "N27Click"},
    {"PopupMenu3", 2, "N85", "快速标记 F9", "N85Click"},
    {"PopupMenu3", 2, "", "表单另存", ""},
    {"PopupMenu3", 1, "", "段落重分", ""},
    {"PopupMenu3", 2, "", "当前文件", ""},
    {"PopupMenu3", 3, "N81", "标记不动_F8", "N81Click"},
    {"PopupMenu3", 3, "N82", "标记下移_F7", "N82Click"},
    {"PopupMenu3", 3, "N90", "标记中分_F6", "N90Click"},
    {"PopupMenu3", 3, "N94", "标记清除_F5", "N94Click"},
    {"PopupMenu3", 3, "N96", "标记复位_F11", "N96Click"},
    {"PopupMenu3", 2, "", "所有文件", ""},
    {"PopupMenu3", 3, "N83", "标记不动_shift+F8", "N83Click"},
    {"PopupMenu3", 3, "N84", "标记下移_shift+F7", "N84Click"},
    {"PopupMenu3", 3, "N91", "标记中分_shift+F6", "N91Click"},
    {"PopupMenu3", 3, "N95", "标记清除_shift+F5", "N95Click"},
    {"PopupMenu3", 3, "N97", "标记复位_shift+F11", "N97Click"},
    {"PopupMenu3", 1, "", "筛选文件", ""},
    {"PopupMenu3", 2, "N44", "表单>字符 _F 1", "N44Click"},
    {"PopupMenu3", 2, "N76", "表单>相似比例", "N76Click"},
    {"PopupMenu3", 2, "N89", "文件<文本重复", "N89Click"},
    {"PopupMenu3", 2, "N102", "文件<所有行距", "N102Click"},
    {"PopupMenu3", 2, "N105", "文件<首行间距", "N105Click"},
    {"PopupMenu3", 1, "", "隔离文件", ""},
    {"PopupMenu3", 2, "N101", "同名文件", "N101Click"},
    {"PopupMenu3", 0, "", "文本监视", ""},
    {"PopupMenu3", 1, "N57", "逐条摘录F4", "N57Click"},
    {"PopupMenu3", 1, "N58", "查看记录F3", "N58Click"},
    {"PopupMenu3", 1, "N62", "清除记录F2", "N62Click"},
    {"PopupMenu3", 1, "", "提取数据", ""},
    {"PopupMenu3", 2, "N43", "提取路径", "N43Click"},
    {"PopupMenu3", 2, "N68", "提取链接", "N68Click"},
    {"PopupMenu3", 2, "N104", "字分布表", "N104Click"},
    {"PopupMenu3", 0, "", "mp3 改名", ""},
    {"PopupMenu3", 1, "N51", "歌名30", "N51Click"},
    {"PopupMenu3", 1, "N52", "歌手30", "N52Click"},
    {"PopupMenu3", 1, "N53", "组合60", "N53Click"},
    {"PopupMenu3", 1, "N49", "专辑30", "N49Click"},
    {"PopupMenu3", 1, "N54", "年代04", "N54Click"},
    {"PopupMenu3", 1, "N50", "备注30", "N50Click"},
    {"PopupMenu3", 0, "", "文件逐一", ""},
    {"PopupMenu3", 1, "", "替换字符", ""},
    {"PopupMenu3", 2, "N42", "a替换字符_快速", "N42Click"},
    {"PopupMenu3", 2, "N210", "b替换字符_稳定", "N210Click"},
    {"PopupMenu3", 2, "a2", "a替换字符_多重", "a2Click"},
    {"PopupMenu3", 2, "N93", "b依据列表_多重", "N93Click"},
    {"PopupMenu3", 2, "e1", "e替换字符_数组", "e1Click"},
    {"PopupMenu3", 1, "TextEncoding", "文本编码", "TextEncodingClick"},
    {"PopupMenu3", 1, "TextScript", "繁简转换", "TextScriptClick"},
    {"PopupMenu3", 1, "N67", "合并_分组保存", "N67Click"},
    {"PopupMenu3", 1, "N14", "写入标题 (text)", "N14Click"},
    {"PopupMenu3", 1, "text1", "写入标题 (html)", "text1Click"},
    {"PopupMenu3", 1, "N72", "分解_下载列表", "N72Click"},
    {"PopupMenu3", 1, "N41", "提取(依所列表)", "N41Click"},
    {"PopupMenu3", 1, "N110", "打包(依所列表)", "N110Click"},
    {"PopupMenu3", 0, "SelectionScript", "选中文字繁简转换", "SelectionScriptClick"},
    {"PopupMenu3", 0, "", "聊天记录", ""},
    {"PopupMenu3", 1, "N61", "按人分解", "N61Click"},
    {"PopupMenu3", 1, "N59", "格式处理", "N59Click"},
    {"PopupMenu3", 1, "N60", "追加记录", "N60Click"},
    {"PopupMenu3", 1, "", "调用word", ""},
    {"PopupMenu3", 2, "txthtml1", "txt=>html", "txthtml1Click"},
    {"PopupMenu3", 0, "", "制作文件", ""},
    {"PopupMenu3", 1, "N63", "下载列表(快车)", "N63Click"},
    {"PopupMenu3", 1, "N17", "组合列表(下载)", "N17Click"},
    {"PopupMenu3", 1, "N69", "批量提存(多21)", "N69Click"},
    {"EncodingMenu", 0, "ReopenGbk", "GBK", "ReopenGbkClick"},
    {"EncodingMenu", 0, "ReopenUtf8", "UTF-8", "ReopenUtf8Click"},
    {"EncodingMenu", 0, "ReopenUtf16", "UTF-16", "ReopenUtf16Click"},
    {"EncodingMenu", 0, "ReopenBig5", "Big5", "ReopenBig5Click"},
    // The history view's own menu, on its list and behind its buttons.
    {"HistoryMenu", 0, "HistoryUndo", "撤销", "HistoryUndoClick"},
    {"HistoryMenu", 0, "HistoryRedo", "重做", "HistoryRedoClick"},
};

// Every RunHandler call shares this count; it is 0 only when no handler is on the stack.
int g_depth = 0;  // handlers running now; errors are caught at the outermost

}  // namespace

// The raw rows, including the ones with no handler, which EventMap leaves out.
const std::vector<MenuEntry>& MenuTree() { return kMenus; }

// Built once, on the first call, and shared afterwards. Control rows come before menu rows, so
// HandlerFor and FirstControlOf find a control row first. A handler bound only in a menu, such as
// SelectionScriptClick, gets its item name SelectionScript as its default sender.
const std::vector<Binding>& EventMap() {
  static const std::vector<Binding> all = [] {
    std::vector<Binding> v = kControlEvents;
    // *m.handler reads the first character, so a row whose handler string is empty is skipped.
    for (const MenuEntry& m : kMenus)
      if (*m.handler) v.push_back({m.name, "OnClick", m.handler});
    return v;
  }();
  return all;
}

// Each definition is written into the shared registry. A name registered twice keeps whichever
// function was registered last.
RegisterHandlers::RegisterHandlers(std::initializer_list<HandlerDef> defs) {
  for (const HandlerDef& d : defs) Registry()[d.name] = d.fn;
}

namespace {
// A function-local static for the same reason as Registry: RegisterStartup objects in other files
// push into it during static initialisation.
std::vector<StartupWork>& StartupRegistry() {
  static std::vector<StartupWork> r;
  return r;
}
}  // namespace

// Appends, so the work runs in the order the RegisterStartup objects were constructed.
RegisterStartup::RegisterStartup(StartupWork work) { StartupRegistry().push_back(work); }

// Nothing records that it has run, so a second call repeats every piece of work.
void RunStartupWork(TForm1& form) {
  for (StartupWork work : StartupRegistry()) work(form);
}

// Uses find rather than operator[], so looking up an unregistered name returns nullptr and adds no
// empty entry to the registry.
Handler FindHandler(const std::string& name) {
  auto it = Registry().find(name);
  return it == Registry().end() ? nullptr : it->second;
}

// A linear scan of EventMap. The first row that matches both control and event wins, and an empty
// string means the event is unbound.
std::string HandlerFor(const std::string& control, const std::string& event) {
  for (const Binding& b : EventMap())
    if (control == b.control && event == b.event) return b.handler;
  return {};
}

// Matches the handler name only. ListBox1KeyDown yields ListBox1, even though ListBox2, ListBox3
// and ListBox4 also use it.
std::string FirstControlOf(const std::string& handler) {
  for (const Binding& b : EventMap())
    if (handler == b.handler) return b.control;
  return {};
}

// bound only records that a non-empty name was given, and built records that the registry holds a
// function for it. The handler is called only when both are true.
FireResult RunHandler(TForm1& form, const std::string& handler, Event& e) {
  FireResult r;
  r.bound = !handler.empty();
  Handler fn = r.bound ? FindHandler(handler) : nullptr;
  if (!fn) return r;
  r.built = true;
  // Fire has already set the sender to its control, so this default applies only when a handler is
  // run by name.
  if (e.sender.empty()) e.sender = FirstControlOf(handler);
  if (g_depth > 0) {
    // Inside another handler: an error ends the outer command too.
    ++g_depth;
    try {
      (form.*fn)(e);
    } catch (...) {
      // The count drops before the rethrow, so it still equals the number of handlers running
      // while the error travels up to the outermost call.
      --g_depth;
      throw;
    }
    --g_depth;
    return r;
  }
  // Outermost call: the count goes from 0 to 1 while the handler runs, so any handler it fires
  // takes the nested branch and leaves error handling to this call.
  ++g_depth;
  try {
    (form.*fn)(e);
  } catch (const PromptCancelled&) {
    // A prompt was cancelled: the command ends, nothing to report.
  } catch (const std::exception& ex) {
    // Only std::exception errors are recorded. The cancel catch comes before this one, so a
    // cancelled prompt leaves failed false and error empty.
    r.failed = true;
    r.error = ex.what();
    // r.error keeps the raw what() message, while the window's error state gets the text that
    // WindowErrorText builds from the same exception.
    form.State<WindowError>().text = WindowErrorText(ex);
  }
  --g_depth;
  // Called after the count is back to 0, so any handler that HandlerFailed fires runs as an
  // outermost call and catches its own errors.
  if (r.failed) form.HandlerFailed(r.error);
  return r;
}

// A named rvalue parameter is an lvalue, so this forwards to the reference version. Any change the
// handler makes to the event, such as setting its key to 0, is lost with the temporary.
FireResult RunHandler(TForm1& form, const std::string& handler, Event&& e) { return RunHandler(form, handler, e); }

// The sender defaults to the firing control. An unbound control and event pair gives an empty
// handler name, so the result has bound false and nothing runs.
FireResult Fire(TForm1& form, const std::string& control, const std::string& event, Event& e) {
  if (e.sender.empty()) e.sender = control;
  return RunHandler(form, HandlerFor(control, event), e);
}

// Forwards to the reference overload, as the RunHandler rvalue overload does.
FireResult Fire(TForm1& form, const std::string& control, const std::string& event, Event&& e) {
  return Fire(form, control, event, e);
}
