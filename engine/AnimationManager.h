// The timelines of one layout document: sequences, each a duration and tracks that move one
// property of one node of the document through keyframes. Running a sequence first blends
// every track from the node's present value to the sequence's start over the tween duration,
// then plays the keyframes; when it ends the completion callback runs, and it may start a
// sequence again (the callback runs after the sequence is over, so the new run is a fresh
// one). Numbers are interpolated linearly between keyframes; visibility jumps at each key.
//
// The manager is the user object of the document's root, so it lives as long as the root; it
// runs on the root's schedule and therefore pauses while the root is off stage.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/Ref.h"

namespace engine {

class Node;

class AnimationManager : public Ref {
public:
    enum class Property { POSITION, SCALE, ROTATION, OPACITY, VISIBLE, COLOR };

    struct Keyframe {
        float time = 0.0f;
        // POSITION and SCALE two numbers, COLOR three, the others one (VISIBLE: 0 or 1).
        std::vector<float> value;
    };
    struct Track {
        Node* node = nullptr;
        Property property = Property::POSITION;
        // In time order, each time within the sequence.
        std::vector<Keyframe> keys;
    };
    struct Sequence {
        int id = 0;
        std::string name;
        float duration = 0.0f;
        std::vector<Track> tracks;
    };

    static constexpr int NO_SEQUENCE = -1;

    // How many numbers a keyframe of `property` holds.
    static std::size_t valueSize(Property property);

    // Attaches itself to `root` as its user object; the tracks' nodes must lie in its tree.
    static AnimationManager* create(Node* root);

    void addSequence(Sequence sequence);
    const std::vector<Sequence>& getSequences() const { return _sequences; }
    Node* getRoot() const { return _root; }

    // False, with a log line, when the document has no such sequence.
    bool runSequence(int id, float tweenDuration = 0.0f);
    bool runSequence(const std::string& name, float tweenDuration = 0.0f);
    // Stops the running sequence where it is; no completion.
    void stop();
    int getRunningSequenceId() const;
    int getLastCompletedSequenceId() const { return _lastCompleted; }

    void setCompletionCallback(std::function<void()> callback) {
        _completion = std::move(callback);
    }

private:
    explicit AnimationManager(Node* root) : _root(root) {}
    bool start(std::size_t index, float tweenDuration);
    void advance(float dt);
    void apply(float time);
    void blend(float progress);

    Node* _root;
    std::vector<Sequence> _sequences;
    static constexpr std::size_t kNotRunning = static_cast<std::size_t>(-1);

    std::size_t _running = kNotRunning;
    float _elapsed = 0.0f;
    float _tween = 0.0f;
    // Per track of the running sequence, the value each node had when the sequence started.
    std::vector<std::vector<float>> _tweenStarts;
    int _lastCompleted = NO_SEQUENCE;
    std::function<void()> _completion;
};

}  // namespace engine
