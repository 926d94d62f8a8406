// Chat logs saved from QQ and UC: each message's header line (ending with the speaker's name, or
// with "说:" in UC logs) and its text line made one line.
#pragma once
#include <string>

// The other party's name: what stands between the first "(" and the first ")" of the log's
// path, when "(" comes first; empty otherwise.
std::string OtherPartyName(const std::string& path);

// Joins every header to the line after it: a line ending with the other party's name or the
// own name (trimmed; optionally with one blank after it) gets ":" in place of its line end,
// and with ucJoins a line ending with "说:" (optionally with one blank) loses its line end.
// An empty own name joins nothing (it would join every line).
std::string JoinChatHeaders(std::string text, const std::string& otherParty, const std::string& ownName, bool ucJoins);

// The name an appended log is renamed to: its list position plus 1001, "_", its name.
std::string AppendedLogName(size_t index, const std::string& name);
