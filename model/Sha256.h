// A digest of a file's bytes that two different files never share by chance: recovery of a set of
// files goes by it to tell which of two versions a file holds.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

class cSha256 {
 public:
  cSha256();
  void Add(const void* pData, size_t nBytes);
  // The digest of everything added; the object is spent after it.
  std::array<uint8_t, 32> Finish();

 private:
  void Block(const uint8_t* p);
  uint32_t m_aH[8];
  uint8_t m_aBuf[64];
  size_t m_nBuf = 0;
  uint64_t m_nTotal = 0;
};
