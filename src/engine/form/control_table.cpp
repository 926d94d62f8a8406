/*
 * Holds the control rows from control_table.inc as one table and answers lookups on it by name and
 * by parent, each a linear scan in table order.
 */
#include "form/control_table.h"

namespace {

// The window's own font; the tab control's; every list box's; the one-name field's; the editor's.
constexpr FontSpec kWindowFont{"MS Sans Serif", 8, colour::Black, true};
constexpr FontSpec kTabFont{"MS Sans Serif", 8, colour::Teal, false};
constexpr FontSpec kListFont{"Microsoft Sans Serif", 9, colour::Teal, false};
constexpr FontSpec kNameFieldFont{"宋体", 10, colour::Black, false};
constexpr FontSpec kEditorFont{"宋体", 10, colour::Teal, false};

// Each CONTROL row expands to a designated initializer. Fields a row leaves out keep ControlSpec's
// defaults, and the fields it names must follow the struct's declaration order.
const std::vector<ControlSpec> kTable = {
#define CONTROL(Name, Kind, Parent, ...) {.name = #Name, .kind = ControlKind::Kind, .parent = Parent, __VA_ARGS__},
#include "form/control_table.inc"
#undef CONTROL
};

}  // namespace

const std::vector<ControlSpec>& ControlTable() { return kTable; }

// Returns the first row with that name.
const ControlSpec* FindControlSpec(const std::string& name) {
  for (const ControlSpec& s : kTable)
    if (name == s.name) return &s;
  return nullptr;
}

std::vector<const ControlSpec*> ChildrenOf(const std::string& parent) {
  std::vector<const ControlSpec*> out;
  for (const ControlSpec& s : kTable)
    if (parent == s.parent) out.push_back(&s);
  return out;
}
