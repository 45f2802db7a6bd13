#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_GIF
#define STBI_ONLY_TGA
#include "outside/zq_stb_image.h"
