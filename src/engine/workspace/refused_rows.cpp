#include "workspace/refused_rows.h"

#include "form/form.h"

bool GoWithoutRefused(TForm1& f, const PlanCheck& check, const std::string& refused) {
  if (check.refused == 0) return true;
  // With nothing else to do there is nothing to ask: the person is told why.
  bool go = false;
  if (check.renamed == 0) f.dialogs.ShowMessage(refused + "。");
  else go = f.dialogs.Confirm(refused + "。改其余的？");
  if (!go) f.StatusLine = "没有改名：" + refused;
  return go;
}
