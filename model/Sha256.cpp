/*
 * Computes a SHA-256 digest piece by piece. Add gathers bytes in a 64-byte buffer and hands each
 * full one to Block, which mixes it into the eight state words; Finish pads the rest through Add
 * and writes the state out.
 */
#include "model/Sha256.h"

#include <cstring>

namespace {

const uint32_t K[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2,
};

// n has to be 1 to 31, as a shift by 32 is undefined for a 32-bit value.
uint32_t Rotr(uint32_t x, int n) { return (x >> n) | (x << (32 - n)); }

}  // namespace

cSha256::cSha256()
    : m_aH{0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a, 0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19} {}

void cSha256::Block(const uint8_t* p) {
  uint32_t w[64];
  // The first byte is the highest, whatever the machine's byte order: 01 02 03 04 becomes
  // 0x01020304.
  for (int i = 0; i < 16; ++i)
    w[i] = uint32_t(p[4 * i]) << 24 | uint32_t(p[4 * i + 1]) << 16 | uint32_t(p[4 * i + 2]) << 8 | p[4 * i + 3];
  for (int i = 16; i < 64; ++i) {
    const uint32_t s0 = Rotr(w[i - 15], 7) ^ Rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
    const uint32_t s1 = Rotr(w[i - 2], 17) ^ Rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
    w[i] = w[i - 16] + s0 + w[i - 7] + s1;
  }
  uint32_t a = m_aH[0], b = m_aH[1], c = m_aH[2], d = m_aH[3], e = m_aH[4], f = m_aH[5], g = m_aH[6], h = m_aH[7];
  for (int i = 0; i < 64; ++i) {
    const uint32_t t1 = h + (Rotr(e, 6) ^ Rotr(e, 11) ^ Rotr(e, 25)) + ((e & f) ^ (~e & g)) + K[i] + w[i];
    const uint32_t t2 = (Rotr(a, 2) ^ Rotr(a, 13) ^ Rotr(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
    h = g;
    g = f;
    f = e;
    e = d + t1;
    d = c;
    c = b;
    b = a;
    a = t1 + t2;
  }
  // Added to the old state, not stored over it, so each block's result depends on all blocks
  // before it.
  m_aH[0] += a;
  m_aH[1] += b;
  m_aH[2] += c;
  m_aH[3] += d;
  m_aH[4] += e;
  m_aH[5] += f;
  m_aH[6] += g;
  m_aH[7] += h;
}

void cSha256::Add(const void* pData, size_t nBytes) {
  const uint8_t* p = static_cast<const uint8_t*>(pData);
  m_nTotal += nBytes;
  while (nBytes) {
    // Takes what still fits: 100 bytes into an empty buffer make one block and leave 36 waiting.
    const size_t n = nBytes < 64 - m_nBuf ? nBytes : 64 - m_nBuf;
    memcpy(m_aBuf + m_nBuf, p, n);
    m_nBuf += n;
    p += n;
    nBytes -= n;
    if (m_nBuf < 64) break;
    Block(m_aBuf);
    m_nBuf = 0;
  }
}

std::array<uint8_t, 32> cSha256::Finish() {
  // Taken before the padding, because Add counts the padding bytes in m_nTotal too.
  const uint64_t nBits = m_nTotal * 8;
  const uint8_t aPad[64] = {0x80};
  // Fills up to byte 56 of a block, leaving 8 for the length: 3 waiting bytes get 53, while 60 get
  // 60 and run into a second block. At least one byte is added, so the 0x80 mark is there.
  Add(aPad, m_nBuf < 56 ? 56 - m_nBuf : 120 - m_nBuf);
  uint8_t aLen[8];
  for (int i = 0; i < 8; ++i) aLen[i] = static_cast<uint8_t>(nBits >> (56 - 8 * i));
  Add(aLen, 8);
  std::array<uint8_t, 32> a;
  for (int i = 0; i < 8; ++i)
    for (int k = 0; k < 4; ++k) a[4 * i + k] = static_cast<uint8_t>(m_aH[i] >> (24 - 8 * k));
  return a;
}
