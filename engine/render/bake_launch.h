// How the renderer's start-up bakes (the fonts' faces, the UI pictures) are launched beside
// each other: on their own threads natively; one after the other in a browser build without
// threads, where an asynchronous launch would wait forever for a thread that never comes.
#pragma once
#include <future>

namespace engine::render {

inline constexpr std::launch kBakeLaunch =
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    std::launch::deferred;
#else
    std::launch::async;
#endif

}  // namespace engine::render
