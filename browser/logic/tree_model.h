#pragma once
// The browser's tree as its code sees it, without a window: nodes with a
// caption (Text), a form and tab tag (Tag), a status picture key (Image) and
// an Expanded flag, kept in one collection in the order they were added
// (Index counts from 1 in that order and follows removals), each with its
// parent, its children in order, FirstSibling and Next; the selected node
// and the drop-highlight node. Beside it the entries of the selection list,
// which carry a node's text, picture, indentation and tag. The widgets show
// these; nothing here draws.

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace keld::browser {

// The failure of a member of the browser, with the failing part's text.
class BrowserError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class BrowserTree;

class TreeNode {
 public:
  std::string Text, Tag, Image;
  bool Expanded = false;

  TreeNode* Parent() const { return parent_; }
  const std::vector<TreeNode*>& Children() const { return children_; }
  bool HasChildren() const { return !children_.empty(); }
  // The 1-based position in the tree's collection.
  std::int32_t Index() const { return index_; }
  // The first node at this node's level, and the one after this node there.
  TreeNode* FirstSibling() const;
  TreeNode* Next() const;

 private:
  friend class BrowserTree;
  const BrowserTree* tree_ = nullptr;
  TreeNode* parent_ = nullptr;
  std::vector<TreeNode*> children_;
  std::int32_t index_ = 0;
};

class BrowserTree {
 public:
  BrowserTree() = default;
  BrowserTree(const BrowserTree&) = delete;
  BrowserTree& operator=(const BrowserTree&) = delete;

  // A new root (no parent) or a new last child of `parent`.
  TreeNode& Add(TreeNode* parent = nullptr);
  // Removes the node with everything below it; a removed selected or
  // drop-highlight node leaves none.
  void Remove(TreeNode& node);
  void Clear();

  std::int32_t Count() const { return static_cast<std::int32_t>(nodes_.size()); }
  // The node at a 1-based position; BrowserError outside 1 to Count.
  TreeNode& Node(std::int32_t index) const;
  // All nodes in collection order.
  std::vector<TreeNode*> Nodes() const;
  const std::vector<TreeNode*>& Roots() const { return roots_; }

  TreeNode* SelectedItem = nullptr;
  TreeNode* DropHighlight = nullptr;

 private:
  friend class TreeNode;
  void renumber();
  std::vector<std::unique_ptr<TreeNode>> nodes_;
  std::vector<TreeNode*> roots_;
};

// An entry of the selection list.
struct ComboItem {
  std::string Text, Image, Tag;
  std::int16_t Indentation = 0;
  bool Selected = false;
};

// A plain list (the unit-set list): its entries and the chosen one (-1: none).
struct ListModel {
  std::vector<std::string> Items;
  std::int32_t ListIndex = -1;
  void AddItem(const std::string& text) { Items.push_back(text); }
  void Clear() {
    Items.clear();
    ListIndex = -1;
  }
};

// The status-picture keys of the nodes and the selection list.
inline constexpr const char* kChecked = "Checked";
inline constexpr const char* kSomeChecked = "SomeChecked";
inline constexpr const char* kUnChecked = "UnChecked";
inline constexpr const char* kNothing = "Nothing";
inline constexpr const char* kError = "Error";

}  // namespace keld::browser
