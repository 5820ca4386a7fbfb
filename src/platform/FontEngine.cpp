#include "platform/FontEngine.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <bit>
#include <cctype>
#include <cmath>
#include <map>
#include <memory>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "platform/Messages.h"
#include "platform/Paths.h"
#include "platform/Text.h"

namespace host {
namespace {

constexpr const char* kSansFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kSansBoldFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr const char* kMonoFile = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
constexpr const char* kMonoBoldFile = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf";
constexpr const char* kSymbolFile = "/usr/share/fonts/truetype/ancient-scripts/Symbola_hint.ttf";

constexpr int kDefaultEm = 16;
constexpr int kMaxEm = 2000;
constexpr double kPi = 3.14159265358979323846;

std::string Lower(const std::string& s) {
  std::string out = s;
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// One FreeType library and the faces opened from it, for the life of the process.
class FaceCache {
 public:
  ~FaceCache() {
    for (auto& [path, face] : faces_)
      if (face.face) FT_Done_Face(face.face);
    if (lib_) FT_Done_FreeType(lib_);
  }
  struct Face {
    FT_Face face = nullptr;
    int em = 0;  // pixel size last set
    int id = 0;
    bool symbol = false;  // characters by the symbol encoding (0xF000 + code)
  };
  Face* Get(const std::string& path) {
    auto it = faces_.find(path);
    if (it != faces_.end()) return it->second.face ? &it->second : nullptr;
    Face& f = faces_[path];
    f.id = static_cast<int>(faces_.size());
    if (!lib_ && FT_Init_FreeType(&lib_) != 0) {
      lib_ = nullptr;
      Diagnostic("FreeType could not be initialised");
      return nullptr;
    }
    if (FT_New_Face(lib_, path.c_str(), 0, &f.face) != 0) {
      f.face = nullptr;
      Diagnostic("font file cannot be opened: " + path);
      return nullptr;
    }
    // A symbol font without a Unicode table maps its single-byte codes.
    if (!f.face->charmap) FT_Select_Charmap(f.face, FT_ENCODING_MS_SYMBOL);
    f.symbol = f.face->charmap && f.face->charmap->encoding == FT_ENCODING_MS_SYMBOL;
    return &f;
  }
  bool SetEm(Face* f, int em) {
    if (f->em == em) return true;
    if (FT_Set_Pixel_Sizes(f->face, 0, static_cast<FT_UInt>(em)) != 0) return false;
    f->em = em;
    return true;
  }

  // A glyph as FreeType renders it (monochrome), at one size and under one transform.
  struct Image {
    bool ok = false;
    int advance = 0;  // hinted advance in whole pixels (untransformed glyphs only)
    int left = 0, top = 0;
    int width = 0, rows = 0, pitch = 0;
    std::vector<unsigned char> bits;  // rows of pitch bytes, one bit per pixel, leftmost the high bit
    // The set pixels' box within the bitmap, columns inkLeft..inkRight and rows
    // inkTop..inkBottom (none set when inkRight < inkLeft), found when first asked for.
    mutable bool inkFound = false;
    mutable int inkLeft = 0, inkTop = 0, inkRight = -1, inkBottom = -1;
  };

  // Each glyph is loaded once per face, size and transform, for measuring and drawing alike;
  // matrix null is the untransformed glyph.
  const Image& Glyph(Face* f, int em, FT_UInt glyph, const FT_Matrix* matrix) {
    GlyphKey key{f->id, em, glyph, matrix ? matrix->xx : 0x10000, matrix ? matrix->xy : 0,
                 matrix ? matrix->yx : 0, matrix ? matrix->yy : 0x10000};
    auto it = glyphs_.find(key);
    if (it != glyphs_.end()) return it->second;
    if (glyphBytes_ > kMaxGlyphBytes) {  // a bound for the largest sizes
      glyphs_.clear();
      glyphBytes_ = 0;
    }
    Image& img = glyphs_[key];
    if (!SetEm(f, em)) return img;
    FT_Face face = f->face;
    FT_Set_Transform(face, const_cast<FT_Matrix*>(matrix), nullptr);
    FT_Error err = FT_Load_Glyph(face, glyph, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO);
    FT_Set_Transform(face, nullptr, nullptr);
    if (err == 0) {
      const FT_Bitmap& bm = face->glyph->bitmap;
      img.ok = true;
      img.advance = static_cast<int>((face->glyph->advance.x + 32) >> 6);
      img.left = face->glyph->bitmap_left;
      img.top = face->glyph->bitmap_top;
      img.width = static_cast<int>(bm.width);
      img.rows = static_cast<int>(bm.rows);
      img.pitch = (img.width + 7) / 8;
      img.bits.assign(static_cast<size_t>(img.pitch) * img.rows, 0);
      for (int row = 0; row < img.rows; ++row) {
        const unsigned char* line = bm.buffer + static_cast<std::ptrdiff_t>(row) * bm.pitch;
        unsigned char* out = img.bits.data() + static_cast<size_t>(row) * img.pitch;
        if (bm.pixel_mode == FT_PIXEL_MODE_MONO) {  // the same layout: whole bytes, the tail masked
          std::copy(line, line + img.pitch, out);
          if (img.width % 8) out[img.pitch - 1] &= static_cast<unsigned char>(0xFF00 >> (img.width % 8));
          continue;
        }
        for (int col = 0; col < img.width; ++col)
          if (line[col] >= 128) out[col >> 3] |= static_cast<unsigned char>(0x80 >> (col & 7));
      }
      glyphBytes_ += img.bits.size() + sizeof(Image);
    } else if (!matrix && FT_Load_Glyph(face, glyph, FT_LOAD_TARGET_MONO) == 0) {
      img.advance = static_cast<int>((face->glyph->advance.x + 32) >> 6);  // measurable, not drawable
    }
    return img;
  }

  // The image with its ink box found.
  static const Image& WithInk(const Image& img) {
    if (img.inkFound) return img;
    img.inkFound = true;
    img.inkLeft = img.width;
    img.inkTop = img.rows;
    for (int row = 0; row < img.rows; ++row) {
      const unsigned char* bits = img.bits.data() + static_cast<size_t>(row) * img.pitch;
      for (int b = 0; b < img.pitch; ++b) {
        if (!bits[b]) continue;
        const auto byte = static_cast<std::uint8_t>(bits[b]);
        img.inkLeft = std::min(img.inkLeft, b * 8 + std::countl_zero(byte));
        img.inkRight = std::max(img.inkRight, b * 8 + 7 - std::countr_zero(byte));
        img.inkTop = std::min(img.inkTop, row);
        img.inkBottom = std::max(img.inkBottom, row);
      }
    }
    return img;
  }

  // Hinted advance in whole pixels of the untransformed glyph.
  int Advance(Face* f, int em, FT_UInt glyph) { return Glyph(f, em, glyph, nullptr).advance; }

  // Forgets every glyph image and the size set on each face; the faces stay open.
  void ClearGlyphs() {
    glyphs_.clear();
    glyphBytes_ = 0;
    for (auto& [path, face] : faces_) face.em = 0;
  }

 private:
  struct GlyphKey {
    int face, em;
    FT_UInt glyph;
    FT_Fixed xx, xy, yx, yy;
    bool operator==(const GlyphKey&) const = default;
  };
  struct GlyphKeyHash {
    size_t operator()(const GlyphKey& k) const {
      size_t h = 14695981039346656037ull;
      for (std::uint64_t v : {std::uint64_t(k.face), std::uint64_t(k.em), std::uint64_t(k.glyph), std::uint64_t(k.xx),
                              std::uint64_t(k.xy), std::uint64_t(k.yx), std::uint64_t(k.yy)})
        h = (h ^ v) * 1099511628211ull;
      return h;
    }
  };
  static constexpr size_t kMaxGlyphBytes = 32u << 20;

  FT_Library lib_ = nullptr;
  std::map<std::string, Face> faces_;
  std::unordered_map<GlyphKey, Image, GlyphKeyHash> glyphs_;
  size_t glyphBytes_ = 0;
};

FaceCache& Faces() {
  static FaceCache cache;
  return cache;
}

std::map<std::string, TGlyphMap>& GlyphFamilies() {
  static std::map<std::string, TGlyphMap> families;
  return families;
}

// Families added from font files: family (lower case) -> file name (lower case) and path.
struct AddedFont {
  std::string fileName;
  std::string path;
};
std::map<std::string, AddedFont>& AddedFamilies() {
  static std::map<std::string, AddedFont> families;
  return families;
}

bool IsFixedFamily(const TFontDesc& font) {
  if (font.Pitch == 1) return true;
  static const char* const kFixed[] = {"dejavu sans mono", "courier new", "courier", "fixedsys", "terminal",
                                       "lucida console", "consolas"};
  std::string name = Lower(font.Name);
  for (const char* f : kFixed)
    if (name == f) return true;
  return false;
}

// The face and glyph index of one character; face null when nothing is drawn.
struct GlyphRef {
  FaceCache::Face* face = nullptr;
  FT_UInt index = 0;
};

// A font as drawn: the faces to try in order, the symbol map of a glyph family, the size,
// and the glyphs of the characters looked up so far. The faces after the first are opened
// when a character is first looked for in them.
struct Resolved {
  mutable std::vector<FaceCache::Face*> faces;  // faces[0] gives the metrics
  mutable std::vector<std::string> later;       // files of the faces still to open, in order
  const TGlyphMap* map = nullptr;
  bool symbol = false;  // the first face takes codes by the symbol encoding
  TTextMetrics metrics;
  mutable std::unordered_map<char32_t, GlyphRef> found;
};

Resolved ResolveFont(const TFontDesc& font) {
  Resolved r;
  bool bold = font.Weight >= 700;
  auto fam = GlyphFamilies().find(Lower(font.Name));
  auto added = AddedFamilies().find(Lower(font.Name));
  std::vector<std::string> files;
  if (added != AddedFamilies().end()) {
    files = {added->second.path, bold ? kSansBoldFile : kSansFile, kSansFile, kSymbolFile};
  } else if (fam != GlyphFamilies().end()) {
    r.map = &fam->second;
    files = {bold ? kSansBoldFile : kSansFile, kSansFile, kSymbolFile};
  } else if (IsFixedFamily(font)) {
    files = {bold ? kMonoBoldFile : kMonoFile, bold ? kSansBoldFile : kSansFile, kSansFile, kSymbolFile};
  } else {
    files = {bold ? kSansBoldFile : kSansFile, kSansFile, kSymbolFile};
  }
  files.erase(std::unique(files.begin(), files.end()), files.end());
  for (size_t i = 0; i < files.size() && r.faces.empty(); ++i)
    if (FaceCache::Face* face = Faces().Get(files[i])) {
      r.faces.push_back(face);
      r.later.assign(files.begin() + static_cast<std::ptrdiff_t>(i) + 1, files.end());
    }
  if (r.faces.empty()) return r;
  r.symbol = r.map == nullptr && r.faces[0]->symbol;
  FT_Face face = r.faces[0]->face;
  double upem = face->units_per_EM > 0 ? face->units_per_EM : 2048;
  double asc = face->ascender, desc = -face->descender;
  if (auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2))) {
    if (os2->usWinAscent + os2->usWinDescent > 0) {
      asc = os2->usWinAscent;
      desc = os2->usWinDescent;
    }
  }
  if (asc + desc <= 0) asc = upem;
  int em;
  if (font.Height < 0)
    em = font.Height < -kMaxEm ? kMaxEm : -font.Height;
  else if (font.Height > 0)
    em = static_cast<int>(std::lround(std::min<double>(font.Height, kMaxEm * 2) * upem / (asc + desc)));
  else
    em = kDefaultEm;
  const bool cellExact = font.Height > 0 && em >= 1 && em <= kMaxEm;
  em = std::clamp(em, 1, kMaxEm);
  r.metrics.EmPixels = em;
  r.metrics.Ascent = static_cast<int>(std::lround(asc * em / upem));
  if (cellExact) {  // a positive height is the cell height itself
    r.metrics.Ascent = std::min(r.metrics.Ascent, font.Height);
    r.metrics.Descent = font.Height - r.metrics.Ascent;
    r.metrics.Height = font.Height;
  } else {
    r.metrics.Descent = static_cast<int>(std::lround(desc * em / upem));
    r.metrics.Height = r.metrics.Ascent + r.metrics.Descent;
  }
  return r;
}

// Fonts resolved so far, by the parts of the description that choose faces and size (the
// name as written); a change of the family tables empties it.
struct ResolvedKey {
  std::string name;
  bool bold, fixedPitch;
  int height;
};
struct ResolvedKeyLess {
  using is_transparent = void;
  static auto Tie(const ResolvedKey& k) { return std::make_tuple(k.height, k.bold, k.fixedPitch, std::string_view(k.name)); }
  static auto Tie(const TFontDesc& f) {
    return std::make_tuple(f.Height, f.Weight >= 700, f.Pitch == 1, std::string_view(f.Name));
  }
  template <class A, class B>
  bool operator()(const A& a, const B& b) const { return Tie(a) < Tie(b); }
};
std::map<ResolvedKey, Resolved, ResolvedKeyLess>& ResolvedFonts() {
  static std::map<ResolvedKey, Resolved, ResolvedKeyLess> fonts;
  return fonts;
}

const Resolved& Resolve(const TFontDesc& font) {
  auto it = ResolvedFonts().find(font);
  if (it == ResolvedFonts().end())
    it = ResolvedFonts().emplace(ResolvedKey{font.Name, font.Weight >= 700, font.Pitch == 1, font.Height}, ResolveFont(font)).first;
  return it->second;
}

// Opens the next of the faces still to open that opens; false when none is left.
bool OpenNextFace(const Resolved& r) {
  while (!r.later.empty()) {
    FaceCache::Face* face = Faces().Get(r.later.front());
    r.later.erase(r.later.begin());
    if (face) {
      r.faces.push_back(face);
      return true;
    }
  }
  return false;
}

// The glyph of a character without the fallback; face null when no face has one.
GlyphRef Find(const Resolved& r, char32_t cp) {
  for (size_t i = 0; i < r.faces.size() || OpenNextFace(r); ++i) {
    FaceCache::Face* f = r.faces[i];
    if (FT_UInt gi = FT_Get_Char_Index(f->face, cp)) return {f, gi};
    // Some symbol fonts keep their codes without the 0xF000 offset.
    if (f->symbol && cp >= 0xF000 && cp <= 0xF0FF)
      if (FT_UInt gi = FT_Get_Char_Index(f->face, cp - 0xF000)) return {f, gi};
  }
  return {};
}

GlyphRef Lookup(const Resolved& r, char32_t cp, bool notdefFallback) {
  if (r.faces.empty() || cp == 0 || cp < 0x20) return {};
  auto it = r.found.find(cp);
  if (it == r.found.end()) it = r.found.emplace(cp, Find(r, cp)).first;
  if (it->second.face || !notdefFallback) return it->second;
  return {r.faces[0], 0};
}

std::u32string Decode(const Resolved& r, const std::string& text) {
  std::u32string out;
  out.reserve(text.size());
  for (unsigned char c : text)
    out.push_back(r.map ? (*r.map)[c] : r.symbol ? char32_t{0xF000} + c : Win1250ToUnicode(c));
  return out;
}

}  // namespace

TTextMetrics FontMetrics(const TFontDesc& font) { return Resolve(font).metrics; }

TSize MeasureText(const TFontDesc& font, const std::string& text) {
  const Resolved& r = Resolve(font);
  TSize size{0, r.metrics.Height};
  for (char32_t cp : Decode(r, text)) {
    GlyphRef g = Lookup(r, cp, r.map == nullptr);
    if (g.face) size.cx += Faces().Advance(g.face, r.metrics.EmPixels, g.index);
  }
  return size;
}

void RegisterGlyphFamily(const std::string& family, const TGlyphMap& map) {
  GlyphFamilies()[Lower(family)] = map;
  ResolvedFonts().clear();
}

void ClearGlyphFamilies() {
  GlyphFamilies().clear();
  ResolvedFonts().clear();
}

void ClearGlyphCache() {
  Faces().ClearGlyphs();
  ResolvedFonts().clear();
}

bool IsGlyphFamily(const std::string& family) { return GlyphFamilies().count(Lower(family)) > 0; }

std::string FontsFolder() { return ExeDir() + "Fonts/"; }

bool AddFontFile(const std::string& fileName) {
  const std::string path = FontsFolder() + fileName;
  if (fileName.empty() || !FileExists(path)) return false;
  FaceCache::Face* face = Faces().Get(path);
  if (!face || !face->face->family_name) return false;
  AddedFamilies()[Lower(face->face->family_name)] = {Lower(fileName), path};
  ResolvedFonts().clear();
  return true;
}

bool RemoveFontFile(const std::string& fileName) {
  bool removed = false;
  for (auto it = AddedFamilies().begin(); it != AddedFamilies().end();) {
    if (it->second.fileName == Lower(fileName)) {
      it = AddedFamilies().erase(it);
      removed = true;
      ResolvedFonts().clear();
    } else {
      ++it;
    }
  }
  return removed;
}

bool FontCanDrawChar(const TFontDesc& font, unsigned char code) {
  const Resolved& r = Resolve(font);
  const char32_t cp = Decode(r, std::string(1, static_cast<char>(code)))[0];
  if (cp == 0 || cp == 0xFFFD) return false;
  return Lookup(r, cp, false).face != nullptr;
}

std::u32string DecodeText(const TFontDesc& font, const std::string& text) {
  auto fam = GlyphFamilies().find(Lower(font.Name));
  std::u32string out;
  for (unsigned char c : text)
    out.push_back(fam != GlyphFamilies().end() ? fam->second[c] : Win1250ToUnicode(c));
  return out;
}

namespace {

// A text placed as it is drawn: its glyphs, where each begins along the baseline, its width,
// and the frame (u along the baseline, v downwards across it, rotated counter-clockwise by
// the escapement) that puts its points on the surface.
struct Placed {
  const Resolved& r;
  int em;
  std::vector<GlyphRef> glyphs;
  std::vector<double> offsets;  // advance before each glyph
  double width = 0;
  double ux, uy, vx, vy, ox, oy;  // unit vectors and the baseline start
  bool transformed;
  FT_Matrix m;

  Placed(const Resolved& res, const TFontDesc& font, int x, int y, int align, const std::string& text)
      : r(res), em(res.metrics.EmPixels) {
    for (char32_t cp : Decode(r, text)) {
      GlyphRef g = Lookup(r, cp, r.map == nullptr);
      glyphs.push_back(g);
      offsets.push_back(width);
      if (g.face) width += Faces().Advance(g.face, em, g.index);
    }
    const double angle = (font.Escapement % 3600) / 10.0 * kPi / 180.0;
    const double c = std::cos(angle), s = std::sin(angle);
    ux = c;
    uy = -s;
    vx = s;
    vy = c;
    double du = 0, dv = 0;
    if ((align & TA_CENTER) == TA_CENTER)
      du = -width / 2.0;
    else if (align & TA_RIGHT)
      du = -width;
    if ((align & TA_BASELINE) == TA_BASELINE)
      dv = 0;
    else if (align & TA_BOTTOM)
      dv = -r.metrics.Descent;
    else
      dv = r.metrics.Ascent;
    ox = x + ux * du + vx * dv;
    oy = y + uy * du + vy * dv;
    // Glyph transform in FreeType's frame (y up): rotation, with a slant for italics.
    const double slant = font.Italic ? 0.2 : 0.0;
    transformed = font.Escapement % 3600 != 0 || font.Italic;
    m.xx = static_cast<FT_Fixed>(std::lround(c * 65536.0));
    m.xy = static_cast<FT_Fixed>(std::lround((c * slant - s) * 65536.0));
    m.yx = static_cast<FT_Fixed>(std::lround(s * 65536.0));
    m.yy = static_cast<FT_Fixed>(std::lround((s * slant + c) * 65536.0));
  }
  TPoint At(double u, double v) const {
    return TPoint{static_cast<int>(std::lround(ox + ux * u + vx * v)), static_cast<int>(std::lround(oy + uy * u + vy * v))};
  }
  // The image of glyph k, null when it draws nothing; its bitmap's top left corner.
  const FaceCache::Image* Image(size_t k, int& left, int& top) const {
    const GlyphRef& g = glyphs[k];
    if (!g.face) return nullptr;
    const FaceCache::Image& img = Faces().Glyph(g.face, em, g.index, transformed ? &m : nullptr);
    if (!img.ok) return nullptr;
    const TPoint origin = At(offsets[k], 0);
    left = origin.x + img.left;
    top = origin.y - img.top;
    return &img;
  }
  // Underline and strike-out: bands along the baseline, each a row of points per half pixel.
  template <typename Point>
  void Bands(const TFontDesc& font, Point point) const {
    if (!(font.Underline || font.StrikeOut) || width <= 0) return;
    const int thick = std::max(1, em / 14);
    auto band = [&](double v0) {
      for (double u = 0; u < width; u += 0.5)
        for (int k = 0; k < thick; ++k) point(At(u, v0 + k), u, k, thick);
    };
    if (font.Underline) band(std::max(1, r.metrics.Descent / 2));
    if (font.StrikeOut) band(-std::lround(r.metrics.Ascent * 0.3));
  }
};

// Far beyond any surface a text is not placed (its points would not fit an int).
bool FarOff(const Placed& p, double clipWidth, double clipHeight) {
  const double reach = p.width + 2.0 * p.em + 4;
  return p.ox < -reach || p.oy < -reach || p.ox > clipWidth + reach || p.oy > clipHeight + reach;
}

}  // namespace

void RenderText(const TFontDesc& font, int x, int y, int align, const std::string& text, int clipWidth,
                int clipHeight, const std::function<void(int y, int x1, int x2)>& plot,
                std::array<TPoint, 4>* cell) {
  const Resolved& r = Resolve(font);
  if (r.faces.empty()) return;
  const Placed p(r, font, x, y, align, text);
  if (FarOff(p, clipWidth, clipHeight)) {
    if (cell) cell->fill(TPoint{-1, -1});
    return;
  }
  if (cell) {
    (*cell)[0] = p.At(0, -r.metrics.Ascent);
    (*cell)[1] = p.At(p.width, -r.metrics.Ascent);
    (*cell)[2] = p.At(p.width, r.metrics.Descent);
    (*cell)[3] = p.At(0, r.metrics.Descent);
  }
  // A run of ink in one row, clipped.
  auto put = [&](int py, int x1, int x2) {
    x1 = std::max(x1, 0);
    x2 = std::min(x2, clipWidth - 1);
    if (py >= 0 && py < clipHeight && x1 <= x2) plot(py, x1, x2);
  };
  for (size_t k = 0; k < p.glyphs.size(); ++k) {
    int left = 0, top = 0;
    const FaceCache::Image* img = p.Image(k, left, top);
    if (!img) continue;
    for (int row = 0; row < img->rows; ++row) {
      const unsigned char* bits = img->bits.data() + static_cast<size_t>(row) * img->pitch;
      int start = -1;  // the first column of the open run
      for (int b = 0; b < img->pitch; ++b) {
        // Runs within the byte, by counting its leading zeros or ones (the bits past the
        // glyph's width are clear).
        auto byte = static_cast<std::uint8_t>(bits[b]);
        for (int col = b * 8, left8 = 8; left8 > 0;) {
          const int n = start < 0 ? std::countl_zero(byte) : std::countl_one(byte);
          if (n >= left8) break;
          col += n;
          left8 -= n;
          byte = static_cast<std::uint8_t>(byte << n);
          if (start < 0) {
            start = col;
          } else {
            put(top + row, left + start, left + col - 1);
            start = -1;
          }
        }
      }
      if (start >= 0) put(top + row, left + start, left + img->width - 1);
    }
  }
  p.Bands(font, [&](TPoint pt, double, int, int) { put(pt.y, pt.x, pt.x); });
}

TTextBoxes TextBoxes(const TFontDesc& font, int x, int y, int align, const std::string& text) {
  TTextBoxes out;
  const Resolved& r = Resolve(font);
  if (r.faces.empty()) return out;
  const Placed p(r, font, x, y, align, text);
  // A text reaching past +-2^30 is kept there, where it stays a box.
  constexpr double kFar = 1 << 30;
  const double reach = p.width + 2.0 * p.em + 4;
  if (std::fabs(p.ox) + reach > kFar || std::fabs(p.oy) + reach > kFar) {
    const int fx = p.ox < 0 ? -(1 << 30) : 1 << 30, fy = p.oy < 0 ? -(1 << 30) : 1 << 30;
    out.cell = out.ink = {fx, fy, fx + 1, fy + 1};
    return out;
  }
  auto take = [](TRect& box, int l, int t, int r2, int b) { box = box.United({l, t, r2, b}); };
  const TPoint corners[4] = {p.At(0, -r.metrics.Ascent), p.At(p.width, -r.metrics.Ascent),
                             p.At(p.width, r.metrics.Descent), p.At(0, r.metrics.Descent)};
  out.cell = {corners[0].x, corners[0].y, corners[0].x, corners[0].y};
  for (const TPoint& c : corners)
    out.cell = {std::min(out.cell.left, c.x), std::min(out.cell.top, c.y), std::max(out.cell.right, c.x),
                std::max(out.cell.bottom, c.y)};
  for (size_t k = 0; k < p.glyphs.size(); ++k) {
    int left = 0, top = 0;
    const FaceCache::Image* img = p.Image(k, left, top);
    if (img) img = &FaceCache::WithInk(*img);
    if (img && img->inkRight >= img->inkLeft)
      take(out.ink, left + img->inkLeft, top + img->inkTop, left + img->inkRight + 1, top + img->inkBottom + 1);
  }
  // A band's points lie within those at its ends.
  p.Bands(font, [&](TPoint pt, double u, int k, int thick) {
    if ((u == 0 || u + 0.5 >= p.width) && (k == 0 || k == thick - 1)) take(out.ink, pt.x, pt.y, pt.x + 1, pt.y + 1);
  });
  return out;
}

}  // namespace host
