// The status roll-up on a tree of its own: neutral nodes, form nodes,
// errors and partly visited parents.

#include <gtest/gtest.h>

#include "browser/logic/browser_core.h"

namespace keld::browser {
namespace status_rollup_test {

// Input Data > Form A > (a1, a2, a3), Form B > (b1).
struct SmallTree {
  SmallTree() {
    root = &core.TreeView1.Add();
    root->Text = "Input Data";
    formA = &add(root, "Form A", "0,0");
    a1 = &add(formA, "a1", "0,0");
    a2 = &add(formA, "a2", "0,1");
    a3 = &add(formA, "a3", "0,2");
    formB = &add(root, "Form B", "1,0");
    b1 = &add(formB, "b1", "1,0");
  }
  TreeNode& add(TreeNode* parent, const std::string& text, const std::string& tag) {
    TreeNode& n = core.TreeView1.Add(parent);
    n.Text = text;
    n.Tag = tag;
    n.Image = kUnChecked;
    core.ImageCombo1.push_back({text, kUnChecked, tag, 2, false});
    return n;
  }
  BrowserCore core;
  TreeNode *root, *formA, *a1, *a2, *a3, *formB, *b1;
};

TEST(StatusRollUp, ParentsSummariseTheirChildren) {
  SmallTree t;
  t.core.sb_SetNodeStatus(*t.a1, kChecked);
  EXPECT_EQ(t.formA->Image, kSomeChecked);
  EXPECT_EQ(t.root->Image, kSomeChecked);
  t.core.sb_SetNodeStatus(*t.a2, kChecked);
  t.core.sb_SetNodeStatus(*t.a3, kChecked);
  EXPECT_EQ(t.formA->Image, kChecked);
  EXPECT_EQ(t.root->Image, kSomeChecked) << "form B still unvisited";
  t.core.sb_SetNodeStatus(*t.b1, kChecked);
  EXPECT_EQ(t.root->Image, kChecked);
  t.core.sb_SetNodeStatus(*t.a2, kError);
  EXPECT_EQ(t.formA->Image, kError);
  EXPECT_EQ(t.root->Image, kError);
  // The selection-list entries follow, those sharing a tag the node updated last.
  for (const auto& e : t.core.ImageCombo1) {
    if (e.Tag == "0,1" || e.Tag == "0,0") {  // a2; form A with a1, form A last
      EXPECT_EQ(e.Image, kError) << e.Text;
    }
  }
}

TEST(StatusRollUp, NeutralNodesKeepTheirPictureAndAreNotCounted) {
  SmallTree t;
  t.a3->Image = kNothing;
  t.core.sb_SetNodeStatus(*t.a3, kError);
  EXPECT_EQ(t.a3->Image, kNothing);
  EXPECT_EQ(t.formA->Image, kUnChecked) << "a leaf at Nothing stops at once";
  t.core.sb_SetNodeStatus(*t.a1, kChecked);
  t.core.sb_SetNodeStatus(*t.a2, kChecked);
  EXPECT_EQ(t.formA->Image, kChecked) << "the neutral tab is not counted";
}

TEST(StatusRollUp, AFormNodeSetsItsFirstTab) {
  SmallTree t;
  t.core.sb_SetNodeStatus(*t.formB, kChecked);
  EXPECT_EQ(t.b1->Image, kChecked);
  EXPECT_EQ(t.formB->Image, kUnChecked) << "the roll-up starts at the form's level";
  EXPECT_EQ(t.root->Image, kUnChecked);
  // A partly visited sibling makes the parent partly visited.
  t.formA->Image = kSomeChecked;
  t.core.sb_SetNodeStatus(*t.formB, kChecked);
  EXPECT_EQ(t.root->Image, kSomeChecked);
}

}  // namespace status_rollup_test
}  // namespace keld::browser
