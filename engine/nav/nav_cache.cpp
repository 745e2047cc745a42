// The bake key and the cache file.
//
// File layout (native byte order; the cache never leaves the machine):
//   "CAMPNAV1" | u32 format | 32-byte key | f32 origin[3], tileWidth, tileHeight
//   | i32 maxTiles, maxPolys, tileCount | per tile: i32 x, i32 y, u32 size, bytes
//   | 32-byte SHA-256 of everything before it
// The checksum matters: Detour trusts tile data completely, and a flipped bit
// in a polygon's vertex index would read outside the tile.
#include <openssl/evp.h>

#include <cstring>
#include <memory>

#include "engine/nav/nav_bake.h"

namespace eng {
namespace {

// This tag opens the file and is also the first thing hashed into the bake key, so a changed tag
// changes the keys as well.
constexpr char kMagic[8] = {'C', 'A', 'M', 'P', 'N', 'A', 'V', '1'};
// Raise when the bake's output changes for the same input.
constexpr std::uint32_t kFormat = 1;

// Collects bytes through any number of add calls and gives the digest once through finish. Added
// pieces simply run together, so callers keep a fixed order and hash a count before any list of
// varying length.
class Sha256 {
 public:
  Sha256() : ctx_(EVP_MD_CTX_new(), EVP_MD_CTX_free) { EVP_DigestInit_ex(ctx_.get(), EVP_sha256(), nullptr); }
  void add(const void* data, std::size_t size) {
    if (size > 0) EVP_DigestUpdate(ctx_.get(), data, size);
  }
  template <class T>
  void addValue(const T& value) {
    // Hashes the raw memory of the value, so T must have no padding: those bytes are unspecified
    // and could give equal inputs different keys.
    add(&value, sizeof value);
  }
  template <class T>
  void addVector(const std::vector<T>& values) {
    // The count separates neighbouring lists. Without it {1, 2} followed by {3} would hash the
    // same as {1} followed by {2, 3}.
    addValue(values.size());
    add(values.data(), values.size() * sizeof(T));
  }
  void addVector3(const Vector3& v) {
    addValue(v.x);
    addValue(v.y);
    addValue(v.z);
  }
  NavBakeKey finish() {
    NavBakeKey key{};
    unsigned int length = 0;
    EVP_DigestFinal_ex(ctx_.get(), key.data(), &length);
    return key;
  }

 private:
  std::unique_ptr<EVP_MD_CTX, void (*)(EVP_MD_CTX*)> ctx_;
};

class Writer {
 public:
  template <class T>
  void put(const T& value) {
    const auto* p = reinterpret_cast<const std::uint8_t*>(&value);
    bytes.insert(bytes.end(), p, p + sizeof value);
  }
  void putBytes(const std::uint8_t* p, std::size_t n) { bytes.insert(bytes.end(), p, p + n); }
  Bytes bytes;
};

class Reader {
 public:
  Reader(const Bytes& bytes, std::size_t end) : bytes_(bytes), end_(end) {}
  template <class T>
  bool get(T& value) {
    // pos_ never passes end_, so the subtraction cannot wrap, while pos_ plus a large size could.
    // With end_ 100 and pos_ 96, an 8-byte read finds 4 bytes left and fails without moving.
    if (end_ - pos_ < sizeof value) return false;
    std::memcpy(&value, bytes_.data() + pos_, sizeof value);
    pos_ += sizeof value;
    return true;
  }
  bool getBytes(Bytes& out, std::size_t n) {
    if (end_ - pos_ < n) return false;
    out.assign(bytes_.begin() + static_cast<std::ptrdiff_t>(pos_), bytes_.begin() + static_cast<std::ptrdiff_t>(pos_ + n));
    pos_ += n;
    return true;
  }
  bool atEnd() const { return pos_ == end_; }

 private:
  const Bytes& bytes_;
  std::size_t end_;
  std::size_t pos_ = 0;
};

}  // namespace

// The order and width of the values here define the key. A new setting, tuning value or input
// field that affects the bake must be added, or an outdated cache file would still match.
NavBakeKey navBakeKey(const NavBakeInput& in, const NavBakeSettings& s) {
  Sha256 h;
  h.add(kMagic, sizeof kMagic);
  h.addValue(kFormat);
  for (float f : {s.agentRadius, s.agentHeight, s.agentClimb, s.maxSlope, s.cellSize, s.cellHeight}) h.addValue(f);
  h.addValue(s.tileCells);
  const NavBakeTuning& t = kNavBakeTuning;
  for (float f : {t.minRegionSquareMetres, t.maxEdgeMetres, t.maxSimplificationError, t.detailMaxErrorLayers})
    h.addValue(f);
  h.addValue(t.mergeRegionCells);
  h.addValue(t.detailSampleCells);
  h.addVector(in.vertices);
  h.addVector(in.triangles);
  h.addVector(in.triangleAreas);
  h.addVector(in.triangleCarves);
  // Boxes are hashed field by field instead of through addVector, which keeps the padding beside
  // the one-byte topArea out of the key.
  h.addValue(in.boxes.size());
  for (const NavSolidBox& b : in.boxes) {
    for (float f : b.worldToBox.m) h.addValue(f);
    h.addVector3(b.center);
    h.addVector3(b.halfSize);
    h.addValue(b.topArea);
  }
  h.addValue(in.links.size());
  for (const NavLinkInput& l : in.links) {
    h.addVector3(l.start);
    h.addVector3(l.end);
    h.addValue(static_cast<std::uint8_t>(l.bidirectional));
    h.addValue(l.area);
  }
  return h.finish();
}

std::string navBakeKeyText(const NavBakeKey& key) {
  static const char* kHex = "0123456789abcdef";
  std::string text;
  for (std::uint8_t b : key) {
    // The high half comes first, so byte 0x3f becomes "3f" and a whole key becomes 64 characters.
    text += kHex[b >> 4];
    text += kHex[b & 15];
  }
  return text;
}

// Writes the fields packed, without alignment gaps, in exactly the order decodeNavCache reads
// them. A change to either side needs the same change in the other and a raised kFormat.
Bytes encodeNavCache(const NavBakeKey& key, const NavBakedMesh& mesh) {
  Writer w;
  w.putBytes(reinterpret_cast<const std::uint8_t*>(kMagic), sizeof kMagic);
  w.put(kFormat);
  w.putBytes(key.data(), key.size());
  for (float f : mesh.origin) w.put(f);
  w.put(mesh.tileWidth);
  w.put(mesh.tileHeight);
  w.put(static_cast<std::int32_t>(mesh.maxTiles));
  w.put(static_cast<std::int32_t>(mesh.maxPolys));
  w.put(static_cast<std::int32_t>(mesh.tiles.size()));
  for (const NavTileBlob& t : mesh.tiles) {
    w.put(static_cast<std::int32_t>(t.x));
    w.put(static_cast<std::int32_t>(t.y));
    w.put(static_cast<std::uint32_t>(t.data.size()));
    w.putBytes(t.data.data(), t.data.size());
  }
  // The sum has to be taken before it is appended, because the reader hashes only the bytes in
  // front of it.
  Sha256 h;
  h.add(w.bytes.data(), w.bytes.size());
  const NavBakeKey sum = h.finish();
  w.putBytes(sum.data(), sum.size());
  return std::move(w.bytes);
}

// Checks the checksum before it interprets any field, so a damaged file is reported as a mismatch
// whichever field was hit. reason is written only on failure.
std::optional<NavBakedMesh> decodeNavCache(const Bytes& bytes, const NavBakeKey& key, std::string& reason) {
  auto fail = [&](const char* why) {
    reason = why;
    return std::nullopt;
  };
  // The smallest header is 8 + 4 + 32 bytes and the checksum adds 32, so anything below 76 bytes
  // is refused. This also keeps the subtraction below from wrapping.
  if (bytes.size() < sizeof kMagic + sizeof kFormat + key.size() * 2) return fail("too short");
  const std::size_t body = bytes.size() - key.size();
  Sha256 h;
  h.add(bytes.data(), body);
  const NavBakeKey sum = h.finish();
  if (std::memcmp(sum.data(), bytes.data() + body, sum.size()) != 0) return fail("checksum mismatch");

  Reader r(bytes, body);
  char magic[sizeof kMagic];
  std::uint32_t format = 0;
  NavBakeKey storedKey{};
  if (!r.get(magic) || std::memcmp(magic, kMagic, sizeof kMagic) != 0) return fail("not a navigation cache file");
  if (!r.get(format) || format != kFormat) return fail("written by another version");
  if (!r.get(storedKey) || storedKey != key) return fail("baked from other input");
  NavBakedMesh mesh;
  std::int32_t maxTiles = 0, maxPolys = 0, count = 0;
  for (float& f : mesh.origin)
    if (!r.get(f)) return fail("truncated");
  if (!r.get(mesh.tileWidth) || !r.get(mesh.tileHeight) || !r.get(maxTiles) || !r.get(maxPolys) || !r.get(count))
    return fail("truncated");
  // Since count is at least 0 and maxTiles at least count, a negative maxTiles is refused here
  // too.
  if (count < 0 || maxTiles < count || maxPolys < 0) return fail("bad tile counts");
  mesh.maxTiles = maxTiles;
  mesh.maxPolys = maxPolys;
  for (std::int32_t i = 0; i < count; ++i) {
    NavTileBlob t;
    std::int32_t x = 0, y = 0;
    std::uint32_t size = 0;
    if (!r.get(x) || !r.get(y) || !r.get(size) || !r.getBytes(t.data, size)) return fail("truncated");
    t.x = x;
    t.y = y;
    mesh.tiles.push_back(std::move(t));
  }
  // The tiles must end exactly where the checksum starts; leftover bytes mean the counts and the
  // contents disagree.
  if (!r.atEnd()) return fail("trailing bytes");
  return mesh;
}

}  // namespace eng
