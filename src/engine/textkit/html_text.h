// GBK text put into HTML pages: as element text, and as a relative link.
#pragma once
#include <string>

// & < > " as entities, so a title such as "A&B<1>" shows as written and cannot open a tag.
// Two-byte characters pass whole.
std::string EscapeHtml(const std::string& text);

// A relative path for an href attribute: the bytes that end or redirect a URL path (% # ?
// and a lone backslash) percent-encoded, and & < > " as entities. Two-byte characters pass
// whole: the page declares its charset, and the browser takes the path from the characters.
std::string EscapeHref(const std::string& path);
