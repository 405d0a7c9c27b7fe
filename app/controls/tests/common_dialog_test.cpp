// The common dialog's file and font dialogs as the desktop shows them: the
// starting folder, the chosen filter entry with patterns in either letter
// case, a file that must exist, and fixed-pitch fonts only.
#include <gtest/gtest.h>

#include <QFileDialog>
#include <QFileSystemModel>
#include <QFontDialog>
#include <QTest>
#include <fstream>

#include "app/controls/common_dialog.h"
#include "platform/tests/test_folder.h"

namespace keld::app::controls {
namespace {

TEST(CommonDialogRequest, CarriesTheStartingFolder) {
  std::vector<DialogRequest> asked;
  auto old = setDialogPrompt([&](const DialogRequest& r) {
    asked.push_back(r);
    return DialogAnswer{};
  });
  CommonDialog dialog;
  dialog.InitDir = "/data/";
  dialog.FileName = "Stream.dat";
  dialog.Flags = cdlOFNFileMustExist;
  dialog.ShowOpen();
  setDialogPrompt(std::move(old));
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].InitDir, "/data/");
  EXPECT_EQ(asked[0].FileName, "Stream.dat");
  EXPECT_EQ(asked[0].Flags, 4096);
  EXPECT_EQ(dialog.FileName, "Stream.dat") << "a cancelled dialog keeps its name";
}

TEST(DesktopFileDialog, StartsInTheFolderAndMatchesEitherLetterCase) {
  platform::test::TestFolder folder;
  // One name in each letter case has to pass the *.KDI filter, and other.txt has to be kept out.
  for (const char* name : {"upper.KDI", "lower.kdi", "other.txt"}) std::ofstream(folder.file(name)) << "x";
  DialogRequest r;
  r.kind = DialogKind::Open;
  r.DialogTitle = "Select Default Input File";
  r.Filter = "KDI File (*.KDI)|*.KDI|All Files (*.*)|*";
  r.FilterIndex = 1;
  r.InitDir = folder.path() + "/";
  r.FileName = folder.file("upper.KDI");
  r.Flags = cdlOFNFileMustExist;
  auto dialog = makeFileDialog(r, nullptr);
  EXPECT_EQ(dialog->windowTitle(), "Select Default Input File");
  EXPECT_EQ(dialog->directory().absolutePath().toStdString(), folder.path());
  EXPECT_EQ(dialog->fileMode(), QFileDialog::ExistingFile);
  // The expected entries come from qtFilter itself, split where Qt separates filters, so this
  // checks that the dialog takes them over and selects the first for a FilterIndex of 1.
  const QStringList filters = QString::fromStdString(qtFilter(r.Filter)).split(";;");
  EXPECT_EQ(dialog->nameFilters(), filters);
  EXPECT_EQ(dialog->selectedNameFilter(), filters[0]);
  EXPECT_FALSE(dialog->filter() & QDir::CaseSensitive);
  auto* model = dialog->findChild<QFileSystemModel*>();
  ASSERT_NE(model, nullptr);
  const QModelIndex root = model->index(QString::fromStdString(folder.path()));
  // The model reads the folder in the background, so the row count is retried until both matching
  // files are there.
  QTRY_COMPARE(model->rowCount(root), 2);
  QStringList shown;
  for (int i = 0; i < model->rowCount(root); ++i) shown << model->index(i, 0, root).data().toString();
  // Sorted, so that the order in the model does not matter.
  shown.sort();
  EXPECT_EQ(shown, QStringList({"lower.kdi", "upper.KDI"}));
}

TEST(DesktopFontDialog, FixedPitchFontsOnlyWhenAsked) {
  DialogRequest r;
  r.kind = DialogKind::Font;
  r.FontName = "DejaVu Sans Mono";
  r.FontSize = 11;
  r.Flags = cdlCFScreenFonts | cdlCFFixedPitchOnly;
  auto dialog = makeFontDialog(r, nullptr);
  EXPECT_TRUE(dialog->testOption(QFontDialog::MonospacedFonts));
  EXPECT_DOUBLE_EQ(dialog->currentFont().pointSizeF(), 11.0);
  r.Flags = cdlCFScreenFonts;
  // A new dialog from the same request with just the one flag removed, so the flag alone decides
  // the option.
  EXPECT_FALSE(makeFontDialog(r, nullptr)->testOption(QFontDialog::MonospacedFonts));
}

}  // namespace
}  // namespace keld::app::controls
