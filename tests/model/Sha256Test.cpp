#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>

#include "model/Sha256.h"

namespace {

std::string Hex(const std::array<uint8_t, 32>& a) {
  std::string str;
  char sz[3];
  for (uint8_t b : a) {
    snprintf(sz, sizeof sz, "%02x", b);
    str += sz;
  }
  return str;
}

// The digest of the text fed in pieces of nPiece bytes.
std::string DigestOf(const std::string& str, size_t nPiece) {
  cSha256 sha;
  for (size_t i = 0; i < str.size(); i += nPiece) sha.Add(str.data() + i, std::min(nPiece, str.size() - i));
  return Hex(sha.Finish());
}

}  // namespace

// The published test vectors, fed whole and in pieces that cross the 64-byte blocks at odd places,
// and the padding's edge (55 and 56 bytes, where the length moves to a block of its own).
TEST(Sha256, KnownDigestsWhateverThePiecesTheBytesComeIn) {
  struct {
    std::string strIn;
    const char* pszDigest;
  } const aCases[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {std::string(55, 'a'), "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318"},
      {std::string(56, 'a'), "b35439a4ac6f0948b6d6f9e3c6af0f5f590ce20f1bde7090ef7970686ec6738a"},
      {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
  };
  for (const auto& c : aCases) {
    SCOPED_TRACE(c.strIn.size());
    for (size_t nPiece : {size_t(1), size_t(7), size_t(64), size_t(1000), c.strIn.size() + 1})
      EXPECT_EQ(c.pszDigest, DigestOf(c.strIn, nPiece)) << nPiece;
  }
}
