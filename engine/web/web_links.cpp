/*
 * Accepts a link by its scheme, in either letter case, and by its characters; the host itself is
 * not parsed.
 */
#include "engine/web/web_links.h"

#include <cctype>
#include <string>

namespace engine::web {

bool isWebLink(std::string_view url) {
  std::size_t colon = url.find(':');
  if (colon == std::string_view::npos) return false;
  std::string scheme;
  // tolower is undefined for negative values, hence the unsigned cast.
  for (char c : url.substr(0, colon)) scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (scheme != "http" && scheme != "https") return false;
  const std::string_view rest = url.substr(colon + 1);
  if (rest.size() < 3 || rest.substr(0, 2) != "//") return false;  // a host must follow
  for (char c : url)
    if (static_cast<unsigned char>(c) < 0x21 || c == '\x7f') return false;  // no spaces or controls to hide behind
  return true;
}

}  // namespace engine::web
