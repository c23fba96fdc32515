// The COM support classes: _com_ptr_t's references and conversions, _bstr_t, _variant_t and _com_error.

#include <gtest/gtest.h>

#include "com/comdef.h"
#include "tracked_object.h"

using com_test::IID_IBroken;
using com_test::IID_ITracked;
using com_test::IID_IUntracked;
using com_test::ITracked;
using com_test::TrackedObject;

// This defines ITrackedPtr, bound to IID_ITracked, at global scope outside the anonymous
// namespace.
_COM_SMARTPTR_TYPEDEF(ITracked, IID_ITracked);

namespace {

// These interfaces have no methods of their own; only their ids matter, as questions put to
// TrackedObject's QueryInterface.
struct IBroken : IUnknown {};
_COM_SMARTPTR_TYPEDEF(IBroken, IID_IBroken);
struct IUntracked : IUnknown {};
_COM_SMARTPTR_TYPEDEF(IUntracked, IID_IUntracked);

TEST(ComPtr, HoldsOneReferenceEach) {
  // TrackedObject starts at one reference, the test's own, so each live pointer shows as one more.
  TrackedObject object;
  {
    // Trace of the count: first gives 2 and copy gives 3. Moving copy into moved keeps 3 and
    // leaves copy empty. Assigning copy again gives 4, and nulling it gives 3.
    ITrackedPtr first(object.tracked());
    EXPECT_EQ(object.references(), 2u);
    ITrackedPtr copy(first);
    ITrackedPtr moved(std::move(copy));
    EXPECT_EQ(object.references(), 3u);
    EXPECT_FALSE(copy);
    copy = moved;
    EXPECT_EQ(object.references(), 4u);
    copy = nullptr;
    EXPECT_EQ(object.references(), 3u);
    // With false the pointer adopts a reference without calling AddRef, so the manual AddRef alone
    // moves the count from 3 to 4.
    ITrackedPtr adopted(object.tracked(), false);  // takes the reference the next line gives
    object.AddRef();
    EXPECT_EQ(object.references(), 4u);
    // Detach hands the reference out without releasing it, and Attach takes it back without
    // AddRef, so the count stays at 4 across both.
    ITracked* detached = adopted.Detach();
    EXPECT_EQ(object.references(), 4u);
    adopted.Attach(detached);
    // The slot for a call that fills it releases what the pointer held.
    ITracked** slot = &adopted;
    EXPECT_EQ(*slot, nullptr);
    // Taking the address released adopted's reference, so the count falls from 4 to 3.
    EXPECT_EQ(object.references(), 3u);
    // Release drops moved's reference and nulls it, leaving 2. Leaving the scope releases first,
    // back to 1.
    moved.Release();
    EXPECT_EQ(object.references(), 2u);
    EXPECT_TRUE(first == object.tracked());
  }
  EXPECT_EQ(object.references(), 1u);
}

TEST(ComPtr, OtherInterfacesComeByQueryInterface) {
  TrackedObject object;
  {
    ITrackedPtr tracked(object.tracked());
    // Building a pointer from another interface type goes through QueryInterface, which adds a
    // reference: 3, then 4 for back.
    IUnknownPtr unknown(tracked);
    EXPECT_TRUE(unknown);
    EXPECT_EQ(object.references(), 3u);
    ITrackedPtr back = unknown;
    EXPECT_EQ(object.references(), 4u);
    // Missing: a null pointer, no exception.
    IUntrackedPtr missing(tracked);
    EXPECT_FALSE(missing);
    // Any other failure throws.
    try {
      // TrackedObject answers IID_IBroken with E_UNEXPECTED, so this constructor throws a
      // _com_error carrying that code.
      IBrokenPtr broken(tracked);
      ADD_FAILURE() << "no exception";
    } catch (const _com_error& error) {
      EXPECT_EQ(error.Error(), E_UNEXPECTED);
    }
  }
  EXPECT_EQ(object.references(), 1u);
}

TEST(ComPtr, UsingANullPointerThrows) {
  ITrackedPtr empty;
  // The unary plus turns each lambda into a plain function pointer, so the initializer list has
  // one element type. A call through ->, Release and AddRef on a null pointer each must throw
  // E_POINTER.
  for (const auto& use : {+[](ITrackedPtr& p) { p->Fail(S_OK, u""); }, +[](ITrackedPtr& p) { p.Release(); },
                          +[](ITrackedPtr& p) { p.AddRef(); }}) {
    try {
      use(empty);
      ADD_FAILURE() << "no exception";
    } catch (const _com_error& error) {
      EXPECT_EQ(error.Error(), E_POINTER);
    }
  }
}

TEST(BstrT, OwnsItsText) {
  // A default _bstr_t holds a null BSTR of length 0, yet compares equal to empty text.
  _bstr_t empty;
  EXPECT_EQ(static_cast<const WCHAR*>(empty), nullptr);
  EXPECT_EQ(empty.length(), 0u);
  EXPECT_TRUE(empty == u"");
  _bstr_t wide(u"gr\u00FC\u00DF");
  _bstr_t ansi("gr\xFC\xDF \x80");  // Windows-1252
  // The length counts UTF-16 units: four characters give 4.
  EXPECT_EQ(wide.length(), 4u);
  EXPECT_TRUE(ansi == u"gr\u00FC\u00DF \u20AC");
  _bstr_t copy = wide;
  // A copy owns its own buffer, so appending to it leaves the original unchanged.
  EXPECT_NE(static_cast<const WCHAR*>(copy), static_cast<const WCHAR*>(wide));
  copy += _bstr_t(u"e");
  EXPECT_TRUE(copy == u"gr\u00FC\u00DFe");
  EXPECT_TRUE(wide + _bstr_t(u"e") == copy);
  EXPECT_FALSE(wide == copy);

  // Detach leaves the _bstr_t null; Attach takes the same BSTR back without copying it.
  BSTR detached = copy.Detach();
  EXPECT_EQ(static_cast<const WCHAR*>(copy), nullptr);
  copy.Attach(detached);
  // copy() returns a new BSTR owned by the caller: 5 units after the appended "e".
  BSTR own = copy.copy();
  EXPECT_EQ(SysStringLen(own), 5u);
  SysFreeString(own);
  *copy.GetAddress() = SysAllocString(u"filled");
  EXPECT_TRUE(copy == u"filled");
}

TEST(BstrT, TakesVariantsAsText) {
  EXPECT_TRUE(_bstr_t(_variant_t(42)) == u"42");
  EXPECT_TRUE(_bstr_t(_variant_t(u"as is")) == u"as is");
  // Conversion from a variant writes true as "-1", automation's numeric truth, not as a word.
  EXPECT_TRUE(static_cast<_bstr_t>(_variant_t(true)) == u"-1");
  _variant_t null;
  // VT_NULL has no text form, so the conversion fails with DISP_E_TYPEMISMATCH, thrown as a
  // _com_error.
  null.vt = VT_NULL;
  try {
    _bstr_t text(null);
    ADD_FAILURE() << "no exception";
  } catch (const _com_error& error) {
    EXPECT_EQ(error.Error(), DISP_E_TYPEMISMATCH);
  }
}

TEST(VariantT, OwnsWhatItHolds) {
  TrackedObject object;
  {
    // Holding an IUnknown adds a reference, giving 2, and the copy gives 3. The move keeps 3 and
    // leaves its source VT_EMPTY. Clear gives 2, and held's destructor brings the count back to 1.
    _variant_t held(object.unknown());
    EXPECT_EQ(held.vt, VT_UNKNOWN);
    _variant_t copy(held);
    EXPECT_EQ(object.references(), 3u);
    _variant_t moved(std::move(copy));
    EXPECT_EQ(copy.vt, VT_EMPTY);
    EXPECT_EQ(object.references(), 3u);
    moved.Clear();
    EXPECT_EQ(object.references(), 2u);
  }
  EXPECT_EQ(object.references(), 1u);

  _variant_t text(u"deep");
  _variant_t copy = text;
  // Copying a text variant duplicates the BSTR rather than sharing it.
  EXPECT_NE(copy.bstrVal, text.bstrVal);
  VARIANT detached = text.Detach();
  EXPECT_EQ(text.vt, VT_EMPTY);
  // With false the variant takes the contents and resets the source VARIANT to VT_EMPTY, so only
  // one owner frees the string.
  _variant_t attached(detached, false);
  EXPECT_EQ(detached.vt, VT_EMPTY);
  EXPECT_EQ(winplat::com::text_of(attached.bstrVal), u"deep");

  _variant_t number(2.5);
  // The VT_R8 value 2.5 becomes "2.5" through 15-significant-digit %G formatting.
  number.ChangeType(VT_BSTR);
  EXPECT_EQ(winplat::com::text_of(number.bstrVal), u"2.5");
}

TEST(ComError, CarriesTheFailingObjectsDescriptionWhenItLeavesOne) {
  // The cases vary whether the object offers ISupportErrorInfo and which interface the error is
  // laid to. Only when the object vouches for that interface does its description reach the
  // _com_error.
  struct Case {
    const char* name;
    bool supports_error_info;
    REFIID asked;
    const char16_t* description;
  } cases[] = {
      {"supported interface", true, IID_ITracked, u"Detailed failure"},
      {"interface without error information", true, IID_IUntracked, u""},
      {"object without ISupportErrorInfo", false, IID_ITracked, u""},
  };
  for (const Case& c : cases) {
    TrackedObject object(c.supports_error_info);
    try {
      // Fail returns E_FAIL, and _com_issue_errorex throws it as a _com_error, together with the
      // object and the interface asked about.
      _com_issue_errorex(object.Fail(E_FAIL, u"Detailed failure"), object.unknown(), c.asked);
    } catch (const _com_error& error) {
      EXPECT_EQ(error.Error(), E_FAIL) << c.name;
      EXPECT_TRUE(error.Description() == c.description) << c.name;
      const _com_error copy = error;
      EXPECT_TRUE(copy.Description() == c.description) << c.name;
    }
    SetErrorInfo(0, nullptr);  // what was not taken
    // The count is back to 1 after the throw: neither the _com_error nor its copy keeps the object
    // referenced.
    EXPECT_EQ(object.references(), 1u) << c.name;
  }
}

}  // namespace
