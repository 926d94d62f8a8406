// The editor's work file (123.txt). Its folder may lie in a shared temporary folder, so every
// use checks that the folder is the user's own, private and no link, and the file is opened
// without following a link: another user can neither read the text nor have it written over
// a file of the user's.
#pragma once
#include <string>

// Replaces the work file's content with data (the file is made 0600). Raises EInOutError
// "Cannot create file ..." when the folder or the file cannot be trusted or written.
void WriteWorkFile(const std::string& workFile, const std::string& data);
// Deletes the work file when it is there and may be trusted.
void DeleteWorkFile(const std::string& workFile);
