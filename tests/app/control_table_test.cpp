// The control table as the form takes it: every row a control of its kind's class, set up
// with the row's texts, place and look; radio groups by parent; the table whole and in order.
#include <gtest/gtest.h>

#include <set>

#include "form/control_table.h"
#include "fixture.h"

namespace {

using ControlTableTest = FormTest;

bool OfItsKind(const TControl* c, ControlKind k) {
  switch (k) {
    case ControlKind::Pages: return dynamic_cast<const TPageControl*>(c) != nullptr;
    case ControlKind::Check: return dynamic_cast<const TCheckBox*>(c) != nullptr;
    case ControlKind::Radio: return dynamic_cast<const TRadioButton*>(c) != nullptr;
    case ControlKind::Edit: return dynamic_cast<const TEdit*>(c) != nullptr;
    case ControlKind::List: return dynamic_cast<const TListBox*>(c) != nullptr;
    case ControlKind::FolderTree: return dynamic_cast<const TDirectoryListBox*>(c) != nullptr;
    case ControlKind::FileList: return dynamic_cast<const TFileListBox*>(c) != nullptr;
    case ControlKind::Editor: return dynamic_cast<const TRichEdit*>(c) != nullptr;
    default: return c != nullptr;
  }
}

TEST_F(ControlTableTest, EveryRowIsAControlSetUpAsTheRowSays) {
  std::set<std::string> seen;
  for (const ControlSpec& s : ControlTable()) {
    SCOPED_TRACE(s.name);
    EXPECT_TRUE(seen.insert(s.name).second) << "named twice";
    // Parents come first, so that the window can be built from the top down.
    EXPECT_TRUE(!*s.parent || seen.count(s.parent)) << s.parent;
    TControl* c = form->Find(s.name);
    ASSERT_TRUE(OfItsKind(c, s.kind));
    EXPECT_EQ(c->Caption, s.caption);
    EXPECT_EQ(c->Hint, s.hint);
    EXPECT_EQ(c->Visible, !s.Has(look::Hidden));
    if (s.Has(look::Fill)) {
      const TControl* parent = form->Find(s.parent);
      EXPECT_EQ(c->Width, parent->Width);
      EXPECT_EQ(c->Height, parent->Height);
    } else {
      EXPECT_EQ(c->Left, s.place.left);
      EXPECT_EQ(c->Top, s.place.top);
      EXPECT_EQ(c->Width, s.place.width);
      EXPECT_EQ(c->Height, s.place.height);
    }
    if (s.font.name) {
      EXPECT_EQ(c->Font.Name, s.font.name);
    }
    EXPECT_EQ(c->Font.Bold, s.Has(look::Bold) || s.font.bold);
    if (auto* e = dynamic_cast<TEdit*>(c)) {
      EXPECT_EQ(e->Text(), s.text);
      EXPECT_EQ(e->UpperCase, s.Has(look::UpperCase));
    }
    if (*s.menu) {
      EXPECT_EQ(FindControlSpec(s.menu)->kind, ControlKind::PopupMenu);
    }
  }
  EXPECT_EQ(form->FnemYenf5.Text, FindControlSpec("FnemYenf5")->text);
  EXPECT_EQ(form->FilterComboBox1.Filter, FindControlSpec("FilterComboBox1")->text);
  // Every control the command map binds, menu items aside, is a row of the table.
  for (const Binding& b : EventMap()) {
    if (form->Menu(b.control)) continue;
    EXPECT_NE(FindControlSpec(b.control), nullptr) << b.control;
  }
}

TEST_F(ControlTableTest, RadioButtonsOfOneParentAreOneGroup) {
  form->RadioButton12.SetChecked(true);
  form->RadioButton1.SetChecked(true);
  form->RadioButton6.SetChecked(true);
  EXPECT_FALSE(form->RadioButton1.Checked());
  EXPECT_TRUE(form->RadioButton6.Checked());
  EXPECT_TRUE(form->RadioButton12.Checked());  // in a group box of its own
}

}  // namespace
