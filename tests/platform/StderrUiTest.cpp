/*
 * Checks a user interface that has nobody to ask: messages go to stderr as "caption: text" lines,
 * and each question gets the answer that declines.
 */
#include <gtest/gtest.h>

#include "platform/posix/StderrUi.h"

namespace {

using platform::MessageButtons;
using platform::MessageIcon;
using platform::MessageResult;

TEST(StderrUi, PrintsCaptionAndTextAndGivesTheCautiousAnswer)
{
    platform::StderrUi ui;
    testing::internal::CaptureStderr();
    EXPECT_EQ(ui.ShowMessage("Failure", "The key is missing.", MessageIcon::Error), MessageResult::Ok);
    EXPECT_EQ(ui.ShowMessage("Dravona", "Overwrite?", MessageIcon::Question, MessageButtons::YesNo),
              MessageResult::No);
    EXPECT_EQ(ui.ShowMessage("Dravona", "Go on?", MessageIcon::None, MessageButtons::OkCancel),
              MessageResult::Cancel);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Failure: The key is missing.\nDravona: Overwrite?\nDravona: Go on?\n");

    // Preset so that a chooser which writes to the path despite returning false is caught; callers
    // may keep their old value.
    std::string path = "unchanged";
    EXPECT_FALSE(ui.ChooseOpenFile({}, path));
    EXPECT_FALSE(ui.ChooseSaveFile({}, path));
    EXPECT_EQ(path, "unchanged");
}

}  // namespace
