// The list control's model without a window: item strings, items and
// columns, the virtual cache, selection, the tree, layout, hit testing,
// searching, sorting, and the header's drag and fit maths.
#include "odctrl/od_header_model.h"
#include "odctrl/od_item_string.h"
#include "odctrl/od_list_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// A parent that records what it is told and answers from a table.
class RecordingParent : public IODListParent {
 public:
  // The part of a notice that the cases compare. dwA is the notice's first value, which for state
  // changes is the new state.
  struct Call {
    int nCode;
    int nItem;
    int nSubItem;
    DWORD dwA;
    bool operator==(const Call& o) const {
      return nCode == o.nCode && nItem == o.nItem && nSubItem == o.nSubItem && dwA == o.dwA;
    }
  };
  std::vector<Call> calls;
  // The answer to ODLN_STATECHANGING: 0 lets the change happen, anything else refuses it.
  intptr_t nAnswerChanging = 0;
  // Virtual mode: the text of (item, sub-item) is "i.s"; a long text on request.
  bool bOverlongText = false;

  intptr_t OnListNotify(const ODListNotify& n) override {
    calls.push_back({n.nCode, n.nItem, n.nSubItem, n.dwValueA});
    // The answer is given to the question before a change; other notices get 0.
    return n.nCode == ODLN_STATECHANGING ? nAnswerChanging : 0;
  }
  intptr_t OnListRequestItem(ODListItemInfo* p) override {
    // Requests for items go into the same list as notices, under ODLN_GETITEM, so their order can
    // be checked and Requests can count them.
    calls.push_back({ODLN_GETITEM, p->iItem, p->iSubItem, 0});
    if (p->pszText && p->cchTextMax > 0) {
      if (bOverlongText) {
        std::memset(p->pszText, 'x', size_t(p->cchTextMax));  // no terminator at all
      } else {
        std::snprintf(p->pszText, size_t(p->cchTextMax), "%d.%d", p->iItem, p->iSubItem);
      }
      p->mask |= ODLIF_TEXT;
    }
    return 1;
  }
  int Requests(int nItem) const {
    int n = 0;
    // The comparison adds 1 or 0, so n ends as the number of requests for this item, whatever the
    // sub-item.
    for (const Call& c : calls) n += c.nCode == ODLN_GETITEM && c.nItem == nItem;
    return n;
  }
};

// A list of nColumns columns of 100 pixels under an in-memory header.
struct ListFixture {
  // Declared before the list, as is the parent: members are destroyed in reverse order, so the
  // list goes while both objects it points to still exist.
  ODHeaderColumns header;
  RecordingParent parent;
  ODListModel list;
  explicit ListFixture(int nColumns, DWORD dwStyle = 0) {
    list.SetStyle(dwStyle);
    list.SetHeader(&header);
    list.SetParent(&parent);
    list.SetRowHeight(20);
    // Added after the header is set, so that each column gets its header item. The width of 100 is
    // what the layout cases count with.
    for (int i = 0; i < nColumns; ++i) list.AddColumn("col", 100);
  }
  void Texts(const std::vector<const char*>& texts) {
    for (const char* p : texts) list.InsertItem(p);
  }
  // Goes through the rows and not the items, so it shows the order on screen and leaves out what
  // lies under a collapsed node.
  std::vector<std::string> RowTexts(int nColumn = 0) {
    std::vector<std::string> out;
    for (int r = 0; r < list.GetRowCount(); ++r)
      out.push_back(list.GetItemText(list.GetItemAtRow(r), nColumn));
    return out;
  }
};

// ---- item strings ---------------------------------------------------------------

TEST(ItemString, FieldWithImageAndText_ParsesByItsLength) {
  ODCellField field;
  // The five numbers are image, overlay, check, colour and text length. The length of 3 says where
  // the text ends, and the bar after it closes the field.
  ASSERT_EQ(ODItemString::ReadField("(2,-1,-1,-1,3)abc|", 0, &field), ODFieldRead::kFilled);
  EXPECT_EQ(field.nImage, 2);
  EXPECT_EQ(field.nOverlay, -1);
  EXPECT_EQ(field.nCheck, -1);
  EXPECT_EQ(field.nColor, -1);
  EXPECT_EQ(field.nLength, 3);
  EXPECT_EQ(field.strText, "abc");
}

TEST(ItemString, BlankAndDamagedFields_AreToldApart) {
  struct Case {
    const char* psz;
    int n;
    ODFieldRead expected;
  } cases[] = {
      {"(-1,-1,-1,-1,-1)|", 0, ODFieldRead::kBlank},
      {"(-1,-1,-1,-1,-1)|", 1, ODFieldRead::kMissing},
      {"(1,2,3,4,5)ab|", 0, ODFieldRead::kMissing},           // length past the text
      {"(1,2,3,4,2)ab", 0, ODFieldRead::kMissing},            // no separator
      {"(1,2,3,4)|", 0, ODFieldRead::kMissing},               // four numbers
      {"(99999999999,2,3,4,-1)|", 0, ODFieldRead::kMissing},  // past 32 bits
      {"(0,-1,-1,-1,0)|(-1,-1,-1,-1,1)||", 1, ODFieldRead::kFilled},
  };
  // No field is asked for, just the verdict. In the last case field 1 has length 1, so its first
  // bar is the text and the second one closes the field.
  for (const Case& c : cases)
    EXPECT_EQ(ODItemString::ReadField(c.psz, c.n, nullptr), c.expected) << c.psz;
}

TEST(ItemString, BarInsideText_LeavesLaterFieldsIntact) {
  std::string s = ODItemString::Blank(3);
  ODCellField cell;
  // Not the length of the text. All four characters come back below, so ReplaceField has to store
  // the real length and not this one.
  cell.nLength = 0;
  cell.strText = "a|b|";
  ASSERT_TRUE(ODItemString::ReplaceField(s, 0, cell));
  EXPECT_EQ(ODItemString::CountFields(s), 3);
  ODCellField read;
  // Two bars inside the text do not end the field, because the stored length of 4 is counted off
  // first.
  EXPECT_EQ(ODItemString::ReadField(s, 0, &read), ODFieldRead::kFilled);
  EXPECT_EQ(read.strText, "a|b|");
  EXPECT_EQ(ODItemString::ReadField(s, 2, &read), ODFieldRead::kBlank);
}

TEST(ItemString, LongDoubleByteText_IsCutAtACharacterEdge) {
  // 254 single bytes and one character of two bytes make 256. A cut at 255 would leave half a
  // character, so the whole character goes and 254 remain.
  std::string text(254, 'a');
  text += "\xD6\xD0";  // one double-byte character across bytes 255 and 256
  const std::string s = ODItemString::Format(-1, -1, -1, -1, text.c_str());
  ODCellField read;
  ODItemString::ReadField(s, 0, &read);
  EXPECT_EQ(read.nLength, 254);
}

TEST(ItemString, CompareMbcs_OrdersDoubleByteCharactersAsUnits) {
  EXPECT_LT(ODItemString::CompareMbcs("a", "b"), 0);
  EXPECT_EQ(ODItemString::CompareMbcs("\xB0\xA1", "\xB0\xA1"), 0);
  // The first characters differ in their second byte, and that decides, although the other text is
  // longer.
  EXPECT_GT(ODItemString::CompareMbcs("\xB0\xA2", "\xB0\xA1z"), 0);
  EXPECT_LT(ODItemString::CompareMbcs("", "a"), 0);
  EXPECT_GT(ODItemString::CompareMbcs("\x81", "a"), 0);  // lone lead byte before the end
}

// ---- items and columns ---------------------------------------------------------------

TEST(ListModel, NewItemOfThreeColumns_HasThreeBlankFields) {
  ListFixture f(3);
  f.list.InsertItem(nullptr);
  // A null text still makes a field for each column, all five numbers -1 and nothing behind them.
  EXPECT_EQ(f.list.GetItemRecord(0, -1, 0)->strCells,
            "(-1,-1,-1,-1,-1)|(-1,-1,-1,-1,-1)|(-1,-1,-1,-1,-1)|");
}

TEST(ListModel, SetTextAndImageInColumn1_WritesTheFieldAndGetItemReportsIt) {
  ListFixture f(3);
  f.list.InsertItem(nullptr);
  ODListItemInfo set;
  // The mask says which members count, so overlay, check and colour keep their -1 in the stored
  // field.
  set.mask = ODLIF_TEXT | ODLIF_IMAGE;
  set.iItem = 0;
  set.iSubItem = 1;
  set.pszText = const_cast<char*>("abc");
  set.nImage = 2;
  ASSERT_TRUE(f.list.SetItem(&set));
  EXPECT_EQ(f.list.GetItemRecord(0, -1, 0)->strCells,
            "(-1,-1,-1,-1,-1)|(2,-1,-1,-1,3)abc|(-1,-1,-1,-1,-1)|");
  char sz[kODTextBuffer] = {};
  ODListItemInfo get;
  get.mask = ODLIF_TEXT;
  get.iItem = 0;
  get.iSubItem = 1;
  get.pszText = sz;
  get.cchTextMax = sizeof sz;
  ASSERT_TRUE(f.list.GetItem(&get));
  // The mask on return tells what the cell has, not what was asked for: the image is reported
  // although just the text was requested, and the check is absent because it is -1.
  EXPECT_EQ(get.mask, UINT(ODLIF_TEXT | ODLIF_IMAGE | ODLIF_STATE | ODLIF_DATA));
  EXPECT_STREQ(sz, "abc");
}

TEST(ListModel, NullAndOverlongTexts_StoreNoTextAndA255ByteCut) {
  ListFixture f(1);
  f.list.InsertItem("x");
  f.list.SetItemText(0, 0, nullptr);
  char sz[8] = {};
  ODListItemInfo get;
  get.mask = ODLIF_TEXT;
  get.pszText = sz;
  get.cchTextMax = sizeof sz;
  ASSERT_TRUE(f.list.GetItem(&get));
  // Having no text is told by the missing bit, since GetItemText gives an empty string for it.
  EXPECT_EQ(get.mask & ODLIF_TEXT, 0u);
  EXPECT_EQ(f.list.GetItemText(0, 0), "");
  const std::string longText(300, 'q');
  f.list.SetItemText(0, 0, longText.c_str());
  // 300 characters are cut to 255, the longest text a field keeps.
  EXPECT_EQ(f.list.GetItemText(0, 0), std::string(255, 'q'));
}

TEST(ListModel, SetItemOutOfRange_IsRefusedWithoutChange) {
  ListFixture f(2);
  f.list.InsertItem("a");
  struct Case {
    int nItem, nSubItem;
  } cases[] = {{1, 0}, {-2, 0}, {0, 2}, {0, -1}, {1000, 0}};
  for (const Case& c : cases) {
    ODListItemInfo set;
    set.mask = ODLIF_TEXT;
    set.iItem = c.nItem;
    set.iSubItem = c.nSubItem;
    set.pszText = const_cast<char*>("z");
    EXPECT_FALSE(f.list.SetItem(&set)) << c.nItem << "," << c.nSubItem;
  }
  EXPECT_EQ(f.list.GetItemCount(), 1);
  EXPECT_EQ(f.list.GetItemText(0, 0), "a");
}

TEST(ListModel, SetStateOnFocusedRow_TakesBoldKeepsFocusRefusesSelection) {
  ListFixture f(1);
  f.Texts({"a"});
  f.list.SetFocusCell(0, -1);
  ODListItemInfo set;
  set.mask = ODLIF_STATE;
  // The request names the selected bit and leaves out the focus bit, yet the row ends up focused,
  // bold and not selected. This way in changes neither focus nor selection.
  set.nState = ODLIS_SELECTED | ODLIS_BOLD;
  ASSERT_TRUE(f.list.SetItem(&set));
  EXPECT_EQ(f.list.GetRowState(0), UINT(ODLIS_FOCUSED | ODLIS_BOLD));
}

TEST(ListModel, ItemsAddedAfterTheMapWasBuilt_MapToTheirRows) {
  ListFixture f(1);
  f.Texts({"a", "b", "c"});
  EXPECT_EQ(f.list.ItemToDisplayIndex(2), 2);  // the map is built
  f.Texts({"d", "e"});                         // and grows with each new row
  for (int nItem = 0; nItem < 5; ++nItem) EXPECT_EQ(f.list.ItemToDisplayIndex(nItem), nItem);
  f.list.DeleteItemAt(1);  // the later items move down one index, and so their rows
  EXPECT_EQ(f.RowTexts(), (std::vector<std::string>{"a", "c", "d", "e"}));
  EXPECT_EQ(f.list.ItemToDisplayIndex(3), 3);
  // Four items remain, so index 4 has no row any more.
  EXPECT_EQ(f.list.ItemToDisplayIndex(4), kODNoRow);
}

TEST(ListModel, SetColumnWidthBelowZero_TakesDefaultRaisedToMinimum) {
  ListFixture f(0);
  f.list.AddColumn("wide", 300, 0, 250, 0);
  // A negative width asks for the default, which is below this column's minimum of 250 and is
  // raised to it, so 300 becomes 250.
  ASSERT_TRUE(f.list.SetColumnWidth(0, -5));
  EXPECT_EQ(f.list.GetColumn(0)->nWidth, 250);
  EXPECT_EQ(f.list.GetTotalWidth(), 250);
}

TEST(ListModel, RemoveColumn_HidesItButKeepsItsCells) {
  ListFixture f(3);
  f.list.InsertItem("a");
  f.list.SetItemText(0, 2, "c");
  ASSERT_TRUE(f.list.RemoveColumn(1));
  EXPECT_FALSE(f.list.IsColumnShown(1));
  // Position and column index part ways here: the second position now shows column 2, while column
  // 2's cells are still read by index 2.
  EXPECT_EQ(f.list.ColumnIndexAt(1), 2);
  EXPECT_EQ(f.list.GetTotalWidth(), 200);
  EXPECT_EQ(f.list.GetItemText(0, 2), "c");
  // A column that is already hidden cannot be removed again.
  EXPECT_FALSE(f.list.RemoveColumn(1));
}

// ---- virtual mode -------------------------------------------------------------------

TEST(ListModelVirtual, Item133AfterItem5_EvictsItem5FromTheCache) {
  ListFixture f(2, ODLS_VIRTUAL);
  f.list.SetVirtualCount(200);
  EXPECT_EQ(f.list.GetItemText(5, 0), "5.0");
  EXPECT_EQ(f.list.GetItemText(5, 0), "5.0");
  // Two reads, one request: the second read came from the cache.
  EXPECT_EQ(f.parent.Requests(5), 1);
  // 133 lies 128 after 5, and fetching it takes item 5's place in the cache, so the next read of
  // item 5 has to ask again.
  EXPECT_EQ(f.list.GetItemText(133, 0), "133.0");
  EXPECT_EQ(f.list.GetItemText(5, 0), "5.0");
  EXPECT_EQ(f.parent.Requests(5), 2);
}

TEST(ListModelVirtual, BlankColumnOfCachedItem_AsksForThatSubItemOnly) {
  ListFixture f(3, ODLS_VIRTUAL);
  f.list.SetVirtualCount(10);
  f.list.GetItemText(4, 0);
  // Drops the request that brought item 4 into the cache with its first column, so that the next
  // read stands alone.
  f.parent.calls.clear();
  EXPECT_EQ(f.list.GetItemText(4, 2), "4.2");
  const std::vector<RecordingParent::Call> expected = {{ODLN_GETITEM, 4, 2, 0}};
  EXPECT_EQ(f.parent.calls, expected);
}

TEST(ListModelVirtual, ParentFillingTheWholeBuffer_GivesATerminated255ByteText) {
  ListFixture f(1, ODLS_VIRTUAL);
  f.list.SetVirtualCount(1);
  f.parent.bOverlongText = true;
  // The parent wrote no terminator. The text still ends, one byte short of the buffer, at 255
  // characters.
  EXPECT_EQ(f.list.GetItemText(0, 0), std::string(255, 'x'));
}

TEST(ListModelVirtual, SetItemAndSortAndFind_AreRefused) {
  ListFixture f(1, ODLS_VIRTUAL);
  f.list.SetVirtualCount(3);
  ODListItemInfo set;
  set.mask = ODLIF_TEXT;
  EXPECT_FALSE(f.list.SetItem(&set));
  EXPECT_FALSE(f.list.SortItems(0, true));
  ODListFindInfo find;
  // In virtual mode the refusal is 0, not the kODNoRow of a search that found nothing.
  EXPECT_EQ(f.list.FindItem(&find, 0, -1), 0);
  EXPECT_FALSE(f.list.DeleteAllItems());
}

// ---- selection ---------------------------------------------------------------------

TEST(ListModelSelection, SelectRange5To2_SelectsAscendingThenDropsOthers) {
  ListFixture f(1);
  f.Texts({"0", "1", "2", "3", "4", "5", "6", "7"});
  // Gives the next call a row outside its range to drop.
  f.list.SelectRange(7, 7, true, false, false, false);
  f.parent.calls.clear();
  f.list.SelectRange(5, 2, true, false, false, true);
  const DWORD s = ODLIS_SELECTED, fs = ODLIS_SELECTED | ODLIS_FOCUSED;
  // The rows are taken upwards from 2 although the call says 5 to 2, and the focus goes to 5, its
  // first argument. Each row is asked about and then reported before the next one. Row 7 loses its
  // selection last, when the new range already stands.
  const std::vector<RecordingParent::Call> expected = {
      {ODLN_STATECHANGING, 2, -1, s},  {ODLN_STATECHANGED, 2, -1, s},
      {ODLN_STATECHANGING, 3, -1, s},  {ODLN_STATECHANGED, 3, -1, s},
      {ODLN_STATECHANGING, 4, -1, s},  {ODLN_STATECHANGED, 4, -1, s},
      {ODLN_STATECHANGING, 5, -1, fs}, {ODLN_STATECHANGED, 5, -1, fs},
      {ODLN_STATECHANGING, 7, -1, 0},  {ODLN_STATECHANGED, 7, -1, 0},
  };
  EXPECT_EQ(f.parent.calls, expected);
  EXPECT_EQ(f.list.GetSelectedItems(), (std::vector<int>{2, 3, 4, 5}));
}

TEST(ListModelSelection, SingleSelection_KeepsOnlyTheFocusRow) {
  ListFixture f(1, ODLS_SINGLESEL);
  f.Texts({"0", "1", "2", "3", "4", "5"});
  f.list.SelectRange(5, 2, true, false, false, true);
  // Of the range 2 to 5 the focus row 5, the first argument, is the one selected.
  EXPECT_EQ(f.list.GetSelectedItems(), std::vector<int>{5});
  EXPECT_EQ(f.list.GetRowState(2) & ODLIS_SELECTED, 0u);
}

TEST(ListModelSelection, ParentRefusingEveryChange_KeepsRowsAsTheyWere) {
  ListFixture f(1);
  f.Texts({"0", "1", "2", "3"});
  f.list.SelectRange(0, 1, true, false, false, true);
  // Set after rows 0 and 1 are selected, so that the refusals meet an existing selection.
  f.parent.nAnswerChanging = 1;
  f.list.SelectRange(3, 3, true, false, false, true);
  // Both halves of the change are refused: row 3 is not added, and rows 0 and 1 are not dropped.
  EXPECT_EQ(f.list.GetSelectedItems(), (std::vector<int>{0, 1}));
  EXPECT_EQ(f.list.GetRowState(3) & ODLIS_SELECTED, 0u);
}

TEST(ListModelSelection, RangeFromTheTopRow_TakesItFirstOnlyWithTheTopRowStyle) {
  struct Case {
    DWORD dwStyle;
    std::vector<int> selected;
  } cases[] = {
      {ODLS_TOPROW, {-1, 0, 1}}, {0, {0, 1}},  // no top row: the range starts at row 0
  };
  for (const Case& c : cases) {
    ListFixture f(1, c.dwStyle);
    f.Texts({"0", "1", "2"});
    // The range ends at -1, the number of the top row. With the style it covers -1, 0 and 1;
    // without it, 0 and 1.
    f.list.SelectRange(1, -1, true, false, false, true);
    EXPECT_EQ(f.list.GetSelectedItems(), c.selected) << c.dwStyle;
    EXPECT_EQ((f.list.GetRowState(kODTopRow) & ODLIS_SELECTED) != 0, c.dwStyle == ODLS_TOPROW);
    ASSERT_GE(f.parent.calls.size(), 2u);
    EXPECT_EQ(f.parent.calls[0].nItem, c.selected.front());  // ascending from the lowest row
  }
}

TEST(ListModelSelection, HeaderItemNamingNoColumn_TakesTheCellFocusLikeAFocusableOne) {
  // Header items put there from outside, whose stored values are no column of the list.
  for (const int nData : {2, 3, 1000}) {
    ListFixture f(2, ODLS_CELLFOCUS);
    f.Texts({"a", "b"});
    // The list has columns 0 and 1, so none of these stored values names one.
    f.header.InsertItem(2, 50, nData);
    // The header was changed directly, so the list must be told to read the order again, or it
    // would go on with two positions.
    f.list.MarkColumnOrderStale();
    ASSERT_EQ(f.list.GetShownColumnCount(), 3) << nData;
    EXPECT_TRUE(f.list.SetFocusCell(1, 2)) << nData;
    int nColumn = -1;
    EXPECT_EQ(f.list.GetFocusCell(&nColumn), 1) << nData;
    EXPECT_EQ(nColumn, 2) << nData;
  }
}

TEST(ListModelSelection, ItemStates_TheListFollowsOnlyTheSelectedBit) {
  ListFixture f(1);
  f.Texts({"0", "1", "2"});
  // The second argument holds the new bits and the third says which bits may change.
  f.list.SetItemState(1, ODLIS_SELECTED, ODLIS_SELECTED);
  f.list.SetItemState(1, ODLIS_BOLD, ODLIS_BOLD);  // another bit leaves the list alone
  EXPECT_EQ(f.list.GetSelectedItems(), std::vector<int>{1});
  EXPECT_EQ(f.list.GetItemState(1), UINT(ODLIS_SELECTED | ODLIS_BOLD));
  // Clears the selected bit alone, as bold lies outside the mask and stays.
  f.list.SetItemState(1, 0, ODLIS_SELECTED);
  EXPECT_TRUE(f.list.GetSelectedItems().empty());
  EXPECT_EQ(f.list.GetItemState(1), UINT(ODLIS_BOLD));
  // An item that does not exist reads as having no state, without an error.
  EXPECT_EQ(f.list.GetItemState(7), 0u);
}

TEST(ListModelSelection, ItemUnderACollapsedNode_KeepsItsStateForWhenItShows) {
  ListFixture f(1, ODLS_TREE);
  ODListTreeNode* a = f.list.InsertTreeItem("a", nullptr);
  ODListTreeNode* a1 = f.list.InsertTreeItem("a1", a);
  f.list.SetItemState(a1->nItem, ODLIS_BOLD, ODLIS_BOLD);
  EXPECT_EQ(f.list.GetItemState(a1->nItem), 0u);  // not shown: no row to read
  f.list.ExpandNode(a, ODExpandAction::kExpand);
  EXPECT_EQ(f.list.GetItemState(a1->nItem) & ODLIS_BOLD, UINT(ODLIS_BOLD));
}

// ---- tree --------------------------------------------------------------------------

struct TreeFixture : ListFixture {
  ODListTreeNode* a;
  ODListTreeNode* a1;
  ODListTreeNode* a11;
  ODListTreeNode* b;
  // Makes a over a1 over a11, with b beside a, as items 0 to 3. Nodes start collapsed, so both
  // expansions are needed before the four of them have rows.
  TreeFixture() : ListFixture(2, ODLS_TREE) {
    a = list.InsertTreeItem("a", nullptr);
    a1 = list.InsertTreeItem("a1", a);
    a11 = list.InsertTreeItem("a11", a1);
    b = list.InsertTreeItem("b", nullptr);
    list.ExpandNode(a, ODExpandAction::kExpand);
    list.ExpandNode(a1, ODExpandAction::kExpand);
  }
};

TEST(ListModelTree, RebuiltRows_CarryExpandBitsAndDepthAsIndent) {
  TreeFixture t;
  EXPECT_EQ(t.RowTexts(), (std::vector<std::string>{"a", "a1", "a11", "b"}));
  // 0x60 takes out the expanded and collapsed bits together. A node with children carries one of
  // them, and a leaf such as b neither.
  EXPECT_EQ(t.list.GetRowState(0) & 0x60, UINT(ODLIS_EXPANDED));
  EXPECT_EQ(t.list.GetRowState(3) & 0x60, 0u);
  t.list.ExpandNode(t.a1, ODExpandAction::kCollapse);
  EXPECT_EQ(t.list.GetRowState(1) & 0x60, UINT(ODLIS_COLLAPSED));
  ODListItem record;
  t.list.GetRowRecord(1, &record);
  EXPECT_EQ(record.nIndent, 2);  // the root is depth 0
}

TEST(ListModelTree, CollapsingAboveTheFocus_MovesFocusUpAndDeselectsDescendants) {
  TreeFixture t;
  t.list.SelectRange(2, 1, true, false, false, false);  // a1 and a11, focus a11
  t.list.ExpandNode(t.a, ODExpandAction::kCollapse);
  EXPECT_EQ(t.RowTexts(), (std::vector<std::string>{"a", "b"}));
  // The focus row a11 disappears, and the focus goes to the collapsed node instead of being lost.
  EXPECT_EQ(t.list.GetFocusCell(nullptr), 0);
  EXPECT_TRUE(t.list.GetSelectedItems().empty());
  // Asked from a node that has no row now; the relation follows the list's focus, so a is the
  // answer.
  EXPECT_EQ(t.list.GetRelatedNode(t.a11, ODNodeRelation::kFocus), t.a);
}

TEST(ListModelTree, RowTextOfCollapsedNodeAtIndent3_HasSpacesAndPlus) {
  ListFixture f(2, ODLS_TREE);
  ODListTreeNode* p = nullptr;
  // Each node goes under the one before, so r holds s, s holds a, and p ends as the node at depth
  // 3.
  for (const char* psz : {"r", "s", "a"}) p = f.list.InsertTreeItem(psz, p);
  f.list.InsertTreeItem("leaf", p);
  // Starts above p: the levels over it are opened so that it has a row, while p stays collapsed
  // and gets its plus sign.
  for (ODListTreeNode* n = p->pParent; n; n = n->pParent)
    f.list.ExpandNode(n, ODExpandAction::kExpand);
  f.list.SetItemText(p->nItem, 1, "b");
  EXPECT_EQ(f.list.GetRowText(p->nItem, ','), "    +a,b\n");
}

TEST(ListModelTree, DeleteAll_AnnouncesChildrenBeforeTheirParent) {
  TreeFixture t;
  t.parent.calls.clear();
  ASSERT_TRUE(t.list.DeleteAllItems());
  std::vector<int> deleted;
  for (const auto& c : t.parent.calls) {
    if (c.nCode == ODLN_DELETEITEM) deleted.push_back(c.nItem);
  }
  // a11 (item 2) goes first; later items are renumbered as earlier ones leave.
  EXPECT_EQ(deleted, (std::vector<int>{2, 1, 0, 0}));
  EXPECT_EQ(t.list.GetRowCount(), 0);
}

// Records the index and data of each item announced as deleted, in order.
struct DeletionRecord : RecordingParent {
  std::vector<std::pair<int, DWORD>> deleted;
  intptr_t OnListNotify(const ODListNotify& n) override {
    // The index alone cannot identify an item, as indices shift with each deletion. The data value
    // stays with the item.
    if (n.nCode == ODLN_DELETEITEM) deleted.push_back({n.nItem, n.dwValueB});
    return 0;
  }
};

// An uneven tree of n items, each under an earlier node or pTop, put first or
// last, with data 1000 + i; with bSelect every seventh from the third is
// selected. The nodes in the order they were made, pTop first.
std::vector<ODListTreeNode*> BuildUnevenTree(ODListModel& m, int n, ODListTreeNode* pTop,
                                             bool bSelect) {
  std::vector<ODListTreeNode*> nodes = {pTop};
  for (int i = 0; i < n; ++i) {
    // A fixed way to spread the parents: the product is reduced by the number of nodes so far. For
    // i = 2 there are three nodes, and 15838 % 3 = 1 picks the first one made. Two calls with the
    // same arguments build the same shape.
    ODListTreeNode* pParent = nodes[size_t((i * 7919) % int(nodes.size()))];
    const uintptr_t nWhere = i % 3 ? kODInsertLast : kODInsertFirst;
    ODListTreeNode* pNode = m.InsertTreeItem(std::to_string(i).c_str(), pParent, nWhere);
    ODListItemInfo data;
    data.mask = ODLIF_DATA;
    data.iItem = m.GetNodeItem(pNode);
    // Unlike its index, this number never changes, so it tells which item a deletion notice means.
    data.dwData = DWORD(1000 + i);
    m.SetItem(&data);
    if (bSelect && i % 7 == 2) m.SetItemState(data.iItem, ODLIS_SELECTED, ODLIS_SELECTED);
    nodes.push_back(pNode);
  }
  return nodes;
}

TEST(ListModelTree, DeleteAllOfALargeTree_AnnouncesAsDeletingOneByOneDoes) {
  // The same uneven tree twice: one emptied at once, one node by node.
  DeletionRecord parents[2];
  // Declared after the parents, so the lists are destroyed while the parents they point to still
  // exist.
  std::vector<std::unique_ptr<ListFixture>> lists;
  for (DeletionRecord& parent : parents) {
    lists.push_back(std::make_unique<ListFixture>(1, ODLS_TREE));
    // Replaces the fixture's own parent, which would record calls without the items' data.
    lists.back()->list.SetParent(&parent);
    BuildUnevenTree(lists.back()->list, 300, nullptr, false);
  }
  lists[0]->list.DeleteAllItems();
  // Deletes the children of the root, which leaves the root itself and empties the tree.
  lists[1]->list.DeleteNode(kODTreeRoot, true);
  // Rules out that two empty records pass as equal.
  ASSERT_EQ(parents[0].deleted.size(), 300u);
  EXPECT_EQ(parents[0].deleted, parents[1].deleted);
  EXPECT_EQ(lists[0]->list.GetItemCount(), 0);
  EXPECT_EQ(lists[0]->list.GetRowCount(), 0);
}

TEST(ListModelTree, RowsOfNodesAddedOneByOne_AreTheRowsOfAWholeRebuild) {
  ListFixture f(1, ODLS_TREE);
  std::vector<ODListTreeNode*> nodes = {nullptr};
  for (int i = 0; i < 60; ++i) {
    ODListTreeNode* pParent = nodes[size_t((i * 31) % int(nodes.size()))];
    const uintptr_t nWhere = i % 4 ? kODInsertLast : kODInsertFirst;
    ODListTreeNode* pNode = f.list.InsertTreeItem(std::to_string(i).c_str(), pParent, nWhere);
    // Set on the node and not through ExpandNode, so no rows are rebuilt. The node has no children
    // yet; the flag decides whether those added later get rows.
    pNode->bExpanded = i % 5 != 0;  // some stay collapsed
    nodes.push_back(pNode);
  }
  // What the last insertions left, against the rows built afresh from the tree.
  std::vector<std::string> added = f.RowTexts();
  std::vector<UINT> addedStates;
  for (int r = 0; r < f.list.GetRowCount(); ++r) addedStates.push_back(f.list.GetRowState(r));
  f.list.RebuildTreeRows();
  EXPECT_EQ(added, f.RowTexts());
  std::vector<UINT> rebuiltStates;
  for (int r = 0; r < f.list.GetRowCount(); ++r) rebuiltStates.push_back(f.list.GetRowState(r));
  EXPECT_EQ(addedStates, rebuiltStates);
}

TEST(ListModelTree, DeletingANode_RebuildsTheRowsWithRenumberedItems) {
  TreeFixture t;
  t.list.DeleteNode(t.a1, false);
  EXPECT_EQ(t.RowTexts(), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(t.list.GetItemCount(), 2);
  // b was item 3 and moves to 1 when a1 and a11 go.
  EXPECT_EQ(t.list.GetNodeItem(t.b), 1);
  EXPECT_EQ(t.list.GetRowState(0) & 0x60, 0u);  // a has no children left
}

TEST(ListModelTree, MaskBit7Cleared_DeletingGivesNoNotices) {
  TreeFixture t;
  // Clears one bit and leaves the others set, so the empty list of calls also shows that emptying
  // the list sends no other kind of notice.
  t.list.SetNotifyMask(~(1u << 7));
  t.parent.calls.clear();
  t.list.DeleteAllItems();
  EXPECT_TRUE(t.parent.calls.empty());
}

TEST(ListModelTree, SortChildrenWithEqualCells_ReversesTheirOrder) {
  ListFixture f(2, ODLS_TREE);
  ODListTreeNode* x = f.list.InsertTreeItem("same", nullptr);
  ODListTreeNode* y = f.list.InsertTreeItem("same", nullptr);
  // Both cells are equal, and the node inserted later comes out first. Code that sorts twice
  // cannot count on equal nodes keeping their places.
  f.list.SortChildren(0, f.list.GetRoot(), true, true);
  EXPECT_EQ(f.list.GetRoot()->pFirstChild, y);
  EXPECT_EQ(y->pNextSibling, x);
}

TEST(ListModelTree, SortItemsDescending_SortsEveryLevel) {
  TreeFixture t;
  ODListTreeNode* a2 = t.list.InsertTreeItem("a2", t.a);
  (void)a2;
  ASSERT_TRUE(t.list.SortItems(0, false));
  // Nodes are ordered among their siblings and keep their parents: b before a, a2 before a1, and
  // a11 still below a1.
  EXPECT_EQ(t.RowTexts(), (std::vector<std::string>{"b", "a", "a2", "a1", "a11"}));
}

// A tree 100,000 levels deep. Each level: a "b" that goes on down, before an
// "a" that does not; leaves[i] is item 2i and down[i] item 2i + 1. The new
// node never ends the rows, so no insertion walks up the whole tree.
struct DeepTree {
  static constexpr int kLevels = 100000;
  // Held by a pointer so that a case can destroy the list itself and reach the destructor at a
  // known point.
  std::unique_ptr<ListFixture> f = std::make_unique<ListFixture>(1, ODLS_TREE);
  std::vector<ODListTreeNode*> down, leaves;
  DeepTree() {
    ODListTreeNode* pParent = nullptr;
    for (int i = 0; i < kLevels; ++i) {
      // The leaf goes in first and the b is then put before it, so each level reads b, a: the
      // wrong way round for an ascending sort.
      leaves.push_back(f->list.InsertTreeItem("a", pParent));
      pParent = f->list.InsertTreeItem("b", pParent, kODInsertFirst);
      down.push_back(pParent);
    }
  }
  ODListModel& List() { return f->list; }
  UINT StateOf(const ODListTreeNode* pNode) {
    // Read from the item's record, since nearly all of these nodes are hidden and GetItemState
    // gives 0 for an item without a row.
    return List().GetItemRecord(List().GetNodeItem(pNode), -1, 0)->nState;
  }
};

TEST(ListModelTree, TreeOf100000Levels_SortsEveryLevelAndIsDestroyed) {
  DeepTree t;
  constexpr int kLevels = DeepTree::kLevels;
  const auto& down = t.down;
  const auto& leaves = t.leaves;
  ASSERT_EQ(t.List().GetRoot()->pFirstChild, down[0]);
  ASSERT_TRUE(t.List().SortItems(0, true));
  // Counted and checked once, so a broken sort gives one failure instead of a message for each of
  // 100,000 levels.
  int nWrong = 0;
  for (int i = 0; i < kLevels; ++i) {
    ODListTreeNode* pLevel = i == 0 ? t.List().GetRoot() : down[size_t(i - 1)];
    // After the sort each level must start with its leaf, followed by the b. The first level has
    // depth 1, as the root is 0.
    nWrong += pLevel->pFirstChild != leaves[size_t(i)] ||
              leaves[size_t(i)]->pNextSibling != down[size_t(i)] ||
              down[size_t(i)]->nDepth != i + 1;
  }
  EXPECT_EQ(nWrong, 0);
  // Nothing was expanded, so just the two nodes of the first level have rows.
  EXPECT_EQ(t.f->RowTexts(), (std::vector<std::string>{"a", "b"}));
  t.f.reset();  // every node freed: the sanitizers' leak check sees any left
}

// The focus on a child of the top node; levels all the way down selected.
TEST(ListModelTree, TreeOf100000Levels_CollapsingAboveTheFocusDeselectsEveryLevelBelow) {
  DeepTree t;
  ODListModel& m = t.List();
  m.ExpandNode(t.down[0], ODExpandAction::kExpand);
  // In order: down[0], its children down[1] and leaves[1], then leaves[0].
  ASSERT_EQ(t.f->RowTexts(), (std::vector<std::string>{"b", "b", "a", "a"}));
  ASSERT_TRUE(m.SetFocusCell(1, -1));  // down[1]
  const auto select = [&m](const ODListTreeNode* p) {
    m.SetItemState(m.GetNodeItem(p), ODLIS_SELECTED, ODLIS_SELECTED);
  };
  select(t.leaves[0]);  // beside the collapsed node: stays
  std::vector<const ODListTreeNode*> below = {t.down[1]};
  // Takes levels 999, 1999 and so on to 99999, both nodes of each. With down[1] that makes 201
  // nodes spread over the full depth.
  for (int i = 999; i < DeepTree::kLevels; i += 1000) {
    below.push_back(t.down[size_t(i)]);
    below.push_back(t.leaves[size_t(i)]);
  }
  for (const ODListTreeNode* p : below) select(p);
  select(t.down[0]);  // the collapsed node itself: stays
  // The two more are leaves[0] and down[0], which must keep their selection.
  ASSERT_EQ(m.GetSelectedItems().size(), below.size() + 2);

  ASSERT_TRUE(m.ExpandNode(t.down[0], ODExpandAction::kCollapse));
  EXPECT_EQ(t.f->RowTexts(), (std::vector<std::string>{"b", "a"}));
  EXPECT_EQ(m.GetFocusCell(nullptr), 0);
  EXPECT_EQ(m.GetSelectedItems(), (std::vector<int>{0, 1}));  // leaves[0], down[0]
  int nStillSelected = 0;
  // GetSelectedItems could miss a hidden item that is still marked, so the records themselves are
  // read.
  for (const ODListTreeNode* p : below) nStillSelected += (t.StateOf(p) & ODLIS_SELECTED) != 0;
  EXPECT_EQ(nStillSelected, 0);
  EXPECT_EQ(t.StateOf(t.down[0]) & ODLIS_SELECTED, UINT(ODLIS_SELECTED));
  EXPECT_EQ(t.StateOf(t.leaves[0]) & ODLIS_SELECTED, UINT(ODLIS_SELECTED));
  t.f.reset();
}

// Everything under the top node's first child, with an item after the tree.
TEST(ListModelTree, TreeOf100000Levels_DeletingADeepSubtreeLeavesTheRestRenumbered) {
  DeepTree t;
  ODListModel& m = t.List();
  ODListTreeNode* z = m.InsertTreeItem("z", nullptr);  // item 200000
  // Two that stay and two that are deleted, so both keeping and dropping the selection are seen.
  for (const ODListTreeNode* p : {t.leaves[1], t.down[5000], t.leaves[99999], z})
    m.SetItemState(m.GetNodeItem(p), ODLIS_SELECTED, ODLIS_SELECTED);
  t.f->parent.calls.clear();

  m.DeleteNode(t.down[1], false);
  // Children before their parent, deepest first: each the highest item left but z.
  std::vector<int> deleted, expected;
  for (const auto& c : t.f->parent.calls) {
    if (c.nCode == ODLN_DELETEITEM) deleted.push_back(c.nItem);
  }
  // The subtree holds items 3 to 199999, which is 199,997 of them. Taking them from the highest
  // down means that no deletion moves an item still to come, apart from z.
  for (int nItem = 2 * DeepTree::kLevels - 1; nItem >= 3; --nItem) expected.push_back(nItem);
  // Must stop on a difference: std::mismatch below goes by the length of the first range and would
  // run past a shorter second one.
  ASSERT_EQ(deleted.size(), expected.size());
  const size_t nFirstWrong = size_t(
      std::mismatch(deleted.begin(), deleted.end(), expected.begin()).first - deleted.begin());
  EXPECT_EQ(nFirstWrong, deleted.size());  // the first one out of order, if any
  ASSERT_EQ(m.GetItemCount(), 4);
  // z was item 200000; items 0, 1 and 2 are the ones left before it.
  EXPECT_EQ(m.GetNodeItem(z), 3);
  EXPECT_EQ(m.GetItemText(3, 0), "z");
  EXPECT_EQ(m.GetSelectedItems(), (std::vector<int>{2, 3}));  // leaves[1], z
  EXPECT_EQ(t.down[0]->pFirstChild, t.leaves[1]);
  EXPECT_EQ(t.leaves[1]->pNextSibling, nullptr);
  EXPECT_EQ(t.f->RowTexts(), (std::vector<std::string>{"b", "a", "z"}));
  t.f.reset();
}

// The same uneven tree twice, with the same items selected: one subtree
// deleted at once, and node by node from its deepest leaves up.
TEST(ListModelTree, DeletingASubtree_AnnouncesRenumbersAndDeselectsAsNodeByNodeDoes) {
  struct Case {
    int nNode;  // into the nodes in the order they were made
    bool bChildrenOnly;
  } cases[] = {{1, false}, {1, true}, {3, false}, {0, true}};  // 0: the root
  for (const Case& c : cases) {
    DeletionRecord parents[2];
    std::vector<std::unique_ptr<ListFixture>> lists;
    std::vector<std::vector<ODListTreeNode*>> nodes(2);
    for (int k = 0; k < 2; ++k) {
      lists.push_back(std::make_unique<ListFixture>(1, ODLS_TREE));
      ODListModel& m = lists.back()->list;
      m.SetParent(&parents[k]);
      // With the root as the top, entry 0 is the root and entry k the k-th node made, which is
      // what nNode in the table counts by.
      nodes[size_t(k)] = BuildUnevenTree(m, 200, m.GetRoot(), true);
    }
    ODListModel& whole = lists[0]->list;
    ODListModel& oneByOne = lists[1]->list;
    whole.DeleteNode(nodes[0][size_t(c.nNode)], c.bChildrenOnly);
    // The second tree's subtree in post-order, each node a leaf when its turn comes.
    ODListTreeNode* pTop = nodes[1][size_t(c.nNode)];
    std::vector<ODListTreeNode*> order;
    // An explicit stack for the post-order. A node is pushed a second time with its mark set,
    // below its children, so it comes up again once they are done.
    std::vector<std::pair<ODListTreeNode*, bool>> stack = {{pTop, false}};
    while (!stack.empty()) {
      auto [p, bDone] = stack.back();
      stack.pop_back();
      if (bDone) {
        // With bChildrenOnly the top node stays, so it is left out of the order.
        if (p != pTop || !c.bChildrenOnly) order.push_back(p);
        continue;
      }
      stack.push_back({p, true});
      std::vector<ODListTreeNode*> children;
      for (ODListTreeNode* q = p->pFirstChild; q; q = q->pNextSibling) children.push_back(q);
      // Pushed from the last to the first, so that the first child is popped, and later deleted,
      // first.
      for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back({*it, false});
    }
    for (ODListTreeNode* p : order) oneByOne.DeleteNode(p, false);
    const std::string name = std::to_string(c.nNode) + (c.bChildrenOnly ? " children" : "");
    // Two empty records would be equal as well and prove nothing.
    ASSERT_FALSE(parents[0].deleted.empty()) << name;
    EXPECT_EQ(parents[0].deleted, parents[1].deleted) << name;
    ASSERT_EQ(whole.GetItemCount(), oneByOne.GetItemCount()) << name;
    for (int nItem = 0; nItem < whole.GetItemCount(); ++nItem) {
      EXPECT_EQ(whole.GetItemText(nItem, 0), oneByOne.GetItemText(nItem, 0)) << name;
      // The link from item to node and the one from node to item must agree after the renumbering.
      EXPECT_EQ(whole.GetNodeItem(whole.GetItemNode(nItem)), nItem) << name;
    }
    EXPECT_EQ(whole.GetSelectedItems(), oneByOne.GetSelectedItems()) << name;
    EXPECT_EQ(lists[0]->RowTexts(), lists[1]->RowTexts()) << name;
  }
}

// ---- layout, hit testing, searching, sorting -------------------------------------------

TEST(ListModelLayout, AreaOf100WithRowsOf20_CountsFourFullyVisible) {
  ListFixture f(1, ODLS_NOHEADER);
  f.Texts({"0", "1", "2", "3", "4", "5", "6"});
  f.list.RecalcLayout(300, 100);
  int nFirst = 0, nLast = 0;
  // Five rows of 20 fill 100 exactly, yet the fifth is not counted as fully visible. With partly
  // visible rows allowed it is, giving 5.
  EXPECT_EQ(f.list.CountVisibleRows(true, &nFirst, &nLast, false), 4);
  EXPECT_EQ(nLast, 3);
  nFirst = 0;
  EXPECT_EQ(f.list.CountVisibleRows(false, &nFirst, &nLast, false), 5);
  EXPECT_EQ(f.list.GetScrollInfo(ODScrollBarId::kVertical).nPage, 4);
  // The range ends at the last row's index, 6 for seven rows, and the page is the 4 fully visible
  // ones.
  EXPECT_EQ(f.list.GetScrollInfo(ODScrollBarId::kVertical).nMax, 6);
}

TEST(ListModelLayout, TopRowStyle_PutsRowHeightPlusFramesUnderTheHeader) {
  ListFixture f(1, ODLS_TOPROW);
  f.list.SetDialogFrame(3);
  // The header takes 20, the top row 20 plus a frame of 3 above and below, and the items start at
  // 20 + 26 = 46.
  f.list.RecalcLayout(300, 200);
  EXPECT_EQ(f.list.GetTopRowRect().top, 20);
  EXPECT_EQ(f.list.GetTopRowRect().Height(), 20 + 2 * 3);
  EXPECT_EQ(f.list.GetItemArea().top, 46);
}

TEST(ListModelLayout, HitTestTable_FindsRowsCellsAndParts) {
  ListFixture f(2);
  f.Texts({"a", "b"});
  ODListItemInfo set;
  set.mask = ODLIF_CHECK;
  set.iItem = 1;
  set.iSubItem = 1;
  // 0 is a real state of a check box. Having none would be -1.
  set.nCheck = 0;
  f.list.SetItem(&set);
  f.list.RecalcLayout(300, 200);  // header 20: row 0 at y 20..40, row 1 at 40..60
  struct Case {
    int x, y;
    int nItem;
    int nColumn;
    UINT nFlags;
  } cases[] = {
      {3, 25, 0, 0, ODLHT_NOWHERE},            // left of the first margin
      {20, 25, 0, 0, ODLHT_LABEL},             // on the text
      {110, 45, 1, 1, ODLHT_CHECK},            // check box of column 1
      {130, 45, 1, 1, ODLHT_LABEL},            // after it
      {250, 25, kODNoRow, -1, ODLHT_NOWHERE},  // past the columns
      {20, 90, kODNoRow, -1, ODLHT_NOWHERE},
      {20, 5, kODNoRow, -1, ODLHT_ABOVE},
  };
  // A hit in the margin still names the row and the column, and just the flag says that no part
  // was hit.
  for (const Case& c : cases) {
    ODListHitTest hit;
    hit.pt = CPoint(c.x, c.y);
    EXPECT_EQ(f.list.HitTest(&hit), c.nItem) << c.x << "," << c.y;
    EXPECT_EQ(hit.nColumn, c.nColumn) << c.x << "," << c.y;
    EXPECT_EQ(hit.nFlags, c.nFlags) << c.x << "," << c.y;
  }
}

TEST(ListModelLayout, AbsoluteRects_CountFromRowZeroEvenWhenScrolled) {
  ListFixture f(2);
  f.Texts({"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"});
  ODListItemInfo set;
  set.mask = ODLIF_CHECK;
  set.iItem = 7;
  set.iSubItem = 1;
  set.nCheck = 1;
  f.list.SetItem(&set);
  f.list.RecalcLayout(300, 100);  // header 20, rows of 20
  // The scroll position must not matter: row 7 is still expected at 20 + 7 * 20 = 160.
  f.list.ScrollTo(ODScrollBarId::kVertical, 3);
  CRect rc;
  ASSERT_TRUE(f.list.GetRowRectAbsolute(7, -1, &rc, 0));
  EXPECT_EQ(rc.top, 20 + 7 * 20);
  EXPECT_EQ(rc.Width(), 300);
  ASSERT_TRUE(f.list.GetCellRectAbsolute(7, 1, &rc, 2));  // the check box of column 1
  EXPECT_EQ(rc.left, 100 + 6);
  EXPECT_EQ(rc.Width(), 8);
  ASSERT_TRUE(f.list.GetCellRectAbsolute(7, 1, &rc, 3));  // the label after it
  // After the margin of 6, the box of 8 and another gap of 6 the label starts at 120. It ends a
  // margin before the column's edge, at 194.
  EXPECT_EQ(rc.left, 100 + 6 + 8 + 6);
  EXPECT_EQ(rc.right, 200 - 6);
  EXPECT_FALSE(f.list.GetCellRectAbsolute(7, 0, &rc, 1));  // no image
  EXPECT_FALSE(f.list.GetRowRectAbsolute(10, 0, &rc, 0));
  // The whole row has no label, so asking for that part without a column fails.
  EXPECT_FALSE(f.list.GetRowRectAbsolute(0, -1, &rc, 3));
}

// A measurer that makes every character 7 pixels wide.
class FixedWidthMeasurer : public IODListMeasurer {
 public:
  int TextWidth(const std::string& text, bool bBold) override {
    // Widths that follow from the length alone keep the expected sums free of any real font. Bold
    // is one pixel wider for each character.
    return int(text.size()) * (bBold ? 8 : 7);
  }
};

TEST(ListModelLayout, ItemRectKinds_CellPartsOfVisibleRows) {
  ListFixture f(2);
  f.list.SetImageSize(16, 16);
  f.Texts({"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"});
  ODListItemInfo set;
  set.mask = ODLIF_IMAGE | ODLIF_CHECK | ODLIF_INDENT;
  set.iItem = 4;
  set.iSubItem = 0;
  set.nImage = 0;
  set.nCheck = 1;
  set.nIndent = 1;
  f.list.SetItem(&set);
  f.list.RecalcLayout(300, 100);  // header 20, four rows of 20 in view
  f.list.ScrollTo(ODScrollBarId::kVertical, 2);
  // Row 4 is the third in view: top 20 + 2 * 20. Position 0 is 100 wide, indent 20.
  struct Case {
    int nPosition;
    int nKind;
    BOOL bOk;
    int nLeft;
    int nRight;
  } cases[] = {
      {0, 0, TRUE, 0, 100},    // the cell, without the indent
      {0, 1, TRUE, 26, 42},    // the image after indent and margin
      {0, 2, TRUE, 48, 56},    // the check box after the image
      {0, 3, TRUE, 62, 94},    // the label to the margin
      {0, 4, TRUE, 62, 194},   // the label to the row's end
      {1, 1, FALSE, 0, 0},     // column 1 has no image
      {1, 3, TRUE, 106, 194},  //   and its label starts at the margin
      {-1, 0, TRUE, 0, 300},   // the row across the item area
      {-1, 3, FALSE, 0, 0},    // a part needs a column
  };
  for (const Case& c : cases) {
    CRect rc;
    // A negative position stands for the whole row, which has its own call.
    const BOOL bOk = c.nPosition < 0 ? f.list.GetItemRect(4, -1, &rc, c.nKind)
                                     : f.list.GetSubItemRect(4, c.nPosition, &rc, c.nKind);
    EXPECT_EQ(bOk, c.bOk) << c.nPosition << "/" << c.nKind;
    // A refused rectangle has no edges to compare.
    if (!bOk || !c.bOk) continue;
    EXPECT_EQ(rc.top, 60) << c.nPosition << "/" << c.nKind;
    EXPECT_EQ(rc.Height(), 20) << c.nPosition << "/" << c.nKind;
    EXPECT_EQ(rc.left, c.nLeft) << c.nPosition << "/" << c.nKind;
    EXPECT_EQ(rc.right, c.nRight) << c.nPosition << "/" << c.nKind;
  }
  CRect rc;
  EXPECT_FALSE(f.list.GetSubItemRect(1, 0, &rc, 0));  // above the view
  EXPECT_FALSE(f.list.GetSubItemRect(9, 0, &rc, 0));  // below it
  EXPECT_FALSE(f.list.GetSubItemRect(4, 0, &rc, 5));  // no such kind
}

TEST(ListModelLayout, CellFitWidth_MarginsPartsAndTextWithoutTheIndent) {
  ListFixture f(1);
  FixedWidthMeasurer measurer;
  f.list.SetMeasurer(&measurer);
  f.list.SetImageSize(16, 16);
  f.Texts({"abcd"});
  ODListItemInfo set;
  set.mask = ODLIF_IMAGE | ODLIF_CHECK | ODLIF_INDENT | ODLIF_STATE;
  set.iItem = 0;
  set.iSubItem = 0;
  set.nImage = 0;
  set.nCheck = 1;
  set.nIndent = 3;
  set.nState = ODLIS_BOLD;
  f.list.SetItem(&set);
  CRect rc;
  ASSERT_TRUE(f.list.GetCellFitWidth(0, 0, &rc, false));
  // The sum is 6 + 22 + 14 + 32 + 6 = 80. The indent of 3 set above adds nothing to it.
  EXPECT_EQ(rc, CRect(0, 0, 6 + (16 + 6) + (8 + 6) + 4 * 8 + 6, 20));
  ASSERT_TRUE(f.list.GetCellFitWidth(0, 0, &rc, true));
  // With the last argument true the image and the check box are left out: 6 + 32 + 6 = 44.
  EXPECT_EQ(rc.Width(), 6 + 4 * 8 + 6);
  ASSERT_TRUE(f.list.GetCellFitWidth(0, -1, &rc, false));
  EXPECT_EQ(rc, CRect(0, 0, 200, 20));  // the default column width
}

TEST(ListModelScroll, ScrollCodes_GiveFirstRowsThatKeepTheLastPageFull) {
  ListFixture f(1, ODLS_NOHEADER);
  for (int i = 0; i < 100000; ++i) f.list.InsertItem(nullptr);
  // One pixel more than five rows, so five count as fully visible; at exactly 100 it would be
  // four. The last page then starts at 100000 - 5 = 99995.
  f.list.RecalcLayout(300, 101);  // five rows of 20 fully in view
  struct Case {
    int nFrom;
    int nCode;
    int nTrack;
    int nTo;
  } cases[] = {
      {10, OD_SB_LINEUP, 0, 9},
      {0, OD_SB_LINEUP, 0, 0},
      {10, OD_SB_LINEDOWN, 0, 11},
      {99995, OD_SB_LINEDOWN, 0, 99995},  // the last page is in view
      {10, OD_SB_PAGEUP, 0, 5},           // rows 6..10 fit: the page before starts at 5
      {10, OD_SB_PAGEDOWN, 0, 15},
      {99993, OD_SB_PAGEDOWN, 0, 99995},
      {0, OD_SB_THUMBTRACK, 50000, 50000},  // past what 16 bits hold
      {0, kODScrollThumbPosition, 99999, 99995},
      {500, OD_SB_TOP, 0, 0},
      {0, OD_SB_BOTTOM, 0, 99995},
  };
  for (const Case& c : cases) {
    f.list.ScrollTo(ODScrollBarId::kVertical, c.nFrom);
    // Set to a value that no target has, so an answer that was never written shows.
    int nTo = -1;
    ASSERT_TRUE(f.list.VScrollTarget(c.nCode, c.nTrack, &nTo)) << c.nCode;
    EXPECT_EQ(nTo, c.nTo) << "code " << c.nCode << " from " << c.nFrom;
  }
  int nTo = -1;
  EXPECT_FALSE(f.list.VScrollTarget(8, 0, &nTo));  // the end of a scroll moves nothing
}

TEST(ListModelScroll, HorizontalCodes_StepAnEighthAndStopAtTheLastPage) {
  ListFixture f(4, ODLS_NOHEADER);  // 400 wide in an area of 100
  // 400 - 100 leaves 300 as the last position. A step is 100 / 8 = 12, so 50 goes to 38 or 62, and
  // 295 + 12 stops at 300.
  f.list.RecalcLayout(100, 100);
  struct Case {
    int nFrom;
    int nCode;
    int nTo;
  } cases[] = {
      {50, OD_SB_LINEUP, 38},     {0, OD_SB_LINEUP, 0},       {50, OD_SB_LINEDOWN, 62},
      {295, OD_SB_LINEDOWN, 300}, {250, OD_SB_PAGEDOWN, 300}, {50, OD_SB_PAGEUP, 0},
      {120, OD_SB_BOTTOM, 300},   {120, OD_SB_TOP, 0},
  };
  for (const Case& c : cases) {
    f.list.ScrollTo(ODScrollBarId::kHorizontal, c.nFrom);
    int nTo = -1;
    ASSERT_TRUE(f.list.HScrollTarget(c.nCode, 0, &nTo));
    // The target is applied before it is compared, so it does not matter whether the target or
    // ScrollTo holds it within the range.
    f.list.ScrollTo(ODScrollBarId::kHorizontal, nTo);
    EXPECT_EQ(f.list.GetScrollPos(ODScrollBarId::kHorizontal), c.nTo)
        << "code " << c.nCode << " from " << c.nFrom;
  }
  int nTo = -1;
  ASSERT_TRUE(f.list.HScrollTarget(kODScrollThumbPosition, 77, &nTo));
  EXPECT_EQ(nTo, 77);  // the message's position
}

TEST(ListModelFind, WrapFromMinus2ForAbsentText_TriesEveryIndexOnceAndFails) {
  ListFixture f(1);
  f.Texts({"a", "b", "c"});
  ODListFindInfo find;
  find.nFlags = ODLFI_TEXT | ODLFI_WRAP;
  find.pszText = "zz";
  // The search ends although it wraps and nothing matches; an endless loop is what could go wrong
  // here.
  EXPECT_EQ(f.list.FindItem(&find, 0, -2), kODNoRow);
  find.pszText = "b";
  EXPECT_EQ(f.list.FindItem(&find, 0, 1), kODNoRow);  // the start itself is not tried
  EXPECT_EQ(f.list.FindItem(&find, 0, 2), 1);         // wraps round
  find.nFlags = ODLFI_TEXT | ODLFI_PARTIAL | ODLFI_BACKWARDS;
  find.pszText = "";
  // An empty partial text fits any item, so the result shows which one is tried first going
  // backwards from 2.
  EXPECT_EQ(f.list.FindItem(&find, 0, 2), 1);
}

TEST(ListModelSort, TextsAscendingDescendingAndNoTextFirst) {
  ListFixture f(1);
  f.Texts({"b", "a", "c"});
  f.list.InsertItem(nullptr);
  ASSERT_TRUE(f.list.SortItems(0, true));
  // An item without text sorts before all texts, and after them when the order is reversed.
  EXPECT_EQ(f.RowTexts(), (std::vector<std::string>{"", "a", "b", "c"}));
  EXPECT_EQ(f.header.GetSortIndicator(), 0);
  ASSERT_TRUE(f.list.SortItems(0, false));
  EXPECT_EQ(f.RowTexts(), (std::vector<std::string>{"c", "b", "a", ""}));
  f.list.RemoveColumn(0);
  // The only column is hidden now, and a hidden column cannot be sorted by.
  EXPECT_FALSE(f.list.SortItems(0, true));
}

TEST(ListModelSort, EmptyList_IsNotSortedButShowsTheMark) {
  ListFixture f(2);
  // FALSE means that no rows were sorted, yet the header takes the column and direction for its
  // mark.
  EXPECT_FALSE(f.list.SortItems(1, false));
  EXPECT_EQ(f.header.GetSortIndicator(), 1);
  EXPECT_FALSE(f.header.IsSortAscending());
}

TEST(ListModelSort, FocusRow_FollowsItsItem) {
  ListFixture f(1);
  f.Texts({"c", "a", "b"});
  f.list.SetFocusCell(0, -1);
  f.list.SortItems(0, true);
  // The focus was on "c" in row 0, and after the sort "c" is in row 2.
  EXPECT_EQ(f.list.GetFocusCell(nullptr), 2);
}

TEST(ListModelSort, RemovingAColumnBeforeTheSortColumn_MovesTheMarkWithItsDirection) {
  ListFixture f(3);
  f.Texts({"a", "b"});
  ASSERT_TRUE(f.list.SortItems(2, false));
  EXPECT_EQ(f.header.GetSortIndicator(), 2);
  // The sort column keeps its index 2 but is now in position 1, and the mark is kept by position.
  f.list.RemoveColumn(0);
  EXPECT_EQ(f.header.GetSortIndicator(), 1);
  EXPECT_FALSE(f.header.IsSortAscending());
}

TEST(ListModelCompare, Records_TextsFirstThenChecksThenImages) {
  char a[] = "a", b[] = "b", none[] = "";
  struct Case {
    char* psz1;
    UINT nMask1;
    int nCheck1, nImage1;
    char* psz2;
    UINT nMask2;
    int nCheck2, nImage2;
    int nSign;
  } cases[] = {
      {a, ODLIF_TEXT, -1, -1, b, ODLIF_TEXT, -1, -1, -1},
      {none, 0, -1, 5, b, ODLIF_TEXT, -1, 1, -1},               // the text decides
      {none, ODLIF_CHECK, 2, 0, none, ODLIF_CHECK, 1, 9, 1},    // then the checks
      {none, ODLIF_CHECK, 2, 0, none, 0, -1, 9, 1},             // a missing check is -1
      {none, ODLIF_IMAGE, -1, 3, none, ODLIF_IMAGE, -1, 3, 0},  // then the images
      {none, ODLIF_IMAGE, -1, 1, none, ODLIF_IMAGE, -1, 4, -1},
  };
  for (const Case& c : cases) {
    ODListItemInfo r1, r2;
    r1.pszText = c.psz1;
    r1.mask = c.nMask1;
    r1.nCheck = c.nCheck1;
    r1.nImage = c.nImage1;
    r2.pszText = c.psz2;
    r2.mask = c.nMask2;
    r2.nCheck = c.nCheck2;
    r2.nImage = c.nImage2;
    const int n = ODListCompareRecords(&r1, &r2);
    // Reduces the result to -1, 0 or 1, since its sign is what counts. The index of the failing
    // case comes from the pointer difference.
    EXPECT_EQ((n > 0) - (n < 0), c.nSign) << &c - cases;
  }
  ODListItemInfo r;
  EXPECT_EQ(ODListCompareRecords(nullptr, &r), -1);
  // A missing record gives -1 on either side, so the result does not turn round when the two are
  // exchanged.
  EXPECT_EQ(ODListCompareRecords(&r, nullptr), -1);
}

// ---- header maths and the wheel --------------------------------------------------------

TEST(HeaderDrag, DropPositionsAndOrders) {
  struct Case {
    int nPressed;
    int nUnder;
    bool bRight;
    std::vector<int> expected;
  } cases[] = {
      {0, 2, true, {1, 2, 0, 3}},   // right of column 2's centre
      {3, 1, false, {0, 3, 1, 2}},  // left half of column 1
      {1, 1, false, {0, 1, 2, 3}},  // onto itself
      {1, 0, true, {0, 1, 2, 3}},   // just right of its left neighbour
      {0, 3, true, {1, 2, 3, 0}},   // to the end
  };
  for (const Case& c : cases) {
    // A negative position means that the column stays where it is: dropped onto itself, or on the
    // near half of a neighbour.
    const int nDrop = ODHeaderDropPosition(c.nUnder, c.bRight, c.nPressed);
    // The order is changed by a call of its own. Dragging column 0 to the right half of column 2
    // gives 1, 2, 0, 3.
    const std::vector<int> order = nDrop < 0 ? std::vector<int>{0, 1, 2, 3}
                                             : ODHeaderMoveColumn({0, 1, 2, 3}, c.nPressed, nDrop);
    EXPECT_EQ(order, c.expected) << c.nPressed << "->" << c.nUnder;
  }
}

TEST(HeaderFit, ColumnsShareTheParentWidth) {
  const std::vector<ODFitColumn> even = {{100, 0, 0}, {100, 0, 0}, {100, 0, 0}};
  EXPECT_EQ(ODHeaderFitWidths(even, ODHeaderFitTarget(even, 600, 0)),
            (std::vector<int>{200, 200, 200}));
  const std::vector<ODFitColumn> odd = {{100, 0, 0}, {100, 0, 0}, {101, 0, 0}};
  const std::vector<int> w = ODHeaderFitWidths(odd, ODHeaderFitTarget(odd, 500, 0));
  // 500 does not divide evenly among widths of 100, 100 and 101, so the sum is checked and not the
  // single widths: rounding must lose no pixel.
  EXPECT_EQ(w[0] + w[1] + w[2], 500);
  const std::vector<ODFitColumn> capped = {{100, 0, 120}, {100, 90, 0}};
  // The members are width, minimum and maximum, with 0 for no limit. The first column stops at
  // 120, and the second takes the remaining 280.
  EXPECT_EQ(ODHeaderFitWidths(capped, 400), (std::vector<int>{120, 280}));
  const std::vector<ODFitColumn> stuck = {{50, 50, 50}};
  // Minimum and maximum are both 50, so the column cannot grow and the other 350 pixels stay
  // unused.
  EXPECT_EQ(ODHeaderFitWidths(stuck, 400), std::vector<int>{50});
}

TEST(ListWheel, DeltasAndLines_GiveCodesAndCounts) {
  struct Case {
    int nDelta, nLines, nCode, nCount;
  } cases[] = {
      {240, 3, 0, 6}, {240, -1, 2, 2}, {40, 1, 1, 0}, {-120, 3, 1, 3}, {-360, -1, 3, 3},
  };
  for (const Case& c : cases) {
    // A notch of the wheel is 120. A delta of 240 at 3 lines gives 6 line steps, and a line
    // setting of -1 means pages, so the same delta gives 2 page steps.
    const ODWheelSteps steps = ODListWheelSteps(c.nDelta, c.nLines);
    EXPECT_EQ(steps.nCount, c.nCount) << c.nDelta << "/" << c.nLines;
    // 40 is a third of a notch and gives no step, so its code has no meaning.
    if (c.nCount) {
      EXPECT_EQ(steps.nCode, c.nCode) << c.nDelta << "/" << c.nLines;
    }
  }
}

}  // namespace
