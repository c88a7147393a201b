// The links the game may open in a new tab: web addresses only. A settings file or a save
// that was tampered with must not get a javascript: or data: address run in the page's name.
#pragma once
#include <string_view>

namespace engine::web {

bool isWebLink(std::string_view url);

}  // namespace engine::web
