// The view the game draws into, headless: a frame size (the screen in pixels), the design
// resolution with its policy, and the entry points through which touches and keys arrive
// (tests inject them here).
//
// Policies, with frame F, design D and scales F/D per axis: EXACT_FIT stretches each axis;
// SHOW_ALL and NO_BORDER use the smaller and the larger scale (NO_BORDER crops, so the visible
// area is F / scale, centred in the design); FIXED_HEIGHT keeps the whole design height and
// widens or narrows the design width to F.width / scale; FIXED_WIDTH does the same the other
// way round.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/EventKeyboard.h"
#include "engine/Ref.h"
#include "engine/Types.h"

namespace engine {

class Touch;

enum class ResolutionPolicy { EXACT_FIT, NO_BORDER, SHOW_ALL, FIXED_HEIGHT, FIXED_WIDTH };

// What the app asks of its drawing surface; recorded only.
struct GLContextAttrs {
    int redBits = 8;
    int greenBits = 8;
    int blueBits = 8;
    int alphaBits = 8;
    int depthBits = 24;
    int stencilBits = 8;
};

// One finger in an injected touch event, in world points.
struct TouchPoint {
    int id;
    Vec2 location;
};

class GLView : public Ref {
public:
    // The frame starts as 852 x 640 pixels.
    static GLView* create(const std::string& viewName);
    static GLView* createWithFrameSize(const std::string& viewName, const Size& frameSize);
    ~GLView() override;

    static void setGLContextAttrs(const GLContextAttrs& attributes);
    static GLContextAttrs getGLContextAttrs();

    const std::string& getViewName() const { return _viewName; }
    void setFrameSize(float width, float height);
    const Size& getFrameSize() const { return _frameSize; }
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    // The design size after the policy adjusted it: the window size of the director.
    const Size& getDesignResolutionSize() const { return _designSize; }
    ResolutionPolicy getResolutionPolicy() const { return _policy; }
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    float getScaleX() const { return _scaleX; }
    float getScaleY() const { return _scaleY; }
    // Where the design area lies in the frame, in pixels.
    const Rect& getViewPortRect() const { return _viewPort; }

    // Touch input, as the platform delivers it: a touch keeps one object from its beginning
    // to its end; points whose id does not fit the phase are ignored.
    void handleTouchesBegin(const std::vector<TouchPoint>& points);
    void handleTouchesMove(const std::vector<TouchPoint>& points);
    void handleTouchesEnd(const std::vector<TouchPoint>& points);
    void handleTouchesCancel(const std::vector<TouchPoint>& points);
    void handleKeyPressed(EventKeyboard::KeyCode keyCode);
    void handleKeyReleased(EventKeyboard::KeyCode keyCode);

private:
    explicit GLView(const std::string& viewName);
    void updateDesignResolution();
    // The active touches of `points`, moved to their new locations; finishing ends them.
    std::vector<Touch*> moveTouches(const std::vector<TouchPoint>& points, bool finishing);
    void finishTouches(const std::vector<TouchPoint>& points, bool cancelled);

    std::string _viewName;
    Size _frameSize{852.0f, 640.0f};
    Size _requestedDesignSize;
    Size _designSize;
    ResolutionPolicy _policy = ResolutionPolicy::SHOW_ALL;
    float _scaleX = 1.0f;
    float _scaleY = 1.0f;
    Rect _viewPort;
    std::map<int, Touch*> _activeTouches;
};

}  // namespace engine
