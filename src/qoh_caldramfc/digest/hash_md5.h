#pragma once
// CHashMD5: the MD5 message digest (RFC 1321) of a byte block, computed by OpenSSL's EVP interface.

#include <array>
#include <cstddef>
#include <memory>

#include "base/wintypes.h"

struct evp_md_ctx_st;

using Md5Digest = std::array<BYTE, 16>;

class CHashMD5 {
 public:
  CHashMD5();
  ~CHashMD5();
  CHashMD5(const CHashMD5&) = delete;
  CHashMD5& operator=(const CHashMD5&) = delete;

  // 1 with the 16 digest bytes of the block; 0 (digest untouched) when the digest could not be computed.
  // The context is ready for the next block either way.
  BOOL Digest(const BYTE* block, std::size_t length, Md5Digest& digest);

 private:
  struct ContextFree {
    void operator()(evp_md_ctx_st* context) const;
  };
  std::unique_ptr<evp_md_ctx_st, ContextFree> context_;
};
