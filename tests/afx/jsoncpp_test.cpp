/*
 * Confirms that JsonCpp turns well-formed text into typed members and refuses text that breaks
 * off.
 */
#include <json/json.h>

#include <gtest/gtest.h>

#include <memory>

TEST(JsonCpp, ReaderParsesPageCallback) {
  const std::string text = R"({"cmd":"useprop","propid":"12","count":3})";
  Json::CharReaderBuilder builder;
  std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
  Json::Value root;
  std::string errors;
  ASSERT_TRUE(reader->parse(text.data(), text.data() + text.size(), &root, &errors)) << errors;
  EXPECT_EQ("useprop", root["cmd"].asString());
  EXPECT_EQ(3, root["count"].asInt());
  // Indexing a missing key gives a null value instead of an error, so an absent member has to be
  // tested for.
  EXPECT_TRUE(root["missing"].isNull());
}

TEST(JsonCpp, MalformedTextIsRefused) {
  // Ends after the colon, where a value is required.
  const std::string text = R"({"cmd":)";
  Json::CharReaderBuilder builder;
  std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
  Json::Value root;
  std::string errors;
  EXPECT_FALSE(reader->parse(text.data(), text.data() + text.size(), &root, &errors));
}
