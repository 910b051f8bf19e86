// The world of the practice server: pellets, viruses, ejected mass and the balls of people and
// bots on a rectangle whose edges wrap, stepped by a given time step. It draws from a generator
// of its own, so two worlds made alike and given the same calls are alike at every step.
//
// The rules, kept simple:
// - A ball of mass m has the radius 4 sqrt(m) and heads along its player's stick at
//   500 / m^0.25 units a second times the stick's relative length (at most 1).
// - A ball eats an object when it is clearly larger (at least 1.25 times the object's mass) and
//   covers the object's centre; it gains the object's mass. Pellets and viruses grow again
//   elsewhere at once.
// - A ball that eats a virus bursts into up to 8 pieces.
// - A split halves every ball of at least twice the start mass and launches the new halves along
//   the stick; an eject takes 4 from every ball that can spare it and launches it the same way.
// - A player's balls drift toward their common centre at half their speed. After a split or a
//   burst they stay apart for 8 s, pushing each other away; after that any two that touch merge.
// - A player without a ball is dead (weight 0) until put in again; a bot comes back after 3 s.
// - Standings order the players by mass, larger first, then by id.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Server/GameRecords.h"
#include "Util/Random48.h"

class PracticeWorld {
public:
    static constexpr float kStartMass = 25;
    static constexpr float kPelletMass = 1;
    static constexpr float kVirusMass = 100;
    static constexpr float kEjectMass = 4;
    static constexpr float kEatRatio = 1.25f;
    static constexpr std::size_t kMaxBalls = 16;
    static constexpr std::size_t kBurstPieces = 8;
    static constexpr float kPartSeconds = 8;
    static constexpr float kBotReturnSeconds = 3;

    // The object kinds of the protocol's `map_object::type`.
    enum class Kind : std::uint32_t { Ball = 1, Virus = 2, Pellet = 3, Ejected = 4 };

    struct Object {
        std::uint32_t id = 0;
        std::uint32_t owner = 0;  // the player of a ball or of ejected mass; 0 for the rest
        Kind kind = Kind::Pellet;
        std::uint32_t color = 0;
        float x = 0;
        float y = 0;
        float mass = 0;
        // What is left of a launch, spent in about a second.
        float vx = 0;
        float vy = 0;
        // Seconds until this ball may merge with the player's others.
        float partedFor = 0;

        float radius() const;
    };

    struct Player {
        std::uint32_t id = 0;
        std::string name;
        game::player_skin skin;
        bool bot = false;
        // The stick: direction in radians, relative length from 0 to 1.
        float angle = 0;
        float speed = 0;
        std::uint32_t kills = 0;  // players whose last ball it ate
        std::uint32_t eaten = 0;  // objects of any kind
        float largestMass = 0;
        float turnIn = 0;    // a bot's next change of heading
        float returnIn = 0;  // a dead bot's wait
    };

    // The protocol's action numbers.
    enum ActionType : std::uint32_t { kSplit = 2, kEject = 3, kBurst = 4, kEat = 5 };

    // What a player's client hears of: `other` is the number of balls after a split or burst,
    // of pieces ejected, or the eaten player's id.
    struct Action {
        std::uint32_t player = 0;
        std::uint32_t type = 0;
        std::uint32_t other = 0;

        bool operator==(const Action& o) const {
            return player == o.player && type == o.type && other == o.other;
        }
    };

    // Where a world's ids begin. A server's next world begins where the last one ended, so a
    // client that still holds objects of the last game never sees one id for two objects.
    struct Ids {
        std::uint32_t object = 1;
        std::uint32_t player = 1;
    };

    struct Point {
        float x = 0;
        float y = 0;
    };

    struct Settings {
        float width = 4000;
        float height = 4000;
        std::uint32_t pellets = 300;
        std::uint32_t viruses = 6;
        std::uint32_t bots = 5;
        float gameSeconds = 120;
        std::uint32_t startValue = 1;
    };

    explicit PracticeWorld(const Settings& settings);
    PracticeWorld(const Settings& settings, Ids first);
    PracticeWorld(const PracticeWorld&) = delete;
    PracticeWorld& operator=(const PracticeWorld&) = delete;

    // A person's player, without a ball until put in.
    std::uint32_t addPlayer(std::string name, game::player_skin skin);
    // One new ball in place of the player's balls, if any: the start of a game and a rebirth.
    // Without a place it lands anywhere. Returns the ball's id, 0 for an unknown player.
    std::uint32_t putIn(std::uint32_t player);
    std::uint32_t putIn(std::uint32_t player, float x, float y, float mass = kStartMass);
    // A pellet at a place (a virus for any other kind), besides those the settings ask for;
    // returns its id.
    std::uint32_t addFood(Kind kind, float x, float y);
    // The player and its balls go; its ejected mass stays.
    void removePlayer(std::uint32_t player);
    // Unknown players and values that are not finite are ignored.
    void move(std::uint32_t player, float angle, float speed);
    void split(std::uint32_t player, float angle);
    void eject(std::uint32_t player, float angle);
    void step(float dt);

    // The actions since the last call, in the order they happened.
    std::vector<Action> takeActions();

    const Settings& settings() const { return _settings; }
    float timeLeft() const;
    bool over() const;
    Ids nextIds() const { return _next; }
    const std::map<std::uint32_t, Object>& objects() const { return _objects; }
    const std::map<std::uint32_t, Player>& players() const { return _players; }
    // Null for an unknown id.
    const Player* player(std::uint32_t id) const;
    std::vector<const Object*> ballsOf(std::uint32_t player) const;
    float massOf(std::uint32_t player) const;
    // The mass-weighted centre of the player's balls, inside the world; nothing when it has none.
    std::optional<Point> centreOf(std::uint32_t player) const;
    bool alive(std::uint32_t player) const;
    // Every player, larger mass first, then lower id: the dead come last.
    std::vector<std::uint32_t> standings() const;
    // 10 for each player at or below the player's place (the player included) and 20 a kill.
    double experienceOf(std::uint32_t player) const;

    // A coordinate brought into [0, size).
    static float wrapped(float value, float size);

private:
    float uniform(float low, float high);
    std::uint32_t paletteColor();
    Object& addObject(Kind kind, std::uint32_t owner, std::uint32_t color, float mass);
    Object& addBall(std::uint32_t owner, float mass, float x, float y);
    void launch(Object& object, float angle, float speed);
    float distance(const Object& a, const Object& b) const;
    std::vector<std::uint32_t> ballIdsOf(std::uint32_t player) const;
    std::map<std::uint32_t, float> massByPlayer() const;
    Player* findPlayer(std::uint32_t id);

    void steerBots(float dt);
    std::map<std::uint32_t, Point> centresOfParted() const;
    void moveObjects(float dt);
    void keepOwnBallsApart();
    void eatWhatIsCovered();
    bool canEat(const Object& eater, const Object& food) const;
    void eat(Object& eater, Object& food);
    void burst(Object& ball);
    // Objects whose mass went to a merge or to an eater leave the world.
    void removeEmptied();
    void growAgain(Kind kind);
    void noteLargestMasses();

    Settings _settings;
    Random48 _random;
    Ids _next;
    double _elapsed = 0;
    std::map<std::uint32_t, Object> _objects;
    std::map<std::uint32_t, Player> _players;
    std::vector<Action> _actions;
};
