// What the battle's every-frame node calls cost in the stand-in engine: a label given the text
// it already shows, a drawing node cleared and drawn again, and z changes among many children.
// Each pass is reported beside a floor measured in the same run, with its heap allocations.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "engine/DrawNode.h"
#include "engine/Label.h"
#include "engine/Node.h"
#include "engine/ReleasePool.h"
#include "support/AllocationCounter.h"

namespace {

// Heap allocations per iteration, counted from its construction to its report: not the tests'
// LoopAllocations, which counts between its begin and end calls only.
class PassAllocations {
public:
    void report(benchmark::State& state) const {
        state.counters["allocs/pass"] =
            static_cast<double>(count_.made()) / static_cast<double>(state.iterations());
    }

private:
    AllocationCount count_;
};

// A player name of `length` characters, as the battle shows them.
std::string nameOf(std::int64_t length, char first) {
    std::string name(static_cast<std::size_t>(length), 'a');
    name[0] = first;
    return name;
}

engine::Label* battleLabel(const std::string& text) {
    engine::Label* label = engine::Label::createWithSystemFont(text, "Arial", 32);
    label->retain();
    label->enableOutline(engine::Color4B(255, 0, 0, 255), 2);
    return label;
}

void LabelSameText(benchmark::State& state) {
    const std::string name = nameOf(state.range(0), 'A');
    engine::Label* label = battleLabel(name);
    PassAllocations loop;
    for (auto _ : state) {
        label->setString(name);
        benchmark::DoNotOptimize(label->getContentSize());
    }
    loop.report(state);
    label->release();
}

// What an unchanged text cannot avoid: comparing it with the one shown.
void LabelSameTextFloor(benchmark::State& state) {
    const std::string name = nameOf(state.range(0), 'A');
    const std::string shown = name;
    PassAllocations loop;
    for (auto _ : state) {
        benchmark::DoNotOptimize(name == shown);
    }
    loop.report(state);
}

// Two names in turn: the layout that an unchanged text skips.
void LabelNewText(benchmark::State& state) {
    const std::string names[2] = {nameOf(state.range(0), 'A'), nameOf(state.range(0), 'B')};
    engine::Label* label = battleLabel(names[0]);
    PassAllocations loop;
    std::size_t turn = 0;
    for (auto _ : state) {
        label->setString(names[turn ^= 1]);
        benchmark::DoNotOptimize(label->getContentSize());
    }
    loop.report(state);
    label->release();
}

BENCHMARK(LabelSameText)->Arg(3)->Arg(20);
BENCHMARK(LabelSameTextFloor)->Arg(3)->Arg(20);
BENCHMARK(LabelNewText)->Arg(3)->Arg(20);

void LabelSameOutline(benchmark::State& state) {
    engine::Label* label = battleLabel(nameOf(20, 'A'));
    const engine::Color4B colour = engine::Color4B(255, 0, 0, 255);
    PassAllocations loop;
    for (auto _ : state) {
        label->enableOutline(colour, 2);
        benchmark::DoNotOptimize(label->getContentSize());
    }
    loop.report(state);
    label->release();
}

void LabelSameOutlineFloor(benchmark::State& state) {
    const engine::Color4B colour = engine::Color4B(255, 0, 0, 255);
    engine::Color4B shown = colour;
    int width = 2;
    PassAllocations loop;
    for (auto _ : state) {
        shown = colour;
        benchmark::DoNotOptimize(shown);
        benchmark::DoNotOptimize(width == 2);
    }
    loop.report(state);
}

BENCHMARK(LabelSameOutline);
BENCHMARK(LabelSameOutlineFloor);

// A pass of a ball's body: cleared, then `range(0)` rectangles.
void DrawNodeClearAndRects(benchmark::State& state) {
    engine::DrawNode* drawing = engine::DrawNode::create(2);
    drawing->retain();
    const auto count = static_cast<int>(state.range(0));
    auto pass = [&] {
        drawing->clear();
        for (int i = 0; i < count; ++i) {
            const auto x = static_cast<float>(i);
            drawing->drawRect({x, 0}, {x + 10, 10}, engine::Color4F::GRAY);
        }
    };
    pass();  // grows the command list
    PassAllocations loop;
    for (auto _ : state) {
        pass();
        benchmark::DoNotOptimize(drawing->getCommands().data());
    }
    loop.report(state);
    drawing->release();
}

// Recording the same rectangles as plain values in a list that keeps its room.
void DrawNodeClearAndRectsFloor(benchmark::State& state) {
    struct Rectangle {
        engine::Vec2 origin;
        engine::Vec2 destination;
        engine::Color4F color;
        float lineWidth;
    };
    std::vector<Rectangle> rectangles;
    const auto count = static_cast<int>(state.range(0));
    rectangles.reserve(static_cast<std::size_t>(count));
    PassAllocations loop;
    for (auto _ : state) {
        rectangles.clear();
        for (int i = 0; i < count; ++i) {
            const auto x = static_cast<float>(i);
            rectangles.push_back({{x, 0}, {x + 10, 10}, engine::Color4F::GRAY, 2.0f});
        }
        benchmark::DoNotOptimize(rectangles.data());
    }
    loop.report(state);
}

BENCHMARK(DrawNodeClearAndRects)->Arg(1)->Arg(100);
BENCHMARK(DrawNodeClearAndRectsFloor)->Arg(1)->Arg(100);

constexpr int kChangedChildren = 800;

// A parent with `range(0)` children at z 0, 1, 2, ..., of which the first 800 change.
class Family {
public:
    explicit Family(std::int64_t children) : parent_(engine::Node::create()) {
        parent_->retain();
        for (int z = 0; z < children; ++z) {
            parent_->addChild(engine::Node::create(), z);
        }
        engine::ReleasePool::getInstance().drain();
        changed_.assign(parent_->getChildren().begin(),
                        parent_->getChildren().begin() + kChangedChildren);
    }
    ~Family() { parent_->release(); }
    Family(const Family&) = delete;
    Family& operator=(const Family&) = delete;

    engine::Node* parent() const { return parent_; }
    const std::vector<engine::Node*>& changed() const { return changed_; }

private:
    engine::Node* parent_;
    std::vector<engine::Node*> changed_;
};

// Every changed child is given the z it already has, then the children are read.
void ZOrderUnchanged(benchmark::State& state) {
    Family family(state.range(0));
    PassAllocations loop;
    for (auto _ : state) {
        for (engine::Node* node : family.changed()) {
            node->setLocalZOrder(node->getLocalZOrder());
        }
        benchmark::DoNotOptimize(family.parent()->getChildren().data());
    }
    loop.report(state);
}

// A few balls overtake their neighbours: 16 pairs of children next to each other in the draw
// order swap their z, then the children are read.
void ZOrderFewSwaps(benchmark::State& state) {
    Family family(state.range(0));
    std::size_t start = 0;
    PassAllocations loop;
    for (auto _ : state) {
        const std::vector<engine::Node*>& ordered = family.parent()->getChildren();
        for (std::size_t pair = 0; pair < 16; ++pair) {
            const std::size_t place = (start + pair * 48) % (kChangedChildren - 1);
            engine::Node* lower = ordered[place];
            engine::Node* upper = ordered[place + 1];
            const int z = lower->getLocalZOrder();
            lower->setLocalZOrder(upper->getLocalZOrder());
            upper->setLocalZOrder(z);
        }
        start = (start + 7) % kChangedChildren;
        benchmark::DoNotOptimize(family.parent()->getChildren().data());
    }
    loop.report(state);
}

// Every changed child gets a new z each pass (the ranks rotate), then the children are read.
void ZOrderAllNew(benchmark::State& state) {
    Family family(state.range(0));
    int shift = 0;
    PassAllocations loop;
    for (auto _ : state) {
        shift = (shift + 1) % kChangedChildren;
        int index = 0;
        for (engine::Node* node : family.changed()) {
            node->setLocalZOrder((index++ + shift) % kChangedChildren);
        }
        benchmark::DoNotOptimize(family.parent()->getChildren().data());
    }
    loop.report(state);
}

// The worst case: every changed child gets a z in no relation to its last one.
void ZOrderShuffled(benchmark::State& state) {
    Family family(state.range(0));
    std::vector<std::vector<int>> orders(8, std::vector<int>(kChangedChildren));
    std::mt19937 random(20240611);
    for (std::vector<int>& order : orders) {
        std::iota(order.begin(), order.end(), 0);
        std::shuffle(order.begin(), order.end(), random);
    }
    std::size_t turn = 0;
    PassAllocations loop;
    for (auto _ : state) {
        const std::vector<int>& order = orders[turn++ % orders.size()];
        for (int index = 0; index < kChangedChildren; ++index) {
            family.changed()[static_cast<std::size_t>(index)]->setLocalZOrder(
                order[static_cast<std::size_t>(index)]);
        }
        benchmark::DoNotOptimize(family.parent()->getChildren().data());
    }
    loop.report(state);
}

// The same 800 children given a position each instead.
void ZOrderFloorSetPosition(benchmark::State& state) {
    Family family(state.range(0));
    float x = 0.0f;
    PassAllocations loop;
    for (auto _ : state) {
        x += 1.0f;
        for (engine::Node* node : family.changed()) {
            node->setPosition(x, 1.0f);
        }
        benchmark::DoNotOptimize(family.parent()->getChildren().data());
    }
    loop.report(state);
}

BENCHMARK(ZOrderUnchanged)->Arg(1000)->Arg(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(ZOrderFewSwaps)->Arg(1000)->Arg(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(ZOrderAllNew)->Arg(1000)->Arg(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(ZOrderShuffled)->Arg(1000)->Arg(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(ZOrderFloorSetPosition)->Arg(1000)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace
