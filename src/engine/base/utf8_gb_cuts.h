// Where the GB18030 form of a UTF-8 text would be cut into pieces of a fixed size, found on the
// UTF-8 bytes themselves: for a command that works piece by piece and must see the same pieces
// whichever of the two forms it is given.
#pragma once
#include <cstddef>
#include <string_view>
#include <vector>

struct Utf8GbCut {
  size_t at = 0;      // the UTF-8 offset of the character holding the cut
  size_t inside = 0;  // how many of its GB18030 bytes lie before the cut (0: the cut is before it)
};

// The cuts at every multiple of step bytes of the GB18030 form (step, 2 step, ... short of its
// size), in order; gbSize gets that size. The text is valid UTF-8 of characters GB18030 holds
// (as gbk::FromUtf8Takes tells).
std::vector<Utf8GbCut> Utf8GbCuts(std::string_view utf8, size_t step, size_t& gbSize);
