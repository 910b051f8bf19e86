// The process-wide loading spinner: shown in the overlay slot while screens wait for server data,
// optionally with all input blocked. Requests nest: the spinner goes with the last finish.
// Main thread only.
#pragma once

#include "Util/CCSafeObject.h"
#include "Util/ISingleton.h"
#include "engine/Action.h"
#include "engine/Sprite.h"

class LoadingPop : public ISingleton<LoadingPop> {
public:
    // Frame time after which input blocked by a start is given back though no finish came:
    // longer than the 30 s in which every server query is answered or dropped.
    static constexpr float kBlockingSafetySeconds = 35.0f;

    // Makes the spinner from the sprite frame "Loading.png"; without the frame (its atlas not
    // loaded yet) the spinner shows nothing, and depth and input work as ever.
    LoadingPop();
    // Takes its spinner and its block with it.
    ~LoadingPop();
    LoadingPop(const LoadingPop&) = delete;
    LoadingPop& operator=(const LoadingPop&) = delete;

    // One request more; `block` turns all input off until the depth is back to 0.
    void startLoading(bool block);
    // One request less; the last one hides the spinner and gives input back.
    void finishLoading();
    // Hides the spinner, forgets every request and gives input back.
    void clear();

private:
    void armSafetyTimeout();
    void disarmSafetyTimeout();

    CCSafeObject<engine::Sprite> _sprite;
    CCSafeObject<engine::Action> _action;
    int _depth = 0;
};
