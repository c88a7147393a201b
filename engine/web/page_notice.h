// A line of text over the game, in the page itself (the page's #karvelo-notice element, made
// when the page has none): what the player must know that the game cannot say, such as a save
// that cannot be kept. An empty text takes it away.
#pragma once
#include <string_view>

namespace engine::web {

void showPageNotice(std::string_view text);

}  // namespace engine::web
