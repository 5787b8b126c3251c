#pragma once

#include <string>
#include <vector>

#include "Classes/Base/KwVisibleRect.h"
#include "Classes/COM/Tool.h"
#include "Classes/Layers/GameLayer.h"
#include "engine/render/TextureCache.h"
#include "game/model/ModelFixture.h"

// The grooming layer on a small 3:4 frame whose world is the 768 x 1024 design area (R = D =
// 768), so tray slots, the model and world points line up with the design numbers. The model
// image is 768 wide and placed bottom-centred, so model space is world space here.
class GroomTest : public ModelTest {
public:
    static void SetUpTestSuite() {
        s_platform = scenario::openStage({96, 128, 768, 1024});
        useFrame(engine::Size(96, 128));
    }
    // The fitting results the tray reads; the GL frame itself stays as it is.
    static void useFrame(const engine::Size& frame) {
        KwVisibleRect::setupVisibleRect(frame, engine::Size(768, 1024));
    }

protected:
    GameLayer* makeLayer(int model = 1) {
        Common::shareCommon()->selectedModel = model;
        GameLayer* layer = GameLayer::create();
        if (layer) {
            m_scene->addChild(layer);
        }
        return layer;
    }

    Tool* tool(GameLayer* layer, int id) const {
        for (const auto& t : layer->getTools()) {
            if (t->toolId == id) {
                return t.get();
            }
        }
        return nullptr;
    }
    // A point well inside the tool's tray picture.
    static engine::Vec2 onTool(const Tool* t) {
        return t->getPosition() + engine::Vec2(0, t->getContentSize().height * 0.5f);
    }

    // Touches through the platform at world points (frame pixels are world / 8, y down).
    static void began(engine::Vec2 p) { s_platform->touchBegan(0, p.x / 8, (1024 - p.y) / 8); }
    static void moved(engine::Vec2 p) { s_platform->touchMoved(0, p.x / 8, (1024 - p.y) / 8); }
    static void ended(engine::Vec2 p) { s_platform->touchEnded(0, p.x / 8, (1024 - p.y) / 8); }

    // Turns the tray to page k and lets the slide finish.
    static void showPage(GameLayer* layer, int k) {
        while (layer->page < k) {
            layer->addGameLayerPage();
        }
        while (layer->page > k) {
            layer->reduceGameLayerPage();
        }
        advance(0.3);
    }

    // Picks up the tool from its page and moves the finger so that the reference point lands
    // on each of the targets in turn. Returns the finger position.
    engine::Vec2 pickAndDrag(GameLayer* layer, int id, const std::vector<engine::Vec2>& targets) {
        Tool* t = tool(layer, id);
        showPage(layer, t->page);
        engine::Vec2 finger = onTool(t);
        began(finger);
        for (const engine::Vec2& target : targets) {
            finger = finger + (target - layer->getReferencePoint());
            moved(finger);
        }
        return finger;
    }

    static bool showsPicture(engine::Sprite* sprite, const std::string& file) {
        return sprite && sprite->getTexture() == engine::TextureCache::getInstance().addImage(file);
    }
    int played(const std::string& name) const { return effectsPlayed({name}); }
    // The line that stops the last effect started for the sound name ("" when none started).
    std::string stopOfLast(const std::string& name) const {
        const std::string file = cpp_cgame::AudioEngine::sharedEngine()->fileForSoundName(name);
        std::string id;
        for (const std::string& line : m_audio->lines()) {
            const std::string head = "playEffect Music/" + file + " ";
            if (!file.empty() && line.rfind(head, 0) == 0) {
                id = line.substr(head.size());
            }
        }
        return id.empty() ? "" : "stopEffect - " + id;
    }
    bool hasLine(const std::string& wanted) const {
        for (const std::string& line : m_audio->lines()) {
            if (line == wanted) {
                return true;
            }
        }
        return false;
    }
    int hums() const { return effectsPlayed(scenario::numberedNames("Hum", 10, "Music")); }
};
