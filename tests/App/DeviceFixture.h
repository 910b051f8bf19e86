// The hub's fixture on a device: a view of the given frame size showing the design height, the
// shipped skin atlas in the sprite-frame cache, fingers to put on the screen, and screens that
// only record that they were opened.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "HubFixture.h"
#include "engine/Director.h"
#include "engine/GLView.h"
#include "engine/Node.h"
#include "engine/SpriteFrameCache.h"
#include "support/EngineFixture.h"

class DeviceFixture : public HubFixture {
protected:
    explicit DeviceFixture(engine::Size frame = {852, 640}) : frame_(frame) {}

    void SetUp() override {
        HubFixture::SetUp();
        engine::GLView* view = engine::GLView::createWithFrameSize("device", frame_);
        view->setDesignResolutionSize(852, 640, engine::ResolutionPolicy::FIXED_HEIGHT);
        engine::Director::getInstance()->setOpenGLView(view);
        ASSERT_TRUE(engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(
            "res/skin/default.plist"));
    }

    static void frame(int frames = 1) { stepTestEngine(1.0f / 60, frames); }
    // Frames until `done` holds after one; the number run, or -1 when it never held within `most`.
    static int framesUntil(const std::function<bool()>& done, int most = 600) {
        for (int frames = 1; frames <= most; ++frames) {
            frame();
            if (done()) {
                return frames;
            }
        }
        return -1;
    }
    static engine::Size visibleSize() { return engine::Director::getInstance()->getVisibleSize(); }

    // One finger: down, moved, up. touchUp moves to where it lifts first; touchEnd only lifts.
    static void touchDown(const engine::Vec2& at, int finger = 1) {
        view().handleTouchesBegin({{finger, at}});
    }
    static void touchMove(const engine::Vec2& to, int finger = 1) {
        view().handleTouchesMove({{finger, to}});
    }
    static void touchEnd(const engine::Vec2& at, int finger = 1) {
        view().handleTouchesEnd({{finger, at}});
    }
    static void touchUp(const engine::Vec2& at, int finger = 1) {
        touchMove(at, finger);
        touchEnd(at, finger);
    }
    static void tap(const engine::Vec2& at) {
        touchDown(at);
        touchUp(at);
    }

    // The screen `screen` becomes an empty node that writes `name` into opened_.
    void recordOpening(GameManager::Screen screen, const std::string& name) {
        screens().setScreenFactory(screen, [this, name] {
            opened_.push_back(name);
            return engine::Node::create();
        });
    }

    std::vector<std::string> opened_;

private:
    static engine::GLView& view() { return *engine::Director::getInstance()->getOpenGLView(); }

    engine::Size frame_;
};
