// The owned record lists and the package copies that carry their model lists.

#include "records/record_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "records/driver_record.h"
#include "records/model.h"
#include "records/package.h"

namespace {

// Walks the list's cursor from MoveFirst until MoveNext returns null, collecting each model's
// name.
std::vector<std::u16string> Names(CModelList& list) {
  std::vector<std::u16string> names;
  for (CModel* model = list.MoveFirst(); model; model = list.MoveNext()) names.push_back(model->GetName());
  return names;
}

// Append stores copies whose addresses survive growth to 40 nodes, RemoveIf keeps the other nodes
// and resets the cursor, and Clear empties the list.
TEST(RecordListTest, AppendStoresCopiesThatKeepTheirPlaces) {
  CModelList list;
  EXPECT_EQ(list.GetCount(), 0);
  EXPECT_EQ(list.MoveFirst(), nullptr);
  CModel model(u"A", 1);
  CModel* first = list.Append(model);
  // Changing the source after Append leaves the stored copy's name A.
  model.m_strName = u"changed";
  EXPECT_EQ(first->GetName(), u"A");
  for (int id = 2; id <= 40; ++id) list.Append(CModel(u"M", id));
  EXPECT_EQ(list.GetCount(), 40);
  EXPECT_EQ(list.MoveFirst(), first) << "the head keeps its place as the list grows";
  // Ids 1 to 40 lose the 20 even ones, leaving 1, 3, 5 and so on, which is why the second model is
  // 3.
  list.RemoveIf([](const CModel& m) { return m.GetModelId() % 2 == 0; });
  EXPECT_EQ(list.GetCount(), 20);
  EXPECT_EQ(list.GetCurrent(), nullptr) << "a removal leaves no cursor on a deleted node";
  EXPECT_EQ(list.MoveFirst(), first);
  EXPECT_EQ(list.MoveNext()->GetModelId(), 3);
  list.Clear();
  EXPECT_TRUE(list.IsEmpty());
  // On an empty list MoveNext returns null.
  EXPECT_EQ(list.MoveNext(), nullptr);
}

TEST(RecordListTest, AModelIsFoundByExactNameAndId) {
  CModelList list;
  list.Append(CModel(u"Jiv TW 2100", 1));
  CModel* cw = list.Append(CModel(u"Jiv CW 3600", 3));
  EXPECT_EQ(list.Find(u"Jiv CW 3600", 3), cw);
  // The name must match in case, and the id must match too.
  EXPECT_EQ(list.Find(u"jiv cw 3600", 3), nullptr);
  EXPECT_EQ(list.Find(u"Jiv CW 3600", 1), nullptr);
  EXPECT_EQ(list.FindIf([](const CModel& m) { return m.GetModelId() == 7; }), nullptr);
}

// Copying a package into a list gives the copy its own model lists, with its current-list pointer
// aimed at its own x64 list rather than the source's.
TEST(RecordListTest, ACopiedPackageOwnsItsModelListsAndItsCurrentListIsItsOwn) {
  CPackage package(u"C:\\packages\\x64\\oemsetup.inf");
  package.m_pModelListx64 = std::make_unique<CModelList>();
  package.m_pModelListx64->Append(CModel(u"Jiv TW 2100", 1));
  package.m_pCurrentModelList = package.m_pModelListx64.get();

  CRecordList<CPackage> installed;
  CPackage* copy = installed.Append(package);
  package.m_pModelListx64->Clear();
  ASSERT_NE(copy->m_pModelListx64, nullptr);
  EXPECT_EQ(copy->m_pCurrentModelList, copy->m_pModelListx64.get());
  EXPECT_EQ(Names(*copy->m_pCurrentModelList), std::vector<std::u16string>{u"Jiv TW 2100"});
  EXPECT_EQ(copy->m_pModelListx86, nullptr);

  // Copying the whole record list copies the packages again, each with its own lists and current
  // pointer.
  CRecordList<CPackage> again(installed);
  EXPECT_EQ(again.MoveFirst()->m_pCurrentModelList, again.MoveFirst()->m_pModelListx64.get());
  EXPECT_NE(again.MoveFirst()->m_pCurrentModelList, copy->m_pCurrentModelList);
}

}  // namespace
