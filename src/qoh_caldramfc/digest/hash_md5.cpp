/*
 * Computes the MD5 of one whole block per call on a context kept for the object's lifetime. Each
 * Digest initialises the context, feeds the block and finishes it, and the context is reset
 * whether or not that worked.
 */
#include "digest/hash_md5.h"

#include <openssl/evp.h>

void CHashMD5::ContextFree::operator()(evp_md_ctx_st* context) const { EVP_MD_CTX_free(context); }

CHashMD5::CHashMD5() : context_(EVP_MD_CTX_new()) {}

CHashMD5::~CHashMD5() = default;

BOOL CHashMD5::Digest(const BYTE* block, std::size_t length, Md5Digest& digest) {
  // A null block is accepted only with length zero.
  if (!context_ || (block == nullptr && length != 0)) return FALSE;
  Md5Digest result{};
  unsigned int size = 0;
  const bool done = EVP_DigestInit_ex(context_.get(), EVP_md5(), nullptr) == 1 &&
                    EVP_DigestUpdate(context_.get(), block, length) == 1 &&
                    EVP_DigestFinal_ex(context_.get(), result.data(), &size) == 1 && size == result.size();
  // Nothing of the block stays behind in the context.
  EVP_MD_CTX_reset(context_.get());
  if (!done) return FALSE;
  digest = result;
  return TRUE;
}
