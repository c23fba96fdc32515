// BSTR and VARIANT: layout, ownership and the conversion to text; the thread's error information.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <thread>

#include "com/objbase.h"
#include "com/oleauto.h"
#include "tracked_object.h"

using com_test::TrackedObject;
using winplat::com::text_of;

namespace {

// Reads the 4-byte prefix stored just before the first character; memcpy avoids assuming that
// address is aligned for a uint32.
std::uint32_t stored_byte_length(BSTR text) {
  std::uint32_t bytes = 0;
  std::memcpy(&bytes, reinterpret_cast<const char*>(text) - sizeof bytes, sizeof bytes);
  return bytes;
}

TEST(Bstr, HoldsItsByteLengthBeforeTheTextAndATerminatorAfterIt) {
  struct Case {
    const char16_t* text;
    UINT length;
  } cases[] = {{u"h\u00E9llo", 5}, {u"a\0b", 3}, {u"", 0}, {u"\U0001F600", 2}};
  for (const Case& c : cases) {
    BSTR text = SysAllocStringLen(c.text, c.length);
    ASSERT_NE(text, nullptr);
    // The prefix counts bytes, not characters: for example, 5 characters store 10.
    EXPECT_EQ(stored_byte_length(text), c.length * 2);
    EXPECT_EQ(SysStringLen(text), c.length);
    EXPECT_EQ(text[c.length], u'\0');
    // text_of uses the stored length, so "a\0b" comes back whole rather than cut at the null.
    EXPECT_EQ(text_of(text), std::u16string_view(c.text, c.length));
    SysFreeString(text);
  }
  BSTR counted = SysAllocString(u"counted");
  EXPECT_EQ(SysStringLen(counted), 7u);
  SysFreeString(counted);
  // A null source with a length gives room for 4 uninitialised characters, still followed by a
  // terminator.
  BSTR uninitialised = SysAllocStringLen(nullptr, 4);
  EXPECT_EQ(SysStringLen(uninitialised), 4u);
  EXPECT_EQ(uninitialised[4], u'\0');
  SysFreeString(uninitialised);
}

TEST(Bstr, NullIsTheEmptyText) {
  // A null source gives a null BSTR, a null BSTR has length 0, and freeing null is accepted.
  EXPECT_EQ(SysAllocString(nullptr), nullptr);
  EXPECT_EQ(SysStringLen(nullptr), 0u);
  SysFreeString(nullptr);
}

// Each value starts from VariantInit's empty state, so a fill sets only what its case needs.
VARIANT variant_of(const std::function<void(VARIANT&)>& fill) {
  VARIANT value;
  VariantInit(&value);
  fill(value);
  return value;
}

// Booleans become -1 and 0 unless VARIANT_ALPHABOOL asks for words; large doubles use exponent
// form (1e20 gives "1E+20"); VT_NULL and object variants fail with DISP_E_TYPEMISMATCH.
TEST(Variant, ConvertsToText) {
  struct Case {
    const char* name;
    VARIANT source;
    USHORT flags;
    HRESULT result;
    const char16_t* text;
  } cases[] = {
      {"empty", variant_of([](VARIANT&) {}), 0, S_OK, u""},
      {"text", variant_of([](VARIANT& v) { v.vt = VT_BSTR; v.bstrVal = SysAllocString(u"t\u00E9xt"); }), 0, S_OK,
       u"t\u00E9xt"},
      {"null text", variant_of([](VARIANT& v) { v.vt = VT_BSTR; v.bstrVal = nullptr; }), 0, S_OK, u""},
      {"true", variant_of([](VARIANT& v) { v.vt = VT_BOOL; v.boolVal = VARIANT_TRUE; }), 0, S_OK, u"-1"},
      {"false", variant_of([](VARIANT& v) { v.vt = VT_BOOL; v.boolVal = VARIANT_FALSE; }), 0, S_OK, u"0"},
      {"true in words", variant_of([](VARIANT& v) { v.vt = VT_BOOL; v.boolVal = VARIANT_TRUE; }), VARIANT_ALPHABOOL,
       S_OK, u"True"},
      {"int32", variant_of([](VARIANT& v) { v.vt = VT_I4; v.lVal = -42; }), 0, S_OK, u"-42"},
      {"int64", variant_of([](VARIANT& v) { v.vt = VT_I8; v.llVal = -9000000000LL; }), 0, S_OK, u"-9000000000"},
      {"byte", variant_of([](VARIANT& v) { v.vt = VT_UI1; v.bVal = 200; }), 0, S_OK, u"200"},
      {"uint32", variant_of([](VARIANT& v) { v.vt = VT_UI4; v.ulVal = 4000000000u; }), 0, S_OK, u"4000000000"},
      {"double", variant_of([](VARIANT& v) { v.vt = VT_R8; v.dblVal = 2.5; }), 0, S_OK, u"2.5"},
      {"large double", variant_of([](VARIANT& v) { v.vt = VT_R8; v.dblVal = 1e20; }), 0, S_OK, u"1E+20"},
      {"float", variant_of([](VARIANT& v) { v.vt = VT_R4; v.fltVal = 0.1f; }), 0, S_OK, u"0.1"},
      {"null", variant_of([](VARIANT& v) { v.vt = VT_NULL; }), 0, DISP_E_TYPEMISMATCH, nullptr},
      {"object", variant_of([](VARIANT& v) { v.vt = VT_UNKNOWN; v.punkVal = nullptr; }), 0, DISP_E_TYPEMISMATCH,
       nullptr},
  };
  // Each source is converted twice: first into a separate variant, then in place; a case whose
  // text is null expects a failure.
  for (Case& c : cases) {
    VARIANT converted;
    VariantInit(&converted);
    EXPECT_EQ(VariantChangeType(&converted, &c.source, c.flags, VT_BSTR), c.result) << c.name;
    if (c.text) {
      EXPECT_EQ(converted.vt, VT_BSTR) << c.name;
      EXPECT_EQ(text_of(converted.bstrVal), c.text) << c.name;
    } else {
      // On failure the destination keeps the VT_EMPTY that VariantInit gave it.
      EXPECT_EQ(converted.vt, VT_EMPTY) << c.name;
    }
    // Converted in place, the source's own text is replaced and freed.
    EXPECT_EQ(VariantChangeType(&c.source, &c.source, c.flags, VT_BSTR), c.result) << c.name;
    if (c.text) {
      EXPECT_EQ(text_of(c.source.bstrVal), c.text) << c.name;
    }
    // After an in-place conversion the source holds the new BSTR, so clearing both frees every
    // text the case made.
    EXPECT_EQ(VariantClear(&converted), S_OK);
    EXPECT_EQ(VariantClear(&c.source), S_OK);
  }
}

TEST(Variant, OtherTargetsThanTextAreNotConverted) {
  VARIANT number = variant_of([](VARIANT& v) { v.vt = VT_I4; v.lVal = 1; });
  VARIANT converted;
  VariantInit(&converted);
  // Converting VT_I4 to VT_R8 is refused, while asking for the type the value already has succeeds
  // as a copy of it.
  EXPECT_EQ(VariantChangeType(&converted, &number, 0, VT_R8), DISP_E_TYPEMISMATCH);
  EXPECT_EQ(VariantChangeType(&converted, &number, 0, VT_I4), S_OK);
  EXPECT_EQ(converted.lVal, 1);
}

TEST(Variant, CopiesOwnAndClearingGivesBack) {
  TrackedObject object;
  // punkVal is set without AddRef, so the next line adds the variant's reference by hand; the
  // tracked object already holds one of its own.
  VARIANT held = variant_of([&](VARIANT& v) { v.vt = VT_UNKNOWN; v.punkVal = object.unknown(); });
  object.AddRef();  // the variant's reference
  VARIANT copy;
  VariantInit(&copy);
  EXPECT_EQ(VariantCopy(&copy, &held), S_OK);
  // 3 references: the object's own, the held variant's and the copy's.
  EXPECT_EQ(object.references(), 3u);
  VariantClear(&copy);
  VariantClear(&held);
  EXPECT_EQ(held.vt, VT_EMPTY);
  // Each clear released one reference, which leaves only the object's own.
  EXPECT_EQ(object.references(), 1u);

  VARIANT text = variant_of([](VARIANT& v) { v.vt = VT_BSTR; v.bstrVal = SysAllocString(u"shared?"); });
  EXPECT_EQ(VariantCopy(&copy, &text), S_OK);
  // Copying a text allocates a new BSTR, so the two variants are cleared and freed separately.
  EXPECT_NE(copy.bstrVal, text.bstrVal);
  EXPECT_EQ(text_of(copy.bstrVal), u"shared?");
  VariantClear(&text);
  VariantClear(&copy);
}

TEST(ErrorInfo, TheThreadsSlotIsTakenOnce) {
  IErrorInfo* taken = nullptr;
  // An empty slot gives S_FALSE and sets the out pointer to null.
  EXPECT_EQ(GetErrorInfo(0, &taken), S_FALSE);
  EXPECT_EQ(taken, nullptr);

  ICreateErrorInfo* writer = nullptr;
  ASSERT_EQ(CreateErrorInfo(&writer), S_OK);
  EXPECT_EQ(writer->SetDescription(const_cast<LPOLESTR>(u"What went wrong")), S_OK);
  EXPECT_EQ(writer->SetSource(const_cast<LPOLESTR>(u"Here")), S_OK);
  EXPECT_EQ(writer->SetGUID(com_test::IID_ITracked), S_OK);
  IErrorInfo* error = nullptr;
  ASSERT_EQ(writer->QueryInterface(IID_IErrorInfo, reinterpret_cast<void**>(&error)), S_OK);
  writer->Release();
  // The slot keeps its own reference, so releasing error here leaves the object alive in the slot.
  EXPECT_EQ(SetErrorInfo(0, error), S_OK);
  error->Release();

  // Another thread has its own slot.
  std::thread([] {
    IErrorInfo* other = nullptr;
    // A new thread's slot is empty even while this thread's slot is filled.
    EXPECT_EQ(GetErrorInfo(0, &other), S_FALSE);
  }).join();

  ASSERT_EQ(GetErrorInfo(0, &taken), S_OK);
  BSTR description = nullptr;
  BSTR source = nullptr;
  GUID guid{};
  taken->GetDescription(&description);
  taken->GetSource(&source);
  taken->GetGUID(&guid);
  EXPECT_EQ(text_of(description), u"What went wrong");
  EXPECT_EQ(text_of(source), u"Here");
  EXPECT_TRUE(IsEqualGUID(guid, com_test::IID_ITracked));
  SysFreeString(description);
  SysFreeString(source);
  // GetErrorInfo handed over the slot's reference: releasing it drops the count to zero, and the
  // slot is empty afterwards.
  EXPECT_EQ(taken->Release(), 0u);
  EXPECT_EQ(GetErrorInfo(0, &taken), S_FALSE);
}

TEST(ErrorInfo, ALeftOverObjectIsReleasedByTheThreadsLastUninitialise) {
  ASSERT_EQ(CoInitialize(nullptr), S_OK);
  ICreateErrorInfo* writer = nullptr;
  ASSERT_EQ(CreateErrorInfo(&writer), S_OK);
  IErrorInfo* error = nullptr;
  ASSERT_EQ(writer->QueryInterface(IID_IErrorInfo, reinterpret_cast<void**>(&error)), S_OK);
  writer->Release();
  // The object is left in the slot and is never taken back with GetErrorInfo before the last
  // CoUninitialize.
  SetErrorInfo(0, error);
  CoUninitialize();
  EXPECT_EQ(error->Release(), 0u);  // the slot's reference went with the apartment
}

}  // namespace
