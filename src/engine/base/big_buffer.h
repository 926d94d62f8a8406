// Room for texts of many megabytes. Memory for them comes in pages of 2 MB where the system
// offers them: a 50 MB text then takes 25 page faults instead of 12,800, both when it is first
// written and when it is given back.
#pragma once
#include <cstddef>
#include <string>

// Makes s empty with room for at least n bytes (a buffer that has the room already is kept).
void ReserveBig(std::string& s, size_t n);

// Once at start: every block of a megabyte or more is mapped on its own and given back whole
// when freed (the C library would otherwise raise that bound as large blocks come and go, and
// keep the lists of a folder of 300,000 names that were freed as room in its heap).
void MapLargeBlocksApart();
