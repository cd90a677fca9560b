// The one translation unit that compiles the stb image writer.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
