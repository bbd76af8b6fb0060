// This PC's id: the machine's where it has one, else an id made once and
// kept, the same at every later start; never a file of another shape.
#include "platform/process.h"

#include "tests/common/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

TEST(PcId, TheMachinesIdElseOneMadeOnceAndKept) {
  TempFolder dir;
  const std::string machine = dir.path() + "/machine-id", kept = dir.path() + "/config/mok/pc-id";
  ASSERT_TRUE(WriteExactFile(machine, "3d1219c7c4c5404aaa1f6d2a48adfda4\n"));
  EXPECT_EQ(process::PcIdFrom(machine, kept), "3d1219c7c4c5404aaa1f6d2a48adfda4");
  EXPECT_FALSE(std::filesystem::exists(kept)) << "an id kept beside the machine's";

  // An image made to be cloned leaves the machine's id empty; a file of
  // any other shape is no id either.
  for (const char* none : {"", "uninitialized\n", "3d1219c7 c4c5404a\n"}) {
    ASSERT_TRUE(WriteExactFile(machine, none));
    const std::string made = process::PcIdFrom(machine, kept);
    EXPECT_EQ(made.size(), 32u) << none;
    EXPECT_EQ(made.find_first_not_of("0123456789abcdef"), std::string::npos) << made;
    EXPECT_EQ(FileText(kept), made + "\n");
    EXPECT_EQ(process::PcIdFrom(machine, kept), made) << "the kept id, the same at the next start";
  }
  EXPECT_EQ(process::PcIdFrom(dir.path() + "/none", ""), "") << "no id to be had";
}

}  // namespace
