/*
 * Encodes a palette bitmap as a single-image GIF in memory, and can write the result to a file.
 * giflib hands its output to a callback that appends to a string, so nothing touches the disk
 * until encoding has succeeded. The blocks go out in the order the format needs: screen descriptor
 * with the system palette, optional transparency extension, image descriptor, rows, trailer.
 * Failures are thrown as EGraphicError.
 */
#include "platform/GifWriter.h"

#include <gif_lib.h>

#include <cstdio>
#include <vector>

#include "platform/Palette.h"

namespace host {
namespace {

// giflib takes a count other than length as a write error, so the full length is returned.
int WriteToString(GifFileType* gif, const GifByteType* data, int length) {
  auto* out = static_cast<std::string*>(gif->UserData);
  out->append(reinterpret_cast<const char*>(data), static_cast<size_t>(length));
  return length;
}

std::string GifError(const char* step, int code) {
  const char* text = GifErrorString(code);
  return std::string("GIF encoding failed at ") + step + ": " + (text ? text : "unknown error");
}

// Closes the encoder on every path.
struct GifCloser {
  // Null once the encoder has been closed by hand, which keeps the destructor from closing it
  // twice.
  GifFileType* gif;
  ~GifCloser() {
    if (gif) {
      int err = 0;
      EGifCloseFile(gif, &err);
    }
  }
};

}  // namespace

std::string EncodeGif(const TBitmap& bitmap) {
  if (bitmap.Width() <= 0 || bitmap.Height() <= 0 || bitmap.Width() > 65535 || bitmap.Height() > 65535)
    throw EGraphicError("GIF encoding needs a bitmap of 1 to 65535 pixels each way");
  // Declared before the closer and so destroyed after it: closing on an error path can still
  // append here.
  std::string out;
  int err = 0;
  GifFileType* gif = EGifOpen(&out, WriteToString, &err);
  if (!gif) throw EGraphicError(GifError("open", err));
  GifCloser closer{gif};
  EGifSetGifVersion(gif, true);

  GifColorType colors[kPaletteSize];
  const auto& pal = SystemPalette();
  for (int i = 0; i < kPaletteSize; ++i) {
    colors[i].Red = static_cast<GifByteType>(GetRValue(pal[i]));
    colors[i].Green = static_cast<GifByteType>(GetGValue(pal[i]));
    colors[i].Blue = static_cast<GifByteType>(GetBValue(pal[i]));
  }
  ColorMapObject* map = GifMakeMapObject(kPaletteSize, colors);
  if (!map) throw EGraphicError("GIF encoding failed: no colour map");
  int rc = EGifPutScreenDesc(gif, bitmap.Width(), bitmap.Height(), 8, 0, map);
  // The encoder keeps its own copy of the map, so this one is freed before the result check can
  // throw.
  GifFreeMapObject(map);
  if (rc != GIF_OK) throw EGraphicError(GifError("screen descriptor", gif->Error));

  if (bitmap.Transparent) {
    GraphicsControlBlock gcb{};
    gcb.DisposalMode = DISPOSAL_UNSPECIFIED;
    gcb.UserInputFlag = false;
    gcb.DelayTime = 0;
    gcb.TransparentColor = PaletteIndex(bitmap.TransparentColor);
    GifByteType ext[4];
    size_t len = EGifGCBToExtension(&gcb, ext);
    if (EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(len), ext) != GIF_OK)
      throw EGraphicError(GifError("graphic control extension", gif->Error));
  }
  if (EGifPutImageDesc(gif, 0, 0, bitmap.Width(), bitmap.Height(), false, nullptr) != GIF_OK)
    throw EGraphicError(GifError("image descriptor", gif->Error));
  std::vector<GifPixelType> row(static_cast<size_t>(bitmap.Width()));
  for (int y = 0; y < bitmap.Height(); ++y) {
    const std::uint8_t* src = bitmap.ScanLine(y);
    // Pixels are already palette indexes; they are copied because EGifPutLine takes a writable row
    // and may mask it in place.
    std::copy(src, src + bitmap.Width(), row.begin());
    if (EGifPutLine(gif, row.data(), bitmap.Width()) != GIF_OK)
      throw EGraphicError(GifError("image data", gif->Error));
  }
  // Closed by hand here because the last write can fail, and the destructor ignores errors.
  closer.gif = nullptr;
  if (EGifCloseFile(gif, &err) != GIF_OK) throw EGraphicError(GifError("close", err));
  return out;
}

void SaveGifFile(const TBitmap& bitmap, const std::string& path) {
  std::string bytes = EncodeGif(bitmap);
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) throw EGraphicError("cannot create " + path);
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // fclose comes first in the expression so that the file is closed even after a short write; it
  // also reports failures in flushing buffered bytes.
  ok = (std::fclose(f) == 0) && ok;
  if (!ok) throw EGraphicError("cannot write " + path);
}

}  // namespace host
