// The whole of the game's sound held while the page is in the background: the WebAudio
// context under OpenAL suspended (nothing plays, nothing is mixed), and taken up where it
// stopped when the page is back.
#pragma once

namespace engine::web {

void holdSound(bool held);

}  // namespace engine::web
