// The harness's key scripts and the keys by name.
#include <gtest/gtest.h>

#include "input/keyscript.h"

TEST(KeyScript, ReadsNamesCodesAndComments) {
  std::vector<KeyEvent> keys;
  std::string error;
  // The pass 3 line stands second among the keys in the text but comes out first, while the two
  // pass 5 lines keep SPACE before a. Blank lines, comments and the \r\n ending add no key.
  ASSERT_TRUE(ParseKeyScript("# take off\n5 SPACE down\n\n3 0x39 up  # early\n5 a up\r\n7 RETURN down\n", keys, error))
      << error;
  ASSERT_EQ(keys.size(), 4u);
  EXPECT_EQ(keys[0].Pass, 3);  // sorted by pass, file order kept within a pass
  EXPECT_EQ(keys[0].Code, 0x39);
  EXPECT_FALSE(keys[0].Down);
  EXPECT_EQ(keys[1].Code, 0x39);
  EXPECT_TRUE(keys[1].Down);
  EXPECT_EQ(keys[2].Code, 0x1E);
  EXPECT_EQ(keys[3].Code, 0x1C);
}

TEST(KeyScript, MalformedLinesNameTheLine) {
  for (const char* script : {"1 SPACE", "x SPACE down", "0 SPACE down", "2 NOKEY down", "2 0x1FF down",
                             "2 SPACE pressed", "2 SPACE down extra"}) {
    std::vector<KeyEvent> keys;
    std::string error;
    // The comment line in front makes each malformed line the second, so comment lines have to be
    // counted too.
    EXPECT_FALSE(ParseKeyScript(std::string("# ok\n") + script + "\n", keys, error)) << script;
    EXPECT_NE(error.find("line 2"), std::string::npos) << error;
  }
}
