// The practice world's rules: placement, movement across the wrapping edges, splitting,
// ejecting, merging, eating and the standings. Every walk goes in id order, so that a run
// depends on nothing but the start value and the calls.
#include "tools/practice/PracticeWorld.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "tools/WrappedDelta.h"

namespace {

// Simulates the practice world: players and objects live in two maps by id, requests change them
// between steps, and step moves the time on. In a step the bots choose a course, objects move, own
// balls merge or are pushed apart, and then balls eat what they cover. Merging and eating only set
// a mass to 0; the object stays in _objects until removeEmptied, so that references and walks stay
// valid meanwhile. Random values come from one generator, so the order of the draws is part of the
// result. What players did gathers in _actions until takeActions.
constexpr float kPi = 3.14159265358979f;
constexpr float kRadiusPerRootMass = 4;
constexpr float kBaseSpeed = 500;
// Launch speeds of split halves, burst pieces and ejected mass; a launch loses 3 times its
// speed a second, so it carries about a third of its speed in units.
constexpr float kSplitLaunch = 700;
constexpr float kEjectLaunch = 600;
constexpr float kLaunchDrag = 3;
// A player's balls drift together at this share of their speed.
constexpr float kGatherShare = 0.5f;
constexpr std::uint32_t kVirusColor = 0x33DD33FF;
constexpr std::uint32_t kPalette[] = {0xFF4D4DFF, 0xFF9F1CFF, 0xFFE14DFF, 0x4DD964FF,
                                      0x4DA6FFFF, 0x9B6BFFFF, 0xFF6BD5FF, 0x40E0D0FF};

// Heavier balls are slower, by the fourth root of the mass: mass 16 gives 250 units a second, mass
// 256 gives 125.
float speedOf(float mass) { return kBaseSpeed / std::pow(mass, 0.25f); }

bool finite(float value) { return std::isfinite(value); }

}  // namespace

// The area grows in proportion to the mass: mass 25 gives radius 20, and four times that mass
// gives 40.
float PracticeWorld::Object::radius() const { return kRadiusPerRootMass * std::sqrt(mass); }

PracticeWorld::PracticeWorld(const Settings& settings) : PracticeWorld(settings, Ids{}) {}

// Pellets, viruses and bots are made in this order from the generator just restarted; another
// order would give another world for the same start value. first sets where the ids begin, so that
// a caller can go on from an earlier world without repeating ids.
PracticeWorld::PracticeWorld(const Settings& settings, Ids first)
    : _settings(settings), _next(first) {
    _random.restart(static_cast<long>(settings.startValue));
    for (std::uint32_t i = 0; i < settings.pellets; ++i) {
        growAgain(Kind::Pellet);
    }
    for (std::uint32_t i = 0; i < settings.viruses; ++i) {
        growAgain(Kind::Virus);
    }
    for (std::uint32_t i = 0; i < settings.bots; ++i) {
        game::player_skin skin;
        skin.color = paletteColor();
        const std::uint32_t bot = addPlayer("Bot " + std::to_string(i + 1), skin);
        _players[bot].bot = true;
        putIn(bot);
    }
}

// Only registers the player, who has no ball until putIn. A skin color of 0 is replaced from the
// palette, which takes one draw and so shifts later random results.
std::uint32_t PracticeWorld::addPlayer(std::string name, game::player_skin skin) {
    Player player;
    player.id = _next.player++;
    player.name = std::move(name);
    player.skin = std::move(skin);
    if (player.skin.color == 0) {
        player.skin.color = paletteColor();
    }
    const std::uint32_t id = player.id;
    _players.emplace(id, std::move(player));
    return id;
}

std::uint32_t PracticeWorld::putIn(std::uint32_t player) {
    // Two statements fix the order of the draws; as arguments of one call their order would be
    // open.
    const float x = uniform(0, _settings.width);
    const float y = uniform(0, _settings.height);
    return putIn(player, x, y);
}

std::uint32_t PracticeWorld::putIn(std::uint32_t player, float x, float y, float mass) {
    if (findPlayer(player) == nullptr) {
        return 0;
    }
    // A living player loses its old balls first and starts again with one. The ids are a copy, so
    // erasing does not disturb the walk.
    for (const std::uint32_t ball : ballIdsOf(player)) {
        _objects.erase(ball);
    }
    return addBall(player, mass, wrapped(x, _settings.width), wrapped(y, _settings.height)).id;
}

std::uint32_t PracticeWorld::addFood(Kind kind, float x, float y) {
    const bool pellet = kind == Kind::Pellet;
    Object& food =
        addObject(pellet ? Kind::Pellet : Kind::Virus, 0, pellet ? paletteColor() : kVirusColor,
                  pellet ? kPelletMass : kVirusMass);
    food.x = wrapped(x, _settings.width);
    food.y = wrapped(y, _settings.height);
    return food.id;
}

// The balls must go with the player: moveObjects and eat look up a ball's owner with at(), which
// throws for an unknown id. Ejected pieces stay in the world, since their owner is not looked up.
void PracticeWorld::removePlayer(std::uint32_t player) {
    for (const std::uint32_t ball : ballIdsOf(player)) {
        _objects.erase(ball);
    }
    _players.erase(player);
}

// The course holds until the next call. Values that are not finite are dropped, since they would
// spread into the positions; speed is a share of the full speed, so 1.7 becomes 1.
void PracticeWorld::move(std::uint32_t player, float angle, float speed) {
    Player* moving = findPlayer(player);
    if (moving == nullptr || !finite(angle) || !finite(speed)) {
        return;
    }
    moving->angle = angle;
    moving->speed = std::clamp(speed, 0.0f, 1.0f);
}

void PracticeWorld::split(std::uint32_t player, float angle) {
    if (findPlayer(player) == nullptr || !finite(angle)) {
        return;
    }
    // A copy of the ids, so that the new halves are not split again in this call. Two balls that
    // are heavy enough become four, unless kMaxBalls is reached sooner; lower ids go first.
    const std::vector<std::uint32_t> balls = ballIdsOf(player);
    std::size_t count = balls.size();
    const std::size_t before = count;
    for (const std::uint32_t id : balls) {
        Object& ball = _objects.at(id);
        // The mass limit leaves each half with at least kStartMass.
        if (count >= kMaxBalls || ball.mass < 2 * kStartMass) {
            continue;
        }
        ball.mass /= 2;
        ball.partedFor = kPartSeconds;
        Object& half = addBall(player, ball.mass, ball.x, ball.y);
        half.partedFor = kPartSeconds;
        launch(half, angle, kSplitLaunch);
        ++count;
    }
    if (count > before) {
        _actions.push_back(Action{player, kSplit, static_cast<std::uint32_t>(count)});
    }
}

void PracticeWorld::eject(std::uint32_t player, float angle) {
    const Player* ejecting = findPlayer(player);
    if (ejecting == nullptr || !finite(angle)) {
        return;
    }
    std::uint32_t pieces = 0;
    for (const std::uint32_t id : ballIdsOf(player)) {
        Object& ball = _objects.at(id);
        // A ball gives mass only if it still has at least kStartMass afterwards.
        if (ball.mass < kStartMass + kEjectMass) {
            continue;
        }
        ball.mass -= kEjectMass;
        Object& piece = addObject(Kind::Ejected, player, ejecting->skin.color, kEjectMass);
        // Just outside the ball, so that it is not eaten back at once.
        const float gap = ball.radius() + piece.radius();
        piece.x = wrapped(ball.x + std::cos(angle) * gap, _settings.width);
        piece.y = wrapped(ball.y + std::sin(angle) * gap, _settings.height);
        launch(piece, angle, kEjectLaunch);
        ++pieces;
    }
    if (pieces > 0) {
        _actions.push_back(Action{player, kEject, pieces});
    }
}

// The order matters: bots steer before the movement that uses their course, the parting timers run
// down in moveObjects before keepOwnBallsApart reads them, and eating sees the positions after the
// pushing apart.
void PracticeWorld::step(float dt) {
    // Written as a negation so that NaN is turned away too.
    if (!(dt > 0) || !finite(dt)) {
        return;
    }
    _elapsed += dt;
    steerBots(dt);
    moveObjects(dt);
    keepOwnBallsApart();
    eatWhatIsCovered();
    noteLargestMasses();
}

// Moving out of the vector leaves it empty, so an action is handed out once.
std::vector<PracticeWorld::Action> PracticeWorld::takeActions() { return std::move(_actions); }

float PracticeWorld::timeLeft() const {
    return std::max(0.0f, static_cast<float>(_settings.gameSeconds - _elapsed));
}

bool PracticeWorld::over() const { return _elapsed >= _settings.gameSeconds; }

const PracticeWorld::Player* PracticeWorld::player(std::uint32_t id) const {
    const auto found = _players.find(id);
    return found == _players.end() ? nullptr : &found->second;
}

std::vector<const PracticeWorld::Object*> PracticeWorld::ballsOf(std::uint32_t player) const {
    std::vector<const Object*> balls;
    for (const std::uint32_t id : ballIdsOf(player)) {
        balls.push_back(&_objects.at(id));
    }
    return balls;
}

float PracticeWorld::massOf(std::uint32_t player) const {
    float mass = 0;
    for (const Object* ball : ballsOf(player)) {
        mass += ball->mass;
    }
    return mass;
}

std::optional<PracticeWorld::Point> PracticeWorld::centreOf(std::uint32_t player) const {
    const std::vector<const Object*> balls = ballsOf(player);
    if (balls.empty()) {
        return std::nullopt;
    }
    // Measured from the largest ball, so that balls on both sides of an edge stay together.
    const Object& anchor =
        **std::max_element(balls.begin(), balls.end(),
                           [](const Object* a, const Object* b) { return a->mass < b->mass; });
    // Offsets from the anchor are averaged by mass: an anchor at 100 with mass 30 and a ball at
    // 140 with mass 10 give 400 / 40 = 10, so the centre is 110. The divisor is above 0 because
    // ballsOf leaves out emptied balls.
    float mass = 0;
    float sumX = 0;
    float sumY = 0;
    for (const Object* ball : balls) {
        mass += ball->mass;
        sumX += ball->mass * wrappedDelta(anchor.x, ball->x, _settings.width);
        sumY += ball->mass * wrappedDelta(anchor.y, ball->y, _settings.height);
    }
    return Point{wrapped(anchor.x + sumX / mass, _settings.width),
                 wrapped(anchor.y + sumY / mass, _settings.height)};
}

bool PracticeWorld::alive(std::uint32_t player) const { return !ballIdsOf(player).empty(); }

std::vector<std::uint32_t> PracticeWorld::standings() const {
    const std::map<std::uint32_t, float> masses = massByPlayer();
    std::vector<std::uint32_t> order;
    for (const auto& entry : _players) {
        order.push_back(entry.first);
    }
    const auto massOfPlayer = [&masses](std::uint32_t id) {
        const auto found = masses.find(id);
        return found == masses.end() ? 0.0f : found->second;
    };
    // Players without balls count as 0 and come last. The sort is stable and the list starts in id
    // order, so of two equal masses the lower id stands first.
    std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
        return massOfPlayer(a) > massOfPlayer(b);
    });
    return order;
}

double PracticeWorld::experienceOf(std::uint32_t player) const {
    const Player* ranked = this->player(player);
    if (ranked == nullptr) {
        return 0;
    }
    const std::vector<std::uint32_t> order = standings();
    const auto place = std::find(order.begin(), order.end(), player) - order.begin();
    // The player itself is counted: first of 5 gives 5, last gives 1. First of 5 with 2 kills thus
    // earns 50 + 40 = 90.
    const auto atOrBelow = static_cast<double>(order.size()) - static_cast<double>(place);
    return 10 * atOrBelow + 20.0 * ranked->kills;
}

// Brings a coordinate into the range from 0 up to, but not including, size. fmod keeps the sign,
// so for size 1000 a value of 1030 gives 30, while -30 stays -30 and is then raised to 970.
float PracticeWorld::wrapped(float value, float size) {
    const float inside = std::fmod(value, size);
    if (inside >= 0) {
        return inside;
    }
    // A tiny negative value would round up to `size` itself.
    const float raised = inside + size;
    return raised < size ? raised : 0;
}

float PracticeWorld::uniform(float low, float high) {
    const double unit = static_cast<double>(_random.next()) / 2147483648.0;
    return low + static_cast<float>(unit) * (high - low);
}

std::uint32_t PracticeWorld::paletteColor() {
    constexpr std::size_t kColors = sizeof kPalette / sizeof kPalette[0];
    return kPalette[static_cast<std::size_t>(_random.next()) % kColors];
}

// Ids rise with each object, so a new one goes to the end of _objects, which eatWhatIsCovered
// relies on. The reference stays valid while other objects are added or erased.
PracticeWorld::Object& PracticeWorld::addObject(Kind kind, std::uint32_t owner, std::uint32_t color,
                                                float mass) {
    Object object;
    object.id = _next.object++;
    object.owner = owner;
    object.kind = kind;
    object.color = color;
    object.mass = mass;
    return _objects.emplace(object.id, object).first->second;
}

PracticeWorld::Object& PracticeWorld::addBall(std::uint32_t owner, float mass, float x, float y) {
    Object& ball = addObject(Kind::Ball, owner, _players.at(owner).skin.color, mass);
    ball.x = x;
    ball.y = y;
    return ball;
}

// Replaces an earlier launch instead of adding to it. moveObjects adds this speed to the steering
// and lets it fade.
void PracticeWorld::launch(Object& object, float angle, float speed) {
    object.vx = std::cos(angle) * speed;
    object.vy = std::sin(angle) * speed;
}

float PracticeWorld::distance(const Object& a, const Object& b) const {
    return std::hypot(wrappedDelta(a.x, b.x, _settings.width),
                      wrappedDelta(a.y, b.y, _settings.height));
}

// Emptied balls do not count, even while they are still in _objects. eat depends on this to tell,
// through alive, whether it has taken a player's last ball.
std::vector<std::uint32_t> PracticeWorld::ballIdsOf(std::uint32_t player) const {
    std::vector<std::uint32_t> balls;
    for (const auto& entry : _objects) {
        const Object& object = entry.second;
        if (object.kind == Kind::Ball && object.owner == player && object.mass > 0) {
            balls.push_back(object.id);
        }
    }
    return balls;
}

std::map<std::uint32_t, float> PracticeWorld::massByPlayer() const {
    std::map<std::uint32_t, float> masses;
    for (const auto& entry : _objects) {
        const Object& object = entry.second;
        if (object.kind == Kind::Ball) {
            masses[object.owner] += object.mass;
        }
    }
    return masses;
}

PracticeWorld::Player* PracticeWorld::findPlayer(std::uint32_t id) {
    const auto found = _players.find(id);
    return found == _players.end() ? nullptr : &found->second;
}

void PracticeWorld::steerBots(float dt) {
    for (auto& entry : _players) {
        Player& bot = entry.second;
        if (!bot.bot) {
            continue;
        }
        if (!alive(bot.id)) {
            // eat sets returnIn when the last ball goes, and the bot comes back once it has run
            // down. Its turn timer runs again from the next step.
            bot.returnIn -= dt;
            if (bot.returnIn <= 0) {
                putIn(bot.id);
            }
            continue;
        }
        bot.turnIn -= dt;
        if (bot.turnIn <= 0) {
            bot.angle = uniform(0, 2 * kPi);
            bot.speed = uniform(0.5f, 1);
            bot.turnIn = uniform(2, 5);
        }
    }
}

// The centres are taken before anything moves, so that the balls of one player head for the same
// point whatever their order. A player with a single ball has nothing to gather and gets no entry.
std::map<std::uint32_t, PracticeWorld::Point> PracticeWorld::centresOfParted() const {
    std::map<std::uint32_t, Point> centres;
    for (const auto& entry : _players) {
        if (ballIdsOf(entry.first).size() > 1) {
            centres[entry.first] = *centreOf(entry.first);
        }
    }
    return centres;
}

void PracticeWorld::moveObjects(float dt) {
    // With dt 0.05 a launch keeps 0.85 of its speed, 700 becoming 595. The floor at 0 stops a dt
    // above a third of a second from turning the launch round.
    const float drag = std::max(0.0f, 1 - kLaunchDrag * dt);
    const std::map<std::uint32_t, Point> centres = centresOfParted();
    for (auto& entry : _objects) {
        Object& object = entry.second;
        if (object.kind != Kind::Ball && object.kind != Kind::Ejected) {
            continue;
        }
        float vx = object.vx;
        float vy = object.vy;
        if (object.kind == Kind::Ball) {
            const Player& owner = _players.at(object.owner);
            const float speed = owner.speed * speedOf(object.mass);
            vx += std::cos(owner.angle) * speed;
            vy += std::sin(owner.angle) * speed;
            const auto centre = centres.find(object.owner);
            if (centre != centres.end()) {
                const float dx = wrappedDelta(object.x, centre->second.x, _settings.width);
                const float dy = wrappedDelta(object.y, centre->second.y, _settings.height);
                const float away = std::hypot(dx, dy);
                // Never beyond the centre within one step.
                const float gather = std::min(kGatherShare * speedOf(object.mass), away / dt);
                // A ball exactly on the centre has no direction to go, and dividing by away would
                // give NaN.
                if (away > 0) {
                    vx += dx / away * gather;
                    vy += dy / away * gather;
                }
            }
            object.partedFor = std::max(0.0f, object.partedFor - dt);
        }
        object.x = wrapped(object.x + vx * dt, _settings.width);
        object.y = wrapped(object.y + vy * dt, _settings.height);
        object.vx *= drag;
        object.vy *= drag;
    }
}

void PracticeWorld::keepOwnBallsApart() {
    for (const auto& entry : _players) {
        const std::vector<std::uint32_t> balls = ballIdsOf(entry.first);
        for (std::size_t i = 0; i < balls.size(); ++i) {
            for (std::size_t j = i + 1; j < balls.size(); ++j) {
                Object& a = _objects.at(balls[i]);
                Object& b = _objects.at(balls[j]);
                // A ball merged away earlier in this walk is still listed in balls.
                if (a.mass <= 0 || b.mass <= 0) {
                    continue;
                }
                const float dx = wrappedDelta(a.x, b.x, _settings.width);
                const float dy = wrappedDelta(a.y, b.y, _settings.height);
                const float gap = std::hypot(dx, dy);
                const float overlap = a.radius() + b.radius() - gap;
                if (overlap <= 0) {
                    continue;
                }
                // One running timer is enough to keep the two apart. At equal mass a, the one with
                // the lower id, stays.
                if (a.partedFor <= 0 && b.partedFor <= 0) {
                    Object& larger = b.mass > a.mass ? b : a;
                    Object& smaller = &larger == &a ? b : a;
                    larger.mass += smaller.mass;
                    smaller.mass = 0;
                    continue;
                }
                // Balls on one spot part along x.
                const float ux = gap > 0 ? dx / gap : 1;
                const float uy = gap > 0 ? dy / gap : 0;
                // Each gives way by half: radii of 40 and 40 at distance 60 overlap by 20, so each
                // moves 10 and they just touch.
                a.x = wrapped(a.x - ux * overlap / 2, _settings.width);
                a.y = wrapped(a.y - uy * overlap / 2, _settings.height);
                b.x = wrapped(b.x + ux * overlap / 2, _settings.width);
                b.y = wrapped(b.y + uy * overlap / 2, _settings.height);
            }
        }
    }
    removeEmptied();
}

void PracticeWorld::eatWhatIsCovered() {
    std::vector<std::uint32_t> eaters;
    for (const auto& entry : _objects) {
        if (entry.second.kind == Kind::Ball) {
            eaters.push_back(entry.first);
        }
    }
    // Heavier balls eat first, by their masses before this walk; equal ones go by id. A ball eaten
    // before its turn is still found in _objects, and its mass of 0 ends its turn at once.
    std::stable_sort(eaters.begin(), eaters.end(), [this](std::uint32_t a, std::uint32_t b) {
        return _objects.at(a).mass > _objects.at(b).mass;
    });
    std::map<Kind, std::uint32_t> eatenByKind;
    for (const std::uint32_t id : eaters) {
        Object& eater = _objects.at(id);
        // Pieces that a burst adds while this walk runs are skipped: they eat from the next step.
        const std::uint32_t last = _objects.rbegin()->first;
        for (auto food = _objects.begin(); food != _objects.end() && food->first <= last; ++food) {
            if (eater.mass <= 0) {
                break;
            }
            if (canEat(eater, food->second)) {
                ++eatenByKind[food->second.kind];
                eat(eater, food->second);
            }
        }
    }
    // Emptied objects go first, then as many pellets and viruses grow as were eaten, so that their
    // numbers hold. Growing them only now keeps new food out of the walk above. Balls and ejected
    // mass are not replaced.
    removeEmptied();
    for (std::uint32_t i = 0; i < eatenByKind[Kind::Pellet]; ++i) {
        growAgain(Kind::Pellet);
    }
    for (std::uint32_t i = 0; i < eatenByKind[Kind::Virus]; ++i) {
        growAgain(Kind::Virus);
    }
}

bool PracticeWorld::canEat(const Object& eater, const Object& food) const {
    if (&eater == &food || food.mass <= 0) {
        return false;
    }
    // Own balls are left to keepOwnBallsApart; own ejected pieces can be eaten.
    if (food.kind == Kind::Ball && food.owner == eater.owner) {
        return false;
    }
    // The food's centre must lie inside the eater, touching edges are not enough: a ball of mass
    // 100 has radius 40 and reaches food whose centre is less than 40 away.
    return eater.mass >= kEatRatio * food.mass && distance(eater, food) < eater.radius();
}

void PracticeWorld::eat(Object& eater, Object& food) {
    Player& player = _players.at(eater.owner);
    eater.mass += food.mass;
    // Emptied before alive is asked below, so that this ball no longer counts for its owner.
    food.mass = 0;
    ++player.eaten;
    if (food.kind == Kind::Virus) {
        burst(eater);
        return;
    }
    if (food.kind != Kind::Ball) {
        return;
    }
    _actions.push_back(Action{player.id, kEat, food.owner});
    if (alive(food.owner)) {
        return;
    }
    ++player.kills;
    Player& victim = _players.at(food.owner);
    victim.returnIn = kBotReturnSeconds;
}

void PracticeWorld::burst(Object& ball) {
    // The ball itself is one of the pieces, hence the 1: if the limit were 16, a player with 14
    // balls would have room for 3. split and burst keep to kMaxBalls, so the unsigned subtraction
    // does not fall below 0. At the limit room is 1, and the ball keeps its mass whole.
    const std::size_t room = kMaxBalls - ballIdsOf(ball.owner).size() + 1;
    const std::size_t pieces = std::min(kBurstPieces, room);
    if (pieces < 2) {
        return;
    }
    ball.mass /= static_cast<float>(pieces);
    ball.partedFor = kPartSeconds;
    for (std::size_t k = 1; k < pieces; ++k) {
        Object& piece = addBall(ball.owner, ball.mass, ball.x, ball.y);
        piece.partedFor = kPartSeconds;
        // The ball itself stands for k = 0 and is not launched; of 4 pieces the others leave at
        // 90, 180 and 270 degrees.
        launch(piece, 2 * kPi * static_cast<float>(k) / static_cast<float>(pieces), kSplitLaunch);
    }
    _actions.push_back(Action{ball.owner, kBurst, static_cast<std::uint32_t>(pieces)});
}

void PracticeWorld::removeEmptied() {
    for (auto object = _objects.begin(); object != _objects.end();) {
        object = object->second.mass <= 0 ? _objects.erase(object) : std::next(object);
    }
}

void PracticeWorld::growAgain(Kind kind) {
    const float x = uniform(0, _settings.width);
    const float y = uniform(0, _settings.height);
    addFood(kind, x, y);
}

void PracticeWorld::noteLargestMasses() {
    for (const auto& entry : massByPlayer()) {
        // The mass is that of all the player's balls together at the end of a step; a peak within
        // the step is not seen.
        Player& player = _players.at(entry.first);
        player.largestMass = std::max(player.largestMass, entry.second);
    }
}
