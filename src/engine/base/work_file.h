// The editor's work file (123.txt). Its folder may lie in a shared temporary folder, so every
// use checks that the folder is the user's own, private and no link, and the file is opened
// without following a link: another user can neither read the text nor have it written over
// a file of the user's.
#pragma once
#include <string>

// Replaces the work file with a new one holding data, 0600 (whatever stood under its name is
// removed, never written through; a folder of the user's left open to others is made 0700
// again). Raises EInOutError "Cannot create file ..." when the folder is missing and cannot be
// made, is a link or is someone else's, or the file cannot be written.
void WriteWorkFile(const std::string& workFile, const std::string& data);
// Deletes the work file when it is there and may be trusted.
void DeleteWorkFile(const std::string& workFile);
