/* The stb functions the renderer calls, compiled in for the web build: natively they come
   from Debian's libstb, which has no WebAssembly build. */
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
