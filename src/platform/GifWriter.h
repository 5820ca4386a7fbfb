// GIF89a encoding of an 8-bit bitmap through giflib: the fixed palette as the global
// colour table, a transparent index only when the bitmap is transparent.
#pragma once
#include <string>

#include "platform/Bitmap.h"

namespace host {

// The GIF file of the bitmap as bytes; throws EGraphicError when giflib fails or the
// bitmap is empty.
std::string EncodeGif(const TBitmap& bitmap);

// Writes the GIF file; throws EGraphicError on failure.
void SaveGifFile(const TBitmap& bitmap, const std::string& path);

}  // namespace host
