#include "form/error_text.h"

#include "base/errors.h"

std::string WindowErrorText(const std::exception& ex) {
  const std::string platform = ex.what();
  std::string lead;
  if (const auto* c = dynamic_cast<const EConvertError*>(&ex)) {
    lead = "无法把“" + c->text + "”读作整数。";
    // The item line appears only when the conversion error names one.
    if (!c->item.empty()) lead += "\n出错的项目：" + c->item;
  } else if (dynamic_cast<const EListError*>(&ex)) {
    lead = "要读的列表项不存在（列表为空或序号超出范围）。";
  } else if (dynamic_cast<const EInOutError*>(&ex)) {
    lead = "文件读写失败。";
  } else {
    // Other errors show the platform's message alone, without the blank line.
    return platform;
  }
  return lead + "\n\n" + platform;
}
