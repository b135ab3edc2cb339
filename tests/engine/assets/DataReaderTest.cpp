/*
 * Reads small JSON documents through DataReader and checks both the values and the faults gathered
 * on the way. A faulty read does not stop the reading: it appends an entry to the DataErrors given
 * when the document was made, in the order the reads happen. The tests therefore depend on reading
 * good fields first and faulty ones after.
 */
#include <gtest/gtest.h>

#include "engine/assets/DataReader.h"

using namespace engine;

TEST(DataReader, ReadsValuesAndReportsEveryFaultWithItsPlace) {
  DataErrors errors;
  auto doc = DataReader::FromText(R"({
    "name": "level 1", "reward": 150, "speed": 2.5, "tutorial": true,
    "spawn": [1, 0, -2], "tint": "#ff8000",
    "waves": [ {"count": 3}, {"count": -3}, {"count": "many"} ],
    "kind": "Helmet"
  })", "levels/level1.json", errors);
  EXPECT_EQ(doc["name"].String(), "level 1");
  EXPECT_EQ(doc["reward"].Int(0, 100000), 150);
  EXPECT_FLOAT_EQ(doc["speed"].Float(0, 10), 2.5f);
  EXPECT_TRUE(doc["tutorial"].Bool());
  EXPECT_EQ(doc["spawn"].Vec3(), Vector3(1, 0, -2));
  Color tint = doc["tint"].Colour();
  EXPECT_FLOAT_EQ(tint.r, 1.0f);
  // The green byte 80 is 128 in decimal, so the channel is 128/255, about 0.502.
  EXPECT_NEAR(tint.g, 128.0f / 255.0f, 1e-6f);
  // The result is the position in the list given here, so reordering the list changes the number.
  EXPECT_EQ(doc["kind"].Choice({"Armor", "Kit", "Weapon", "Helmet"}), 3);
  EXPECT_TRUE(errors.ok());

  int total = 0;
  // The counts are 3, -3 and "many". The last two are reported and add nothing, so the total stays
  // 3.
  for (const auto& wave : doc["waves"].Elements()) total += wave["count"].Int(0, 100);
  EXPECT_EQ(total, 3);
  // An absent field with a fallback is no fault; the error count below relies on that.
  EXPECT_EQ(doc["missing"].IntOr(7), 7);
  doc["absent"].Float();

  ASSERT_EQ(errors.errors().size(), 3u);
  EXPECT_EQ(errors.errors()[0].ToString(),
            "levels/level1.json: waves[1].count: expected a whole number from 0 to 100, found -3");
  EXPECT_EQ(errors.errors()[1].place, "waves[2].count");
  EXPECT_NE(errors.errors()[1].what.find("the text \"many\""), std::string::npos);
  EXPECT_EQ(errors.errors()[2].ToString(), "levels/level1.json: absent: expected a number, found nothing");
}

TEST(DataReader, MalformedOrMissingFilesAreOneErrorAndReadAsEmpty) {
  DataErrors errors;
  auto bad = DataReader::FromText("{ \"a\": ", "broken.json", errors);
  EXPECT_FALSE(bad.Has("a"));
  ASSERT_EQ(errors.errors().size(), 1u);
  EXPECT_NE(errors.errors()[0].what.find("not valid JSON"), std::string::npos);
  DataFolder::SetRoot("/nonexistent-folder");
  auto missing = DataReader::Open("scenes.json", errors);
  // The same error list is passed again, so the unreadable file adds a second entry to the first.
  EXPECT_EQ(errors.errors().size(), 2u);
  EXPECT_EQ(missing.Size(), 0u);
  DataFolder::SetRoot({});
}
