/*
 * Checks that the model's parts turn a state or item number into the right picture file and show
 * it through a single sprite. A test picks the skin through the shared Common object, creates a
 * part, calls display() and hands the node to expectShows, which compares the sprite's texture
 * with the cached one for the expected file. The skin has to be set before the display() call that
 * depends on it. The last test covers a model without a name, a missing picture and a detached
 * sprite, each followed by a display() that works again.
 */
#include <string>

#include "Classes/COM/Cap.h"
#include "Classes/COM/Clothes.h"
#include "Classes/COM/Eye.h"
#include "Classes/COM/Glasses.h"
#include "Classes/COM/HeadWear.h"
#include "Classes/COM/Mouth.h"
#include "Classes/COM/THair.h"
#include "ModelFixture.h"
#include "engine/base/Log.h"
#include "support/FailureListener.h"

using engine::Size;
using engine::Vec2;

namespace {

// The node shows exactly the named file: its one sprite has that file's texture, the node has
// the picture's size and the sprite sits at its centre.
void expectShows(TargetNode* node, const std::string& file) {
    // A failed ASSERT leaves this helper only and the calling test runs on. It also keeps the
    // lines below from using a null sprite.
    ASSERT_NE(node->displaySprite, nullptr) << file;
    // The lookup by full path reads the cache and loads nothing. A null result therefore means
    // display() never loaded the file, which addImage would hide by loading it here.
    engine::Texture2D* texture = engine::TextureCache::getInstance().getTextureForKey(
        engine::FileUtils::getInstance().fullPathForFilename(file));
    ASSERT_NE(texture, nullptr) << file << " was never loaded";
    EXPECT_EQ(node->displaySprite->getTexture(), texture) << file;
    const Size size = texture->getContentSize();
    EXPECT_EQ(node->getContentSize(), size) << file;
    EXPECT_EQ(node->displaySprite->getPosition(), Vec2(size.width * 0.5f, size.height * 0.5f));
    // A count of one proves that changing the picture left no second sprite on the node.
    EXPECT_EQ(node->getChildrenCount(), 1u) << file;
}

}  // namespace

TEST_F(ModelTest, PartsNameTheirImagesPerSkinAndState) {
    struct Face {
        int model;
        const char* letter;
    };
    for (const Face face : {Face{1, "w"}, Face{2, "y"}, Face{3, "b"}}) {
        SCOPED_TRACE(face.letter);
        // The skin is shared state, so it is written before the parts are created and displayed.
        // With model 2, kEyeL must give y_eye_l.png.
        Common::shareCommon()->selectedModel = face.model;
        const std::string l = face.letter;

        engine::RefPtr<Eye> eye(Eye::create());
        const std::pair<EyeState, std::string> eyes[] = {{kEyeNormal, l + "_eye.png"},
                                                         {kEyeL, l + "_eye_l.png"},
                                                         {kEyeR, l + "_eye_r.png"},
                                                         {kEyeC, l + "_eye_c.png"}};
        for (const auto& [state, file] : eyes) {
            eye->display(state);
            EXPECT_EQ(eye->getDisplayName(), file);
            expectShows(eye, file);
        }

        engine::RefPtr<Mouth> mouth(Mouth::create());
        const std::pair<MouthState, std::string> mouths[] = {{kMouthNormal, l + "_mouth.png"},
                                                             {kMouthPain, l + "_pain.png"},
                                                             {kMouthSmile, l + "_smile.png"}};
        for (const auto& [state, file] : mouths) {
            mouth->display(state);
            EXPECT_EQ(mouth->getDisplayName(), file);
            expectShows(mouth, file);
        }

        engine::RefPtr<THair> hair(THair::create());
        for (int n = 1; n <= 9; ++n) {
            // Styles 1 to 8 use the same file for every skin, while style 9 has one per model: for
            // model 3, style 8 is hair_08.png and style 9 is hair_09_3.png.
            const std::string file = n == 9 ? "hair_09_" + std::to_string(face.model) + ".png"
                                            : "hair_0" + std::to_string(n) + ".png";
            hair->display(n);
            EXPECT_EQ(hair->getDisplayName(), file);
            expectShows(hair, file);
        }

        engine::RefPtr<People> people(People::create());
        people->display();
        expectShows(people, l + "_model.png");
    }
}

TEST_F(ModelTest, ItemsPrintTheirNumberAfterUnderscoreZero) {
    struct Item {
        // A borrowed pointer: the RefPtr locals below keep the nodes alive while the table is in
        // use.
        TargetNode* node;
        // A plain function pointer, which the lambdas below convert to because they capture
        // nothing. Each casts the node back to its concrete type to reach that type's
        // display(int).
        void (*show)(TargetNode*, int);
        const char* prefix;
        int count;
    };
    engine::RefPtr<Glasses> glasses(Glasses::create());
    engine::RefPtr<Cap> cap(Cap::create());
    engine::RefPtr<HeadWear> headWear(HeadWear::create());
    engine::RefPtr<Clothes> clothes(Clothes::create());
    const Item items[] = {
        {glasses, [](TargetNode* n, int i) { static_cast<Glasses*>(n)->display(i); }, "glasses",
         10},
        {cap, [](TargetNode* n, int i) { static_cast<Cap*>(n)->display(i); }, "hat", 14},
        {headWear, [](TargetNode* n, int i) { static_cast<HeadWear*>(n)->display(i); },
         "accessories", 7},
        {clothes, [](TargetNode* n, int i) { static_cast<Clothes*>(n)->display(i); }, "clothes",
         12},
    };
    for (const Item& item : items) {
        SCOPED_TRACE(item.prefix);
        // Created parts show nothing until their first display(), which shows item 1.
        EXPECT_EQ(item.node->displaySprite, nullptr);
        item.node->display();
        expectShows(item.node, std::string(item.prefix) + "_01.png");
        // Taken after the first display(), because there is no sprite before it. The loop compares
        // against this pointer to prove that later items change the texture and not the sprite.
        engine::Sprite* sprite = item.node->displaySprite;
        for (int n = 1; n <= item.count; ++n) {
            // The zero is a fixed part of the name, not padding to two digits: item 7 is
            // hat_07.png and item 14 is hat_014.png.
            const std::string file = std::string(item.prefix) + "_0" + std::to_string(n) + ".png";
            item.show(item.node, n);
            EXPECT_EQ(item.node->getDisplayName(), file);
            expectShows(item.node, file);
            EXPECT_EQ(item.node->displaySprite.get(), sprite) << "the one sprite is reused";
        }
    }
}

TEST_F(ModelTest, NodeWithoutNameOrImageShowsNothingAndRecovers) {
    // Names the two errors provoked on purpose here: the missing name comes from model 0, the
    // missing file from hairstyle 42.
    testsupport::ExpectedErrors expectedErrors({"lDisplayFrameName is NULL", "File not found"});
    engine::ScopedLogCapture log;
    // Model 0 is none of the three skins, so display() gets no file name and does not even create
    // a sprite.
    Common::shareCommon()->selectedModel = 0;
    engine::RefPtr<People> people(People::create());
    people->display();
    EXPECT_EQ(people->displaySprite, nullptr);
    EXPECT_EQ(people->getContentSize(), Size());
    EXPECT_TRUE(log.contains("TargetNode lDisplayFrameName is NULL"));

    Common::shareCommon()->selectedModel = 1;
    people->display();
    expectShows(people, "w_model.png");

    // An image that does not exist blanks the node instead of leaving the old picture.
    engine::RefPtr<THair> hair(THair::create());
    hair->display(2);
    // The name is built as for a real style, giving hair_042.png. The failed load must leave a
    // node of size zero, not the size of style 2.
    hair->display(42);
    EXPECT_EQ(hair->getContentSize(), Size());
    EXPECT_TRUE(log.contains("hair_042.png"));
    hair->display(3);
    expectShows(hair, "hair_03.png");

    // A detached image sprite is put back.
    hair->displaySprite->removeFromParent();
    // displaySprite still refers to the detached sprite. The child count of one in expectShows
    // proves that this call attaches it again.
    hair->display(4);
    expectShows(hair, "hair_04.png");
}
