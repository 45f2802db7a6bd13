// The item-string reader over any bytes, then the list model driven by a
// byte-coded list of operations; every answer must stay in range and no
// operation may read or write outside the model.
#include "odctrl/od_header_model.h"
#include "odctrl/od_item_string.h"
#include "odctrl/od_list_model.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

// Feeds arbitrary bytes to the item-string reader and then to a list model, and aborts when a
// result breaks a rule. CheckString reads the fields of the raw input and writes them back.
// RunOperations takes the first two bytes as style and each further group of three as one
// operation with two arguments, and looks at the row count and the row map after each. FuzzParent
// answers the model's calls from the current group's last byte, so notices are sometimes refused
// and requested texts are awkward.
class FuzzParent : public IODListParent {
 public:
  uint8_t nSeed = 0;
  intptr_t OnListNotify(const ODListNotify&) override { return nSeed & 1; }
  intptr_t OnListRequestItem(ODListItemInfo* p) override {
    if (p->pszText && p->cchTextMax > 0) {
      for (int i = 0; i < p->cchTextMax; ++i) p->pszText[i] = char('|' + (nSeed + i) % 7);
      p->mask |= ODLIF_TEXT;
    }
    return 1;
  }
};

void CheckString(const std::string& s) {
  const int nFields = ODItemString::CountFields(s);
  // Goes one past the fields at both ends; those two indices must come back as missing.
  for (int n = -1; n <= nFields; ++n) {
    ODCellField field;
    const ODFieldRead read = ODItemString::ReadField(s, n, &field);
    if ((n < 0 || n >= nFields) && read != ODFieldRead::kMissing) std::abort();
    if (read != ODFieldRead::kMissing) {
      // A negative length marks a field without text, so there is nothing to compare.
      if (field.nLength >= 0 && int(field.strText.size()) != field.nLength) std::abort();
      // A field that was read must be writable in its own place without changing how many fields
      // the string has.
      std::string copy = s;
      if (!ODItemString::ReplaceField(copy, n, field) || ODItemString::CountFields(copy) != nFields)
        std::abort();
    }
  }
}

void RunOperations(const uint8_t* data, size_t size) {
  if (size < 2) return;
  // The header and the parent are declared before the list, which holds pointers to them, so they
  // are destroyed after it.
  ODHeaderColumns header;
  FuzzParent parent;
  ODListModel list;
  list.SetStyle(DWORD(data[0]) << 8 | data[1]);
  list.SetHeader(&header);
  list.SetParent(&parent);
  list.SetRowHeight(16);
  list.SetVirtualCount(data[0]);
  list.RecalcLayout(200, 150);
  std::vector<ODListTreeNode*> nodes;
  // A tail of one or two bytes is no full operation and is ignored.
  for (size_t at = 2; at + 2 < size; at += 3) {
    const uint8_t op = data[at], a = data[at + 1], b = data[at + 2];
    parent.nSeed = b;
    // Runs from -2 to 37, so indices below the first row and past the last both occur.
    const int nItem = int(a % 40) - 2;
    // Runs from -1 to 4, while at most five columns are added.
    const int nColumn = int(b % 6) - 1;
    std::string text(size_t(b % 9), char('a' + a % 26));
    if (a & 1) text[0 == text.size() ? 0 : text.size() / 2] = '|';
    switch (op % 16) {
      case 0:
        if (list.GetColumnCount() < 5) list.AddColumn("c", a, 0, b % 50, b % 3 ? 0 : 120);
        break;
      case 1:
        list.InsertItem(text.c_str(), b);
        break;
      case 2:
        list.SetItemText(nItem, nColumn, (b & 2) ? nullptr : text.c_str());
        break;
      case 3: {
        char sz[8];
        // The size passed runs from 0 to 8 and so never exceeds the buffer.
        list.GetItemText(nItem, nColumn, sz, int(b % 9));
        break;
      }
      case 4:
        list.SelectRange(nItem, int(b % 40) - 2, a & 1, a & 2, a & 4, a & 8);
        break;
      case 5:
        list.SortItems(nColumn, a & 1);
        break;
      case 6: {
        ODListFindInfo f;
        f.nFlags = UINT(a) << 2 | (b & 3);
        f.pszText = text.c_str();
        list.FindItem(&f, nColumn, nItem);
        break;
      }
      case 7: {
        ODListHitTest h;
        h.pt = CPoint(a * 2 - 20, b - 10);
        list.HitTest(&h);
        break;
      }
      case 8: {
        // The check for an empty vector comes first, as the remainder by its size would otherwise
        // divide by zero.
        ODListTreeNode* pParent = nodes.empty() || (b & 1) ? nullptr : nodes[a % nodes.size()];
        if (ODListTreeNode* p =
                list.InsertTreeItem(text.c_str(), pParent, (b & 2) ? kODInsertSort : kODInsertLast))
          nodes.push_back(p);
        break;
      }
      case 9:
        if (!nodes.empty()) list.ExpandNode(nodes[a % nodes.size()], ODExpandAction(b % 4));
        break;
      case 10:
        if (!nodes.empty()) {
          ODListTreeNode* p = nodes[a % nodes.size()];
          // Deleting frees the node and everything below it.
          std::vector<ODListTreeNode*> keep;
          for (ODListTreeNode* n : nodes) {
            bool bUnder = false;
            // Walks up from n to the top. The walk starts at n itself, so p counts as under p.
            for (ODListTreeNode* q = n; q; q = q->pParent) bUnder = bUnder || q == p;
            if (!bUnder) keep.push_back(n);
          }
          // With the low bit of b set, just the children go; p stays alive and is put back into
          // nodes below.
          list.DeleteNode(p, b & 1);
          if (!(b & 1))
            nodes = keep;
          else {
            nodes.clear();
            for (ODListTreeNode* n : keep) nodes.push_back(n);
            nodes.push_back(p);
          }
        }
        break;
      case 11:
        list.DeleteItemAt(nItem);
        // In a tree the deleted item's node may be among the kept pointers, so they are all
        // dropped and the list is emptied.
        if (list.IsTree()) nodes.clear(), list.DeleteAllItems();
        break;
      case 12:
        list.RemoveColumn(nColumn);
        break;
      case 13:
        list.SetColumnWidth(nColumn, int(b) - 20);
        break;
      case 14: {
        int f = nItem, l = int(b % 40);
        list.CountVisibleRows(a & 1, &f, &l, a & 2);
        list.EnsureVisible(nItem, b & 1);
        CRect rc;
        list.GetCellRectAbsolute(nItem, nColumn, &rc, b % 6);
        list.GetRowRectAbsolute(nItem, nColumn, &rc, a % 5);
        break;
      }
      case 15:
        list.GetRowText(nItem, char(b));
        if (a & 1) {
          list.DeleteAllItems();
          nodes.clear();
        }
        break;
    }
    if (list.GetRowCount() < 0 || list.GetRowCount() > 100000) std::abort();
    // In a plain list an item and a row are the same thing, so the counts must match.
    if (!list.IsVirtual() && !list.IsTree() && list.GetRowCount() != list.GetItemCount())
      std::abort();
    for (int r = 0; r < list.GetRowCount() && !list.IsVirtual(); ++r) {
      // No row may name an item that does not exist. A virtual list is skipped, as it stores no
      // items.
      const int n = list.GetItemAtRow(r);
      if (n < 0 || n >= list.GetItemCount()) std::abort();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Built with an explicit size, so zero bytes inside the input are kept.
  CheckString(std::string(reinterpret_cast<const char*>(data), size));
  RunOperations(data, size);
  return 0;
}
