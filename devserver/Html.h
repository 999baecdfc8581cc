#pragma once
// Small helpers of the server's HTML pages.

#include <string>

namespace devserver {

// The text with "&", "<", ">", '"' and "'" written as character references, safe inside an
// element or a quoted attribute.
std::string escapeHtml(const std::string& text);

}  // namespace devserver
