// The engine's state shown in the widgets. Only what changed since the last refresh is applied,
// so a refresh after a small handler costs little even with long lists.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDockWidget>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>
#include <cstdio>

#include "workspace/list_plan.h"
#include "editor_adapter.h"
#include "base/fs.h"
#include "list_model.h"
#include "look.h"
#include "main_window.h"
#include "qt_text.h"

namespace qtx {

namespace {

// Only name, size, colour and bold are compared. A font that differs in anything else counts as
// the same and is not applied again.
bool SameFont(const TFont& a, const TFont& b) {
  return a.Name == b.Name && a.Size == b.Size && a.Color == b.Color && a.Bold == b.Bold;
}

// Hints keep their line breaks; a lone CR is a line break too.
QString HintText(const std::string& hint) {
  QString h = Q(hint);
  // CRLF is replaced first so that it gives one break, not two; "a\r\nb\rc" becomes "a\nb\nc".
  h.replace("\r\n", "\n");
  h.replace('\r', '\n');
  return h;
}

// Only ASCII a to z are raised, and other letters keep their case. The engine's text is left as it
// is; only its display changes.
QString UpperLatin(QString t) {
  for (QChar& c : t)
    if (c >= 'a' && c <= 'z') c = c.toUpper();
  return t;
}

// Byte counts of GBK text to character counts of its display, and back.
int Chars(const std::string& text, int bytes) {
  // The byte count is clamped to the text, and only the prefix is converted. For "ab" followed by
  // one two-byte character, 4 bytes give 3 characters.
  bytes = std::clamp(bytes, 0, static_cast<int>(text.size()));
  return static_cast<int>(Q(text.substr(0, static_cast<size_t>(bytes))).size());
}

}  // namespace

// syncing_ is held while the widgets change, so their signals do not feed back into the engine. It
// is released before RefreshHistory. RefreshPlan runs first so that ListBox2's marks are set
// before the views refresh. FitRows comes after the views because font changes set rowsStale_.
void MainWindow::Refresh() {
  if (syncing_) return;
  syncing_ = true;
  RefreshPlan();
  for (auto& [name, v] : views_) RefreshView(v);
  if (rowsStale_) FitRows();
  RefreshCombos();
  bool filesChanged = fileModel_->Sync();
  RefreshTree(filesChanged);
  // The file list's current item is set again when its model changed or its index differs from the
  // one shown. An index out of range leaves nothing selected.
  if (filesChanged || views_["FileListBox1"].itemIndex != form_.FileListBox1.ItemIndex) {
    auto* files = static_cast<QListView*>(Widget("FileListBox1"));
    int i = form_.FileListBox1.ItemIndex;
    files->selectionModel()->clearSelection();
    if (i >= 0 && i < fileModel_->rowCount())
      files->selectionModel()->setCurrentIndex(fileModel_->index(i), QItemSelectionModel::ClearAndSelect);
    views_["FileListBox1"].itemIndex = i;
  }
  adapter_->PushToWidget();
  RefreshWindow();
  RefreshStatusLine();
  syncing_ = false;
  RefreshHistory();
}

void MainWindow::RefreshView(View& v) {
  TControl& c = *v.control;
  QWidget* w = v.widget;
  // On the first pass every property is applied, whatever the stored copies hold.
  bool first = !v.applied;
  v.applied = true;

  if (first || c.Caption != v.caption) {
    v.caption = c.Caption;
    QString cap = Q(c.Caption);
    switch (v.kind) {
      case Kind::Button:
      case Kind::Check:
      case Kind::Radio:
        static_cast<QAbstractButton*>(w)->setText(cap);
        FitToText(v);
        break;
      case Kind::Group:
        static_cast<QGroupBox*>(w)->setTitle(cap);
        break;
      case Kind::Panel:
        if (v.label) static_cast<QLabel*>(v.label)->setText(cap);
        break;
      case Kind::Dock:
        static_cast<QDockWidget*>(w)->setWindowTitle(cap);
        break;
      case Kind::Page:
        tabs_->setTabText(tabs_->indexOf(w), cap);
        break;
      default:
        if (w == toolBar_) toolBar_->setWindowTitle(cap);
        break;
    }
  }
  if (first || c.Hint != v.hint) {
    v.hint = c.Hint;
    w->setToolTip(HintText(c.Hint));
  }
  // The editor's panel filling the whole tab covers the tool panel.
  bool visible = c.Visible && !(&c == &form_.Panel5 && form_.Panel7Align == TForm1::Align::Client);
  // Pages, the central widget and the tab widget are never shown or hidden here. On the first pass
  // only hiding is applied, and a visible control is left as it is.
  if (v.kind != Kind::Page && w != centralWidget() && w != tabs_ && (first || visible != v.visible)) {
    v.visible = visible;
    if (!first || !visible) w->setVisible(visible);
  }
  // A control marked unbuilt stays disabled, whatever the engine's Enabled says.
  bool enabled = c.Enabled && !v.unbuilt;
  if (first || enabled != v.enabled) {
    v.enabled = enabled;
    w->setEnabled(enabled);
  }
  if (first || !SameFont(c.Font, v.font) || c.Color != v.colour) {
    v.font = c.Font;
    v.colour = c.Color;
    // While an adapter drives the editor, its font and colours are left alone.
    if (v.kind != Kind::Editor || !adapter_) {
      // The widget's underline is carried over to the new font.
      bool keepUnderline = w->font().underline();
      QFont f = Font(c.Font, QApplication::font(), fontScale_);
      f.setUnderline(keepUnderline);
      if (w != centralWidget() && w != toolBar_ && v.kind != Kind::Dock) {
        w->setFont(f);
        FitToText(v);
        // A font change can change row heights, so Refresh fits the list rows again.
        rowsStale_ = true;
      }
      QPalette desktop = QApplication::palette();
      QPalette p = w->palette();
      // Lists and edits paint their text on Base, so only they take the engine's background
      // colour. Other controls are judged against the desktop's button or window colour.
      bool ownBase = v.kind == Kind::List || v.kind == Kind::Edit;
      QColor fg = Colour(c.Font.Color, desktop);
      // A text colour of the window's own on a background of the desktop's (a dark one, say)
      // is made to read on it; colours the person chose for both are kept.
      QColor bg = ownBase ? Colour(c.Color, desktop)
                          : desktop.color(v.kind == Kind::Button ? QPalette::Button : QPalette::Window);
      if (c.Font.Color >= 0 && (!ownBase || c.Color < 0)) fg = Legible(fg, bg);
      // A disabled control keeps the style's grey text, so that it shows as disabled.
      for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive})
        for (QPalette::ColorRole r : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text}) p.setColor(g, r, fg);
      if (ownBase) p.setColor(QPalette::Base, bg);
      if (w != centralWidget() && w != toolBar_) w->setPalette(p);
    }
  }
  // The stored width follows every change. Only Panel5, Panel8 and ListBox4 act on a positive
  // width.
  if (c.Width != v.width) {
    v.width = c.Width;
    // Widths the engine sets for the reading layouts.
    if (c.Width > 0) {
      if (&c == &form_.Panel5) {
        w->setFixedWidth(Px(c.Width));
      } else if (&c == &form_.Panel8 || &c == &form_.ListBox4) {
        // Until the splitter has a width, Px(674) is taken as its total, and the second pane keeps
        // at least Px(50). If Px is taken as the identity, width 300 gives panes of 300 and 374.
        int total = textSplit_->width() > 0 ? textSplit_->width() : Px(674);
        textSplit_->setSizes({Px(c.Width), std::max(Px(50), total - Px(c.Width))});
      }
    }
  }

  switch (v.kind) {
    case Kind::Edit: {
      auto& e = static_cast<TEdit&>(c);
      auto* le = static_cast<QLineEdit*>(w);
      if (first || e.Text() != v.text) {
        v.text = e.Text();
        le->setText(e.UpperCase ? UpperLatin(Q(v.text)) : Q(v.text));
        // A new text resets the stored selection to -1, so the selection below is applied again
        // after setText.
        v.selStart = v.selLength = -1;
      }
      if (e.SelStart != v.selStart || e.SelLength != v.selLength) {
        v.selStart = e.SelStart;
        v.selLength = e.SelLength;
        // SelStart and SelLength are byte offsets. Both ends are converted to characters, and a
        // zero length only places the cursor.
        int s = Chars(v.text, e.SelStart);
        int n = Chars(v.text, e.SelStart + e.SelLength) - s;
        if (n > 0) le->setSelection(s, n);
        else le->setCursorPosition(s);
      }
      break;
    }
    case Kind::Check: {
      auto* b = static_cast<QCheckBox*>(w);
      bool on = static_cast<TCheckBox&>(c).Checked;
      if (b->isChecked() != on) b->setChecked(on);
      break;
    }
    case Kind::Radio: {
      auto* b = static_cast<QRadioButton*>(w);
      bool on = static_cast<TRadioButton&>(c).Checked();
      if (b->isChecked() != on) b->setChecked(on);
      break;
    }
    case Kind::List:
      RefreshList(v, static_cast<TListBox&>(c));
      break;
    default:
      break;
  }
}

void MainWindow::RefreshList(View& v, TListBox& l) {
  auto* view = static_cast<QListView*>(v.widget);
  // A reset model is given stored values chosen to differ from the engine's, so the selection,
  // current item and top row below are all applied again.
  bool reset = v.model->Sync();
  if (reset) {
    v.selectionVersion = ~uint64_t{0};
    v.itemIndex = -2;
    v.topIndex = -1;
  }
  if (l.SelectionVersion() != v.selectionVersion) {
    std::vector<int> sel = l.SelectedIndices();
    QItemSelection s;
    // Runs of consecutive indices become one range each; {1,2,3,7} gives 1 to 3 and 7. The whole
    // selection is then set in one ClearAndSelect call.
    for (size_t i = 0; i < sel.size();) {
      size_t j = i;
      while (j + 1 < sel.size() && sel[j + 1] == sel[j] + 1) ++j;
      s.select(v.model->index(sel[i]), v.model->index(sel[j]));
      i = j + 1;
    }
    view->selectionModel()->select(s, QItemSelectionModel::ClearAndSelect);
    v.selectionVersion = l.SelectionVersion();
  }
  if (l.ItemIndex != v.itemIndex) {
    v.itemIndex = l.ItemIndex;
    QModelIndex i = l.ItemIndex >= 0 && l.ItemIndex < v.model->rowCount() ? v.model->index(l.ItemIndex) : QModelIndex();
    // NoUpdate moves the current item without touching the selection set above. An index out of
    // range clears the current item.
    view->selectionModel()->setCurrentIndex(i, QItemSelectionModel::NoUpdate);
    if (i.isValid()) view->scrollTo(i);
  }
  if (l.TopIndex != v.topIndex) {
    v.topIndex = l.TopIndex;
    // A top index of 0 or out of range scrolls nothing, although the value is still stored.
    if (l.TopIndex > 0 && l.TopIndex < v.model->rowCount())
      view->scrollTo(v.model->index(l.TopIndex), QAbstractItemView::PositionAtTop);
  }
}

void MainWindow::RefreshTree(bool filesChanged) {
  const std::string& dir = form_.DirectoryListBox1.Directory;
  const uint64_t reads = form_.DirectoryListBox1.Reads;
  // The tree is rebuilt only when the folder, its read count or the file list changed.
  if (dir == shownTree_ && reads == shownTreeReads_ && !filesChanged) return;
  shownTree_ = dir;
  shownTreeReads_ = reads;
  tree_->clear();
  if (dir.empty()) return;
  QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
  QIcon closed = style()->standardIcon(QStyle::SP_DirClosedIcon);
  auto add = [this](const std::string& path, const std::string& label, int depth, const QIcon& icon) {
    // Each level is indented by two spaces.
    auto* item = new QListWidgetItem(icon, QString(depth * 2, ' ') + Q(label), tree_);
    item->setData(Qt::UserRole, QByteArray(path.data(), static_cast<qsizetype>(path.size())));
    // A deep folder's name runs past the tree's edge: the whole path shows on hovering.
    item->setToolTip(Q(path));
    return item;
  };
  // The folder's ancestors from the root down, then its sub-folders.
  add("/", "/", 0, open);
  // For "/home/a" the loop adds "home" (path /home) at depth 1 and "a" (path /home/a) at depth 2,
  // and current ends on "a". For "/" the loop does not run, and a trailing slash adds no empty
  // level.
  int depth = 1;
  size_t pos = 1;
  QListWidgetItem* current = tree_->item(0);
  while (pos < dir.size()) {
    size_t slash = dir.find('/', pos);
    if (slash == std::string::npos) slash = dir.size();
    current = add(dir.substr(0, slash), dir.substr(pos, slash - pos), depth++, open);
    pos = slash + 1;
  }
  std::vector<std::string> subs;
  const TFileListBox& files = form_.FileListBox1;
  // When the file list shows the same folder under "*.*", its items are reused instead of a second
  // read. Folder entries there look like "[name]", and "[.]" and "[..]" are skipped.
  if (files.Directory == dir && files.Mask == "*.*") {
    // The file list has read this folder already: its bracketed entries are the sub-folders.
    for (size_t i = 0; i < files.Items.size(); ++i) {
      const std::string& item = files.Items[i];
      if (files.IsFolder(i) && item.size() > 2 && item != "[.]" && item != "[..]") subs.push_back(item.substr(1, item.size() - 2));
    }
  } else {
    std::vector<fs::Entry> entries;
    // If ListDir fails, the folder is shown with no sub-folders.
    if (fs::ListDir(dir, entries))
      for (const fs::Entry& e : entries)
        if (e.isDir) subs.push_back(e.name);
  }
  std::sort(subs.begin(), subs.end());
  // The root gets no second slash, so a sub-folder of "/" has the path "/name".
  std::string base = dir == "/" ? "/" : dir + "/";
  for (const std::string& s : subs) add(base + s, s, depth, closed);
  tree_->setCurrentItem(current);
}

void MainWindow::RefreshCombos() {
  TForm1& f = form_;
  // A combo is rebuilt only when its list differs. A drive that is not in the list gives -1 and
  // clears the shown choice.
  if (f.DriveComboBox1.Drives != shownDrives_) {
    shownDrives_ = f.DriveComboBox1.Drives;
    drives_->clear();
    for (const std::string& d : shownDrives_) drives_->addItem(Q(d));
  }
  auto d = std::find(shownDrives_.begin(), shownDrives_.end(), f.DriveComboBox1.Drive);
  int di = d == shownDrives_.end() ? -1 : static_cast<int>(d - shownDrives_.begin());
  if (drives_->currentIndex() != di) drives_->setCurrentIndex(di);

  if (f.FilterComboBox1.Filter != shownFilter_) {
    shownFilter_ = f.FilterComboBox1.Filter;
    filter_->clear();
    // Each filter entry keeps its mask as the item's data.
    for (const auto& [label, mask] : f.FilterComboBox1.Entries()) filter_->addItem(Q(label), Q(mask));
  }
  if (filter_->currentIndex() != f.FilterComboBox1.ItemIndex) filter_->setCurrentIndex(f.FilterComboBox1.ItemIndex);

  if (f.ComboBox1.Items != shownFonts_) {
    shownFonts_ = f.ComboBox1.Items;
    fonts_->clear();
    for (const std::string& n : shownFonts_) fonts_->addItem(Q(n));
  }
  QString text = Q(f.ComboBox1.Text());
  if (fonts_->currentText() != text) fonts_->setCurrentText(text);
}

void MainWindow::RefreshWindow() {
  TForm1& f = form_;
  // Engine page 3 shows tab 1 and every other page shows tab 0. shownPage_ keeps the engine's own
  // number.
  int page = f.PageControl1.ActivePage == 3 ? 1 : 0;
  if (tabs_->currentIndex() != page) tabs_->setCurrentIndex(page);
  shownPage_ = f.PageControl1.ActivePage;

  QString title = Q(f.Minimized ? f.AppTitle() : f.Caption);
  if (windowTitle() != title) setWindowTitle(title);
  QString iconText = Q(f.AppTitle());
  if (windowIconText() != iconText) setWindowIconText(iconText);

  QString hint = Q(f.AppHint);
  if (appHint_->text() != hint) {
    appHint_->setText(hint);
    appHint_->setVisible(!hint.isEmpty());
  }

  if (f.MaximizeButton != maximizeShown_) {
    maximizeShown_ = f.MaximizeButton;
    bool shown = isVisible();
    // Changing a window flag hides a shown window in Qt, so it is shown again.
    setWindowFlag(Qt::WindowMaximizeButtonHint, maximizeShown_);
    if (shown) show();
  }
  if (f.Maximized != maximizedShown_) {
    maximizedShown_ = f.Maximized;
    // Maximize changes are applied only to a visible window that is not minimized. The stored flag
    // moves in either case, so a skipped change is not tried again later.
    if (isVisible() && !f.Minimized) {
      if (f.Maximized) showMaximized();
      else showNormal();
    }
  }
  if (f.FocusedControl != shownFocus_) {
    shownFocus_ = f.FocusedControl;
    if (QWidget* w = Widget(shownFocus_)) w->setFocus(Qt::OtherFocusReason);
  }
}

// Submenus are refreshed first, depth first, and then enabled from their entries. Actions without
// an object name or an engine item are left as they are. An unchecked item loses its check mark
// altogether.
void MainWindow::RefreshMenus(QMenu* m) {
  for (QAction* a : m->actions()) {
    if (a->menu()) {
      RefreshMenus(a->menu());
      // A submenu none of whose entries can run is disabled as a whole.
      bool any = false;
      for (QAction* sub : a->menu()->actions()) any = any || (sub->isEnabled() && sub->isVisible());
      a->setEnabled(any);
      continue;
    }
    if (a->objectName().isEmpty()) continue;
    TMenuItem* item = form_.Menu(a->objectName().toStdString());
    if (!item) continue;
    QString cap = Q(item->Caption);
    if (a->text() != cap) a->setText(cap);
    a->setEnabled(item->Enabled);
    a->setVisible(item->Visible);
    a->setCheckable(item->Checked);
    a->setChecked(item->Checked);
  }
}

// The three rename lists in rows of one height, so that item i of each stands side by side;
// the file list and ListBox4 in rows of their own fonts. The described item height is the least.
void MainWindow::FitRows() {
  rowsStale_ = false;
  auto rowsOf = [this](View& v, int height) {
    // The model reports whether the height changed. A change resets the view, so the stored state
    // is cleared and the engine's list is applied again.
    if (!v.model->SetRowHeight(height)) return;
    v.selectionVersion = ~uint64_t{0};  // the reset view shows the engine's selection again
    v.itemIndex = -2;
    v.topIndex = -1;
    RefreshList(v, static_cast<TListBox&>(*v.control));
  };
  // The three rename lists take the largest of their heights, and no height falls below Px(15).
  int least = Px(15), renameRows = 0;
  for (const char* name : {"ListBox1", "ListBox2", "ListBox3"})
    renameRows = std::max(renameRows, RowHeightFor(*static_cast<QListView*>(Widget(name)), least));
  for (const char* name : {"ListBox1", "ListBox2", "ListBox3"}) rowsOf(views_[name], renameRows);
  View& four = views_["ListBox4"];
  rowsOf(four, RowHeightFor(*static_cast<QListView*>(four.widget), least));
  auto* files = static_cast<QListView*>(Widget("FileListBox1"));
  // Setting -2 makes the next Refresh select the file list's current item again.
  if (fileModel_->SetRowHeight(RowHeightFor(*files, least))) views_["FileListBox1"].itemIndex = -2;
}

void MainWindow::RefreshPlan() {
  // Nothing is done when RecheckListPlan reports no change. Marks are 0 for a usable row, 2 for a
  // row refused as Gone and 1 for any other refusal.
  if (!RecheckListPlan(form_)) return;
  const PlanCheck& check = form_.State<ListPlanView>().check;
  planMarks_.assign(check.rows.size(), 0);
  for (size_t i = 0; i < check.rows.size(); ++i)
    if (check.rows[i].outcome == PlanRow::Refused) planMarks_[i] = check.rows[i].why == Refusal::Gone ? 2 : 1;
  auto it = views_.find("ListBox2");
  if (it == views_.end() || !it->second.model) return;
  // The tooltip reads the check at the moment it is asked, and a row past its end gives an empty
  // tip.
  it->second.model->SetMarks(&planMarks_, [this](int row) {
    const PlanCheck& c = form_.State<ListPlanView>().check;
    return static_cast<size_t>(row) < c.rows.size() ? Q(RefusalText(c.rows[static_cast<size_t>(row)])) : QString();
  });
}

void MainWindow::RefreshStatusLine() {
  // The application title, once a command has set one.
  bool titled = form_.AppTitle() != startTitle_;
  if (titled) {
    QString title = Q(form_.AppTitle());
    if (statusTitle_->text() != title) statusTitle_->setText(title);
  }
  // setVisible is called only when the visibility must change, and the same holds for the labels
  // below.
  if (statusTitle_->isHidden() == titled) statusTitle_->setVisible(titled);

  const TControl& c = form_.StatusEncoding;
  // Shown on the text page while the editor shows a file; a running batch has the line too.
  bool shown = c.Visible && form_.PageControl1.ActivePage == 3;
  if (shown) {
    QString text = Q(c.Caption);
    if (encoding_->text() != text) encoding_->setText(text);
    QString tip = HintText(c.Hint);
    if (encoding_->toolTip() != tip) encoding_->setToolTip(tip);
  }
  if (encoding_->isHidden() == shown) encoding_->setVisible(shown);
  // How many names cannot be used and why the first cannot; what the last batch did.
  std::string line = form_.State<ListPlanView>().status;
  if (!form_.StatusLine.empty()) {
    // A wide separator goes between the plan status and the batch line.
    if (!line.empty()) line += "　　";
    line += form_.StatusLine;
    if (form_.StatusSeconds >= 0) {
      char took[48];
      // StatusSeconds appends the time taken, with one decimal place, and a negative value appends
      // nothing.
      std::snprintf(took, sizeof took, "，用时 %.1f 秒", form_.StatusSeconds);
      line += took;
    }
  }
  QString text = Q(line);
  if (status_->text() != text) status_->setText(text);
  if (status_->isHidden() == !text.isEmpty()) status_->setVisible(!text.isEmpty());
  QWidget* batch = statusBar()->findChild<QWidget*>("BatchBar");
  // The status bar shows while any of its parts shows, including a visible BatchBar child.
  bool want = shown || titled || !text.isEmpty() || (batch && !batch->isHidden());
  if (statusBar()->isHidden() == want) statusBar()->setVisible(want);
}

}  // namespace qtx
