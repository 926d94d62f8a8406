// The entry by which quorvel-batch reaches the picture functions in a module it loads only when
// a picture is converted, so that a script that converts none never loads the graphics library.
#include <string>
#include <string_view>

#include "media/images.h"

extern "C" __attribute__((visibility("default"))) bool QuorvelConvertImage(const char* data, size_t size, int from,
                                                                           int to, int quality, std::string* out) {
  return ConvertImage(std::string_view(data, size), static_cast<ImageType>(from), static_cast<ImageType>(to), quality,
                      *out);
}
