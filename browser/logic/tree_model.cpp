/*
 * Links tree nodes by raw pointers while a single list of unique_ptr owns them. Adding a node
 * enters it both in its level (the parent's children or the roots) and in the owning list, and
 * removal has to undo both. Sibling lookups search the level on demand, so no sibling links need
 * upkeep.
 */
#include "browser/logic/tree_model.h"

#include <algorithm>

namespace keld::browser {

namespace {

const std::vector<TreeNode*>& levelOf(const TreeNode& node, const std::vector<TreeNode*>& roots) {
  return node.Parent() ? node.Parent()->Children() : roots;
}

}  // namespace

TreeNode* TreeNode::FirstSibling() const {
  const auto& level = levelOf(*this, tree_->roots_);
  return level.empty() ? nullptr : level.front();
}

TreeNode* TreeNode::Next() const {
  const auto& level = levelOf(*this, tree_->roots_);
  const auto at = std::find(level.begin(), level.end(), this);
  return at == level.end() || at + 1 == level.end() ? nullptr : *(at + 1);
}

TreeNode& BrowserTree::Add(TreeNode* parent) {
  auto node = std::make_unique<TreeNode>();
  node->tree_ = this;
  node->parent_ = parent;
  // Count() is read before the push below, so the first node gets 1.
  node->index_ = Count() + 1;
  TreeNode& added = *node;
  (parent ? parent->children_ : roots_).push_back(&added);
  nodes_.push_back(std::move(node));
  return added;
}

void BrowserTree::Remove(TreeNode& node) {
  // The list grows while it is walked, hence the index loop; it ends up holding the whole subtree,
  // parents before children.
  std::vector<TreeNode*> gone{&node};
  for (std::size_t i = 0; i < gone.size(); ++i)
    for (TreeNode* child : gone[i]->children_) gone.push_back(child);
  auto& level = node.parent_ ? node.parent_->children_ : roots_;
  level.erase(std::remove(level.begin(), level.end(), &node), level.end());
  for (TreeNode* n : gone) {
    if (SelectedItem == n) SelectedItem = nullptr;
    if (DropHighlight == n) DropHighlight = nullptr;
  }
  // This destroys the nodes, so `node` dangles from here on.
  std::erase_if(nodes_, [&](const std::unique_ptr<TreeNode>& n) {
    return std::find(gone.begin(), gone.end(), n.get()) != gone.end();
  });
  renumber();
}

void BrowserTree::Clear() {
  SelectedItem = DropHighlight = nullptr;
  roots_.clear();
  nodes_.clear();
}

TreeNode& BrowserTree::Node(std::int32_t index) const {
  if (index < 1 || index > Count())
    throw BrowserError("The tree has no node " + std::to_string(index) + ".");
  return *nodes_[static_cast<std::size_t>(index - 1)];
}

std::vector<TreeNode*> BrowserTree::Nodes() const {
  std::vector<TreeNode*> all;
  all.reserve(nodes_.size());
  for (const auto& n : nodes_) all.push_back(n.get());
  return all;
}

// After removing node 2 of 4, the indexes 1, 3, 4 become 1, 2, 3.
void BrowserTree::renumber() {
  std::int32_t i = 0;
  for (const auto& n : nodes_) n->index_ = ++i;
}

}  // namespace keld::browser
