// stb_image as our image libraries build it: from memory only, with a bound on
// picture sides. Each library compiles the implementation once (zq_stb_impl.c).
#pragma once

#define STBI_NO_STDIO
#define STBI_MAX_DIMENSIONS 16384
#include <stb_image.h>
