/*
 * Chat-log text helpers: the other party's name cut from a path, header lines joined to their
 * message lines by text replacement, and the numbered name an appended log is renamed to.
 */
#include "text/chat_log.h"

#include "base/convert.h"
#include "base/helpers.h"

std::string OtherPartyName(const std::string& path) {
  // Neither bracket is ever the second byte of a two-byte character.
  size_t open = path.find('('), close = path.find(')');
  if (open == std::string::npos || close == std::string::npos || open > close) return "";
  return path.substr(open + 1, close - open - 1);
}

std::string JoinChatHeaders(std::string text, const std::string& otherParty, const std::string& ownName, bool ucJoins) {
  if (!ownName.empty()) {
    if (!otherParty.empty()) {
      // Both the bare and the one-blank form become "name:", so a header "张三\r\n" runs into its
      // message line as "张三:".
      text = ReplaceAll(text, otherParty + "\r\n", otherParty + ":");
      text = ReplaceAll(text, otherParty + " " + "\r\n", otherParty + ":");
    }
    const std::string own = Trim(ownName);
    if (!own.empty()) {
      text = ReplaceAll(text, own + "\r\n", own + ":");
      text = ReplaceAll(text, own + " " + "\r\n", own + ":");
    }
  }
  if (ucJoins) {
    text = ReplaceAll(text, "说:\r\n", ":");
    text = ReplaceAll(text, "说: \r\n", ":");
  }
  return text;
}

std::string AppendedLogName(size_t index, const std::string& name) {
  // Index 0 gives "1001_name", and index 5 gives "1006_name".
  return std::to_string(index + 1001) + "_" + name;
}
