// The one JSON of the game, the server and the tests: what it writes reads
// back the same, a text can never close its string or a page's script, and
// the reader takes plain JSON only, whatever a hostile program prints.
#include <gtest/gtest.h>

#include <string>

#include "core/json.h"

TEST(Json, TextsAreEscapedSoNoValueClosesItsStringOrAScript) {
  EXPECT_EQ(JsonUtf8Text("a\"b\\c\n</script>&"), R"("a\"b\\c\n\u003c/script\u003e\u0026")");
  // The game's single-byte texts write each byte as its own code point; the
  // server's UTF-8 goes through as it is.
  EXPECT_EQ(JsonText("caf\xe9"), R"("caf\u00e9")");
  EXPECT_EQ(JsonUtf8Text("caf\xc3\xa9"), "\"caf\xc3\xa9\"");
  EXPECT_EQ(JsonText(std::string("\x01\x7f", 2)), R"("\u0001\u007f")");
}

TEST(Json, WhatIsWrittenReadsBackTheSame) {
  JsonWriter json;
  json.BeginObject();
  json.Number("whole", 1799121249);
  json.Number("fraction", 0.1);
  json.Number("nan", 0.0 / 0.0);
  json.Bool("on", true);
  json.Text("name", "a\"b\\<c>\t\xe9");
  json.BeginArray("list");
  json.Number("", -5);
  json.Text("", "");
  json.EndArray();
  json.EndObject();
  JsonValue back = ParseJson(json.Out);
  ASSERT_EQ(back.What, JsonValue::Object) << json.Out;
  EXPECT_EQ(back["whole"].Value, 1799121249);
  EXPECT_EQ(back["whole"].Chars, "1799121249");
  EXPECT_EQ(back["fraction"].Value, 0.1);
  EXPECT_EQ(back["nan"].What, JsonValue::Null);
  EXPECT_TRUE(back["on"].Flag);
  EXPECT_EQ(back["name"].Chars, "a\"b\\<c>\t\xc3\xa9");
  EXPECT_EQ(back["list"][0].Value, -5);
  EXPECT_EQ(back["list"][1].What, JsonValue::Text);
  EXPECT_FALSE(back["absent"].Present());
  EXPECT_FALSE(back["list"][2].Present());
}

TEST(Json, TheReaderTakesPlainJsonOnly) {
  const struct {
    const char* Text;
    bool Read;
  } cases[] = {
      {R"({"a":1,"b":[true,false,null],"c":{"d":"\u00e9\ud83d\ude00"}})", true},
      {" [ 1 , -0.5e+3 ] ", true},
      {"", false},
      {"{", false},
      {R"({"a":1} x)", false},          // something after the value
      {R"({"a":01})", false},           // not a JSON number
      {R"({"a":1.})", false},
      {R"({"a":.5})", false},
      {R"({"a":+1})", false},
      {R"({"a":NaN})", false},
      {"{\"a\":\"line\nbreak\"}", false},  // a control character in a text
      {R"({"a":"\x41"})", false},       // no such escape
      {R"({"a":"\ud800"})", false},     // half a character
      {R"({"a":"\udc00x"})", false},
      {R"({a:1})", false},
      {R"({"a":1,})", false},
      {"[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[1]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]",
       false},  // nested deeper than anything of ours
  };
  for (const auto& c : cases) EXPECT_EQ(ParseJson(c.Text).Present(), c.Read) << c.Text;
  EXPECT_EQ(ParseJson(R"({"a":"\ud83d\ude00"})")["a"].Chars, "\xf0\x9f\x98\x80");
}
