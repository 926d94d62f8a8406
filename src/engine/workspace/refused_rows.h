// The one question every command that renames or moves a set of items asks when its plan check
// refuses rows.
#pragma once
#include <string>

#include "undo/plan_check.h"

class TForm1;

// Where the check refuses rows: names them and asks once whether the others go ("N 个文件不能
// 改名：name（reason）。改其余的？"), or, when no other row would go (a single rename), says
// why. refused: the check's RefusedSummary. Gives whether the others go; when they do not, the
// status line says nothing was renamed and why.
bool GoWithoutRefused(TForm1& f, const PlanCheck& check, const std::string& refused);
