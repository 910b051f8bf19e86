/*
 * Plays keyframed sequences on node properties. A start records each track's present value and
 * schedules advance(), which first blends from those values to the sequence's opening state and
 * then applies the keyframes at the time left over. Property values travel as float vectors:
 * valueOf() reads them from a node, mix() interpolates them, and assign() writes them back. At the
 * end the manager stops itself before it calls the completion callback.
 */
#include "engine/AnimationManager.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "engine/Log.h"
#include "engine/Node.h"

namespace engine {
namespace {

const char* const kScheduleKey = "AnimationManager";

std::uint8_t toByte(float value) {
    // Clamping comes before the conversion, since an out-of-range value would not fit the byte:
    // 300 gives 255, -4 gives 0, and 127.5 rounds to 128.
    return static_cast<std::uint8_t>(std::lround(std::min(255.0f, std::max(0.0f, value))));
}

// The order and count of the numbers must match what assign() reads and what valueSize() reports,
// because mix() pairs them by position.
std::vector<float> valueOf(const Node* node, AnimationManager::Property property) {
    using Property = AnimationManager::Property;
    switch (property) {
        case Property::POSITION:
            return {node->getPositionX(), node->getPositionY()};
        case Property::SCALE:
            return {node->getScaleX(), node->getScaleY()};
        case Property::ROTATION:
            return {node->getRotation()};
        case Property::OPACITY:
            return {static_cast<float>(node->getOpacity())};
        case Property::VISIBLE:
            return {node->isVisible() ? 1.0f : 0.0f};
        case Property::COLOR: {
            const Color3B& color = node->getColor();
            return {static_cast<float>(color.r), static_cast<float>(color.g),
                    static_cast<float>(color.b)};
        }
    }
    return {};
}

void assign(Node* node, AnimationManager::Property property, const std::vector<float>& value) {
    using Property = AnimationManager::Property;
    switch (property) {
        case Property::POSITION:
            node->setPosition(value[0], value[1]);
            break;
        case Property::SCALE:
            node->setScale(value[0], value[1]);
            break;
        case Property::ROTATION:
            node->setRotation(value[0]);
            break;
        case Property::OPACITY:
            node->setOpacity(toByte(value[0]));
            break;
        case Property::VISIBLE:
            // Visibility is stored as 0 or 1, so the halfway point separates the two.
            node->setVisible(value[0] >= 0.5f);
            break;
        case Property::COLOR:
            node->setColor(Color3B(toByte(value[0]), toByte(value[1]), toByte(value[2])));
            break;
    }
}

std::vector<float> mix(const std::vector<float>& from, const std::vector<float>& to,
                       float progress) {
    // The result takes the length of `to`, so `from` must hold at least as many numbers.
    std::vector<float> value(to.size());
    for (std::size_t i = 0; i < to.size(); ++i) {
        value[i] = from[i] + (to[i] - from[i]) * progress;
    }
    return value;
}

// The track's value at `time`: the first key's before it, the last key's after it.
std::vector<float> valueAt(const AnimationManager::Track& track, float time) {
    const auto& keys = track.keys;
    // This finds the first key strictly later than `time`, so a time exactly on a key takes that
    // key's value, and of several keys at one time the last wins. A track needs at least one key,
    // as front() is read without a check.
    const auto next = std::upper_bound(
        keys.begin(), keys.end(), time,
        [](float wanted, const AnimationManager::Keyframe& key) { return wanted < key.time; });
    if (next == keys.begin()) {
        return keys.front().value;
    }
    const auto& previous = *(next - 1);
    if (next == keys.end() || track.property == AnimationManager::Property::VISIBLE) {
        return previous.value;
    }
    const float span = next->time - previous.time;
    // With keys 10 at 1 s and 20 at 3 s, time 1.5 gives progress 0.25 and the value 12.5.
    return mix(previous.value, next->value, span > 0.0f ? (time - previous.time) / span : 1.0f);
}

}  // namespace

std::size_t AnimationManager::valueSize(Property property) {
    switch (property) {
        case Property::POSITION:
        case Property::SCALE:
            return 2;
        case Property::COLOR:
            return 3;
        case Property::ROTATION:
        case Property::OPACITY:
        case Property::VISIBLE:
            return 1;
    }
    return 1;
}

AnimationManager* AnimationManager::create(Node* root) {
    if (!root) {
        return nullptr;
    }
    auto* manager = new (std::nothrow) AnimationManager(root);
    if (manager) {
        root->setUserObject(manager);
    }
    return finishCreate(manager, manager != nullptr);
}

void AnimationManager::addSequence(Sequence sequence) { _sequences.push_back(std::move(sequence)); }

int AnimationManager::getRunningSequenceId() const {
    return _running == kNotRunning ? NO_SEQUENCE : _sequences[_running].id;
}

bool AnimationManager::runSequence(int id, float tweenDuration) {
    // If several sequences share an id, the first one added runs.
    for (std::size_t index = 0; index < _sequences.size(); ++index) {
        if (_sequences[index].id == id) {
            return start(index, tweenDuration);
        }
    }
    log("AnimationManager: no sequence with id %d", id);
    return false;
}

bool AnimationManager::runSequence(const std::string& name, float tweenDuration) {
    for (std::size_t index = 0; index < _sequences.size(); ++index) {
        if (_sequences[index].name == name) {
            return start(index, tweenDuration);
        }
    }
    log("AnimationManager: no sequence named %s", name.c_str());
    return false;
}

bool AnimationManager::start(std::size_t index, float tweenDuration) {
    _running = index;
    _elapsed = 0.0f;
    _tween = std::max(0.0f, tweenDuration);
    _tweenStarts.clear();
    for (const Track& track : _sequences[index].tracks) {
        // The values are taken before anything is applied, one per track in track order, so
        // blend() can use the same index for both lists.
        _tweenStarts.push_back(valueOf(track.node, track.property));
    }
    // Without a tween the opening state shows at once instead of waiting for the first scheduled
    // step.
    if (_tween <= 0.0f) {
        apply(0.0f);
    }
    _root->schedule([this](float dt) { advance(dt); }, kScheduleKey);
    return true;
}

void AnimationManager::stop() {
    _running = kNotRunning;
    _root->unschedule(kScheduleKey);
}

void AnimationManager::advance(float dt) {
    // The kNotRunning marker is no valid index into _sequences, so nothing below may run with it.
    if (_running == kNotRunning) {
        return;
    }
    _elapsed += dt;
    if (_elapsed < _tween) {
        blend(_elapsed / _tween);
        return;
    }
    const Sequence& sequence = _sequences[_running];
    // Time beyond the tween carries into the keyframes: a tween of 0.2 s with 0.25 s elapsed plays
    // them at 0.05 s.
    const float time = _elapsed - _tween;
    // Capping the time makes the last step land on the sequence's end state, however long the
    // frame was.
    apply(std::min(time, sequence.duration));
    if (time < sequence.duration) {
        return;
    }
    _lastCompleted = sequence.id;
    // Stopping comes before the callback; done afterwards, it would cancel a sequence the callback
    // had just started.
    stop();
    // The callback may start a sequence, even this one, or release the root.
    retain();
    if (_completion) {
        _completion();
    }
    release();
}

void AnimationManager::apply(float time) {
    for (const Track& track : _sequences[_running].tracks) {
        assign(track.node, track.property, valueAt(track, time));
    }
}

void AnimationManager::blend(float progress) {
    const auto& tracks = _sequences[_running].tracks;
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        const std::vector<float> target = valueAt(tracks[i], 0.0f);
        // Half-visible does not exist, so visibility takes its opening value from the first blend
        // step on.
        const bool jumps = tracks[i].property == Property::VISIBLE;
        assign(tracks[i].node, tracks[i].property,
               jumps ? target : mix(_tweenStarts[i], target, progress));
    }
}

}  // namespace engine
