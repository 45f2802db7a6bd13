#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_JPEG
#include "outside/zq_stb_image.h"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb_image_write.h>
